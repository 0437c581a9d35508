// Runs the straight-line machine gens of a block on 32-bit words, for tests
// that check what an expanded sequence computes.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "back/ie/ie.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie::testing {

class WordMachine {
public:
    void set(Record* r, std::int32_t v) { values_[r] = static_cast<std::uint32_t>(v); }
    std::int32_t get(Record* r) const {
        auto it = values_.find(r);
        EXPECT_NE(it, values_.end()) << "no value";
        return it == values_.end() ? 0 : static_cast<std::int32_t>(it->second);
    }

    // Answers false (with a failure) at a gen it does not know.
    bool run(const il::Oud* b) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (!step(g)) {
                ADD_FAILURE() << "cannot run " << il::opcode_property_table[g->opcode].name;
                return false;
            }
            if (g == b->end) break;
        }
        return true;
    }

private:
    std::uint32_t value(Record* r) const {
        if (is_kind(r, il::kind::kCnt)) return static_cast<il::Cnt*>(r)->word(0);
        auto it = values_.find(r);
        EXPECT_NE(it, values_.end()) << "operand without a value";
        return it == values_.end() ? 0 : it->second;
    }
    static std::uint32_t narrow(std::uint32_t v, il::ValueTypeCode t) {
        switch (t) {
            case il::type::kI1: return static_cast<std::uint32_t>(static_cast<std::int8_t>(v));
            case il::type::kI2: return static_cast<std::uint32_t>(static_cast<std::int16_t>(v));
            case il::type::kU1: return v & 0xff;
            case il::type::kU2: return v & 0xffff;
            default: return v;
        }
    }
    bool step(il::Gen* g) {
        auto a = [&](int i) { return value(g->operand(i)); };
        Record* d = g->operand(1);
        std::string name = il::opcode_property_table[g->opcode].name;
        if (name == "sid" || name == "efu" || name == "cont") return true;
        switch (g->opcode) {
            case mop::kMove:
            case mop::kTrans: values_[d] = a(2); return true;
            case mop::kAdd: values_[d] = a(2) + a(3); return true;
            case mop::kSub: values_[d] = a(2) - a(3); return true;
            case mop::kMult: values_[d] = a(2) * a(3); return true;
            case mop::kAnd: values_[d] = a(2) & a(3); return true;
            case mop::kOr: values_[d] = a(2) | a(3); return true;
            case mop::kExor: values_[d] = a(2) ^ a(3); return true;
            case 563: values_[d] = ~a(2); return true;  // not
            case mop::kUmin: values_[d] = 0u - a(2); return true;
            case mop::kSll: values_[d] = a(2) << (a(3) & 31); return true;
            case mop::kSrl: values_[d] = a(2) >> (a(3) & 31); return true;
            case mop::kSra:
                values_[d] = static_cast<std::uint32_t>(static_cast<std::int32_t>(a(2)) >> (a(3) & 31));
                return true;
            case mop::kConv: {
                // Operand 3 is the destination's type descriptor; the source type is the gen's.
                std::uint32_t v = narrow(a(2), g->type);
                values_[d] = narrow(v, d->type);
                return true;
            }
            default: return false;
        }
    }
    std::map<Record*, std::uint32_t> values_;
};

}  // namespace rzq::back::ie::testing
