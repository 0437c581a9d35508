// A compile unit of machine-level blocks for the tests of the GS, SSE2 and
// FRA phase routines; the optimizer's unit state is watched.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/state_probe_test_support.h"

namespace rzq::back::testing {

class MachinePhaseTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        il::backend_env().module_id = 0x8e;
        options_.optimization_level = 2;
        cud_.backend_options = &options_;
        probe_.start(&cud_);
        opt::mpa_placeholder_calls = &calls_;
    }
    void TearDown() override {
        opt::mpa_placeholder_calls = nullptr;
        probe_.stop();
        il::backend_env().module_id = 0;
        BackendRunTest::TearDown();
    }

    il::Pud* add_unit(int level = 2, int kind = 5) {
        units_.emplace_back();
        il::Pud* u = &units_.back();
        u->kind = il::kind::kPud;
        u->unit_kind = static_cast<std::uint8_t>(kind);
        unit_options_.push_back(options_);
        unit_options_.back().optimization_level = static_cast<std::uint8_t>(level);
        u->option_block = &unit_options_.back();
        il::Pud** slot = &cud_.first_unit;
        while (*slot) slot = reinterpret_cast<il::Pud**>(&(*slot)->link);
        *slot = u;
        probe_.watch(u);
        return u;
    }
    static il::Oud* add_block(il::Pud* u) {
        il::Oud* b = il::new_oud(u->last_block, nullptr);
        if (!u->first_block) u->first_block = b;
        u->last_block = b;
        return b;
    }
    // Appends a gen before the block's end marker.
    static il::Gen* append(il::Oud* b, int opcode, il::ValueTypeCode type, il::Record* op1 = nullptr,
                           il::Record* op2 = nullptr, il::Record* op3 = nullptr) {
        return il::new_gen(opcode, type, il::ListPosition(b->end->previous), op1, op2, op3);
    }
    // The opcode names of the block's gens between its markers.
    static std::vector<std::string> names(il::Oud* b) {
        std::vector<std::string> v;
        for (il::Record* r = b->begin->link; r && r != b->end; r = r->link)
            v.emplace_back(il::opcode_property_table[static_cast<il::Gen*>(r)->opcode].name);
        return v;
    }

    driver::OptionBlock options_{};
    std::deque<il::Pud> units_;
    std::deque<driver::OptionBlock> unit_options_;
    opt::testing::UnitStateProbe probe_;
    std::vector<std::string> calls_;  // the optimizer placeholders' calls
};

}  // namespace rzq::back::testing
