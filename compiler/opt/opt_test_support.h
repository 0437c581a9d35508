// A back-end run for optimizer tests: fresh switches, unit states and work
// area, a unit made current, and builders for blocks, gens and variables.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt::testing {

// A statement record of a source line, as the operand of a statement marker.
struct StatementRecord {
    void* link = nullptr;
    std::uint8_t kind = il::kind::kSib;
    std::uint8_t fusion_id = 0;
    std::uint8_t header[2] = {};
    std::int32_t line = 0;
};

class OptTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        reset_mpa_switches();
        reset_unit_states();
        reset_scratch_chain();
        reset_timers();
        dflow_switches() = DflowSwitches{};
        phase_mode() = 0;
        drop_switch() = false;
        new_work_area();
        options_.optimization_level = 2;
        unit_.option_block = &options_;
        unit_.unit_kind = 5;  // external subroutine
        current_pud() = &unit_;
        cud_.first_unit = &unit_;
        mpa_placeholder_calls = &calls_;
    }
    void TearDown() override {
        mpa_placeholder_calls = nullptr;
        work_area() = nullptr;
        current_pud() = nullptr;
        reset_unit_states();
        reset_scratch_chain();
        BackendRunTest::TearDown();
    }

    // A block appended to the unit's chain.
    il::Oud* block(il::Pud* unit = nullptr) {
        il::Pud* u = unit ? unit : &unit_;
        il::Oud* b = il::new_oud(u->last_block, nullptr);
        if (!u->first_block) u->first_block = b;
        u->last_block = b;
        return b;
    }
    // A gen appended before the block's end marker.
    il::Gen* gen(il::Oud* b, int opcode, std::initializer_list<il::Record*> operands = {},
                 il::ValueTypeCode type = il::type::kI4) {
        il::Record* o[7] = {};
        int i = 0;
        for (il::Record* r : operands) o[i++] = r;
        il::Gen* before = gen_previous(b->end);
        return il::new_gen(opcode, type, before, o[0], o[1], o[2], o[3], o[4], o[5], o[6]);
    }
    il::Var* var(const char* name, il::Pud* unit = nullptr, il::ValueTypeCode type = il::type::kI4) {
        il::Var* v = il::add_pud_var(unit ? unit : &unit_, il::type_descriptor(type), name);
        v->storage_class = il::storage_class::kAuto;
        return v;
    }
    std::vector<int> opcodes(il::Oud* b) {
        std::vector<int> out;
        for (il::Record* g = b->begin; g; g = g->link) out.push_back(static_cast<il::Gen*>(g)->opcode);
        return out;
    }
    static std::vector<il::Oud*> successors(il::Oud* b) {
        std::vector<il::Oud*> out;
        for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link))
            out.push_back(s->target);
        return out;
    }
    static std::vector<il::Oud*> predecessors(il::Oud* b) {
        std::vector<il::Oud*> out;
        for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link))
            out.push_back(p->source);
        return out;
    }
    static std::vector<il::Oud*> chain(il::Pud* u) {
        std::vector<il::Oud*> out;
        for (il::Oud* b = u->first_block; b; b = next_block(b)) out.push_back(b);
        return out;
    }
    // Flow graph, simplification, dominators and regions of the current unit.
    void rebuild() {
        MP_build_flow_graph();
        MP_simplify_flow_graph();
        MP_compute_dominators();
        MP_make_scrs();
    }
    // The flow graph rebuilt and the unit's data flow collected and solved.
    void analyze() {
        rebuild();
        MP_dataflow_collect();
        current_pud() = &unit_;
        MP_restore_unit_state(&unit_);
        MP_dataflow_analyze();
    }
    static il::Cnt* i4(std::uint32_t v) { return il::make_il_constant(il::type::kI4, 0, v); }

    driver::OptionBlock options_{};
    std::vector<std::string> calls_;
};

}  // namespace rzq::opt::testing
