// A back-end run for instruction expansion tests: one program unit with an
// option block, IL blocks and gens made by hand, and a compact listing of
// the gens of a block.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <initializer_list>
#include <string>

#include "back/ie/ie.h"
#include "back/constant_slots.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/il_test_support.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie::testing {

class IeTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        il::backend_env().module_id = 0x42;  // IL markers while the test builds
        reset_ie_switches();
        ie_settings() = IeSettings{};
        ie_state() = IeState{};
        options_ = driver::OptionBlock{};
        options_.target_processor[0] = '8';
        options_.target_processor[1] = 32;
        unit_.kind = il::kind::kPud;
        unit_.unit_kind = 5;
        unit_.option_block = &options_;
        cud_.first_unit = &unit_;
    }

    void prepare_phase_with_unit() {
        IE_prepare_phase();
        IE_prepare_unit(&unit_);
    }

    // A new IL block at the end of the unit.
    il::Oud* block() {
        il::Oud* b = il::new_oud(unit_.last_block, nullptr);
        if (!unit_.first_block) unit_.first_block = b;
        unit_.last_block = b;
        return b;
    }
    // An IL gen appended to the block (before its end marker).
    il::Gen* gen(il::Oud* b, int opcode, il::ValueTypeCode type, Record* o1 = nullptr, Record* o2 = nullptr,
                 Record* o3 = nullptr) {
        Record** place = b->end->previous;
        il::Gen* g = il::new_gen(opcode, type, place, o1, o2, o3);
        return g;
    }
    // Expands one IL gen of the current block with its handler, as the phase does.
    void expand(il::Oud* b, il::Gen* g) {
        start(b, g);
        ie_handler_table_entry(g->opcode)(ie_state().scratch_gen);
    }
    // Makes the gen the one under expansion, for services called directly.
    void start(il::Oud* b, il::Gen* g) {
        IeState& s = ie_state();
        s.block = b;
        s.insert_point = nullptr;
        s.current_gen = g;
        il::Gen* scratch = s.scratch_gen;
        scratch->opcode = g->opcode;
        scratch->type = g->type;
        scratch->flags = g->flags;
        for (int i = 0; i < il::kMaxOperands; ++i)
            scratch->operands()[i] = i < il::operand_count(g->opcode) ? g->operands()[i] : nullptr;
        il::backend_env().module_id = 0x84;
    }
    static Handler ie_handler_table_entry(int opcode) {
        IE_init_handler_table();
        return ie_handler_table[opcode];
    }

    // An allocated variable of an area at an offset.
    Var* variable(il::ValueTypeCode type, int area, std::int32_t offset) {
        Var* v = il::add_pud_var(&unit_, il::type_descriptor(type), "v");
        v->type = type;
        v->alignment = il::type_property_table[type].alignment;
        v->area_kind = static_cast<std::uint8_t>(area);
        v->offset = offset;
        v->attribute_byte |= il::var_attribute::kAllocated;
        v->nesting_level = unit_.nesting_level;
        return v;
    }
    Cnt* i4(std::int32_t v) { return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v)); }
    Cnt* r8(double v) { return il::make_r8_constant(&v); }

    // "opcode-name type operand,operand" per machine gen, markers included, one per line.
    static std::string listing(const il::Oud* b) {
        std::string out;
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            out += il::opcode_property_table[g->opcode].name;
            if (g->type) out += std::string(" ") + il::type_property_table[g->type].name;
            const char* sep = " ";
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                out += sep;
                sep = ",";
                out += operand_text(g->operand(i));
            }
            out += "\n";
            if (g == b->end) break;
        }
        return out;
    }
    // A call's argument list of the values; with constant_slots a constant
    // gets its slot, as a call passes it by address.
    il::Aad* argument_list(std::initializer_list<Record*> values, bool constant_slots) {
        il::Aad* aad = il::new_aad(&unit_);
        Record** tail = &aad->words[0];
        for (Record* v : values) {
            auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
            e->value = v;
            if (constant_slots && is_kind(v, il::kind::kCnt)) back::allocate_constant_slot(static_cast<Cnt*>(v));
            *tail = e;
            tail = &e->link;
            aad->count++;
        }
        return aad;
    }
    // The listings of a chain of blocks from the first.
    static std::string chain_listing(const il::Oud* first) {
        std::string out;
        for (const il::Oud* b = first; b; b = static_cast<const il::Oud*>(b->link)) out += listing(b);
        return out;
    }
    // The entry codes of the intrinsic entries called in a chain of blocks, in order.
    static std::string called_entries(const il::Oud* first) {
        std::string out;
        for (const il::Oud* b = first; b; b = static_cast<const il::Oud*>(b->link))
            for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<il::Gen*>(r);
                if (g->opcode == mop::kCall && is_kind(g->operand(2), il::kind::kInd))
                    out += std::to_string(static_cast<il::Ind*>(g->operand(2))->key) + " ";
                if (g == b->end) break;
            }
        return out;
    }
    static std::string operand_text(const Record* r) {
        if (!r) return "-";
        switch (r->kind) {
            case il::kind::kCnt: {
                auto* c = static_cast<const Cnt*>(r);
                if (il::type_in_class(c->type, il::type_class::kReal)) return "#r";
                return "#" + std::to_string(static_cast<std::int32_t>(c->word(0)));
            }
            case il::kind::kBxd: case il::kind::kAxd: {
                auto* l = static_cast<const il::Lgs*>(r);
                std::string s = r->kind == il::kind::kBxd ? "bxd" : "axd";
                s += "(" + std::to_string(l->displacement);
                if (l->first) s += ",x" + std::to_string(1 << (l->mode & 3));
                return s + ")";
            }
            default: return il::record_kind_name(r->kind);
        }
    }

    driver::OptionBlock options_{};
};

// The standard output of a shell command (the object tests' disassembler).
inline std::string run_command(const std::string& command) {
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
        pclose(p);
    }
    return out;
}

}  // namespace rzq::back::ie::testing
