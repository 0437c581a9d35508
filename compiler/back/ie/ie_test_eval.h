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

    // Answers false (with a failure) at a gen it does not know. Branches and
    // jumps go to their target blocks; a block falls through to the next.
    bool run(const il::Oud* b) {
        int budget = 10000;
        while (b && budget-- > 0) {
            const il::Oud* next = static_cast<const il::Oud*>(b->link);
            for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                const il::Oud* target = nullptr;
                if (!step(g, target)) {
                    ADD_FAILURE() << "cannot run " << il::opcode_property_table[g->opcode].name;
                    return false;
                }
                if (target) {
                    next = target;
                    break;
                }
                if (g == b->end) break;
            }
            b = next;
        }
        EXPECT_GT(budget, 0) << "no end";
        return budget > 0;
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
    bool taken(int opcode) const {
        auto x = static_cast<std::int32_t>(left_), y = static_cast<std::int32_t>(right_);
        switch (opcode) {
            case mop::kBeqcc: return left_ == right_;
            case mop::kBnecc: return left_ != right_;
            case mop::kBltcc: return x < y;
            case mop::kBlecc: return x <= y;
            case mop::kBgecc: return x >= y;
            case mop::kBgtcc: return x > y;
            case mop::kBltucc: return left_ < right_;
            case mop::kBleucc: return left_ <= right_;
            case mop::kBgeucc: return left_ >= right_;
            default: return left_ > right_;  // bgtucc
        }
    }
    bool step(il::Gen* g, const il::Oud*& target) {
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
            case mop::kCmp: left_ = a(2), right_ = a(3); return true;
            case mop::kLcmp: left_ = a(2) & a(3), right_ = 0; return true;
            case mop::kGoto: target = static_cast<const il::Oud*>(g->operand(1)); return true;
            case mop::kBeqcc:
            case mop::kBnecc:
            case mop::kBltcc:
            case mop::kBlecc:
            case mop::kBgecc:
            case mop::kBgtcc:
            case mop::kBltucc:
            case mop::kBleucc:
            case mop::kBgeucc:
            case mop::kBgtucc:
                if (taken(g->opcode)) target = static_cast<const il::Oud*>(g->operand(1));
                return true;
            case 750:
            case 751:
            case 752:
            case 753:
            case 754:
            case 755: {  // movegt ... moveeq
                static const int kAs[] = {mop::kBgtcc, mop::kBgecc, mop::kBlecc, mop::kBltcc, mop::kBnecc, mop::kBeqcc};
                if (taken(kAs[g->opcode - 750])) values_[d] = a(2);
                return true;
            }
            case 526: {  // divmod into a (quotient, remainder) pair
                auto* pair = static_cast<il::Ctd*>(d);
                auto x = static_cast<std::int32_t>(a(2)), y = static_cast<std::int32_t>(a(3));
                if (y == 0) return false;
                values_[pair->first] = static_cast<std::uint32_t>(x / y);
                values_[pair->second] = static_cast<std::uint32_t>(x % y);
                return true;
            }
            case mop::kConv: {
                if (is_kind(d, il::kind::kCtd)) {  // sign extension into a pair
                    auto* pair = static_cast<il::Ctd*>(d);
                    values_[pair->first] = a(2);
                    values_[pair->second] = (a(2) & 0x80000000u) ? 0xffffffffu : 0;
                    return true;
                }
                // Operand 3 is the destination's type descriptor; the source type is the gen's.
                std::uint32_t v = narrow(a(2), g->type);
                values_[d] = narrow(v, d->type);
                return true;
            }
            default: return false;
        }
    }
    std::map<Record*, std::uint32_t> values_;
    std::uint32_t left_ = 0, right_ = 0;
};

}  // namespace rzq::back::ie::testing
