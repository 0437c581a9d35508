// A back-end run with a unit tree, region trees and blocks for the tests of
// the parallelizer and the vector phases; every placeholder's call (the
// parallelizer's, the vector phases' and the optimizer's) is recorded in one
// list, and the optimizer's unit state is watched.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/state_probe_test_support.h"
#include "par/opt_messages.h"
#include "par/parallelizer.h"
#include "par/prl_options.h"
#include "vector/vk_state.h"
#include "vector/vp_phases.h"

namespace rzq::par::testing {

class ParallelizerTest : public il::testing::BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        // The scratch vectors of an earlier test went with its pools.
        opt::reset_scratch_chain();
        reset_prl_options();
        vector::vp_dump_bits = 0;
        PRL_parallel_mode = 0;
        PRL_file_options = nullptr;
        PRL_current_unit = nullptr;
        PRL_loop_count = 0;
        PRL_vector_regions_stale = 0;
        PRL_clear_message_queues();
        probe_.start(&cud_);
        vector::vp_current_pud = nullptr;
        options_.optimization_level = 2;
        options_.loop_optimization = 1;
        cud_.backend_options = &options_;
        opt::mpa_placeholder_calls = &calls_;
        prl_placeholder_calls = &calls_;
        vector::vp_placeholder_calls = &calls_;
    }
    void TearDown() override {
        opt::mpa_placeholder_calls = nullptr;
        prl_placeholder_calls = nullptr;
        vector::vp_placeholder_calls = nullptr;
        vector::vp_placeholder_action = nullptr;
        probe_.stop();
        BackendRunTest::TearDown();
    }

    // A unit of the file (under `parent` when given), with a root region.
    il::Pud* add_unit(il::Pud* parent = nullptr, int level = 2) {
        units_.emplace_back();
        il::Pud* u = &units_.back();
        u->kind = il::kind::kPud;
        unit_options_.push_back(options_);
        unit_options_.back().optimization_level = static_cast<std::uint8_t>(level);
        u->option_block = &unit_options_.back();
        u->region_root = il::new_scr();
        il::Pud** slot = parent ? &parent->first_child : &cud_.first_unit;
        while (*slot) slot = reinterpret_cast<il::Pud**>(&(*slot)->link);
        *slot = u;
        u->parent = parent;
        probe_.watch(u);
        return u;
    }
    static il::Scr* root(il::Pud* u) { return static_cast<il::Scr*>(u->region_root); }

    // A region, the last child of `parent`, one level below it.
    static il::Scr* add_region(il::Scr* parent) {
        il::Scr* r = il::new_scr();
        r->parent = parent;
        r->level = static_cast<std::uint16_t>(parent->level + 1);
        il::Scr** slot = &parent->first_child;
        while (*slot) slot = reinterpret_cast<il::Scr**>(&(*slot)->link);
        *slot = r;
        return r;
    }

    // A block of the unit's chain and of the region's member chain.
    static il::Oud* add_block(il::Pud* u, il::Scr* region, bool fence = false) {
        il::Oud* after = u->last_block;
        il::Oud* b = il::new_oud(after, nullptr);
        if (!u->first_block) u->first_block = b;
        u->last_block = b;
        b->region = region;
        if (region) {
            il::Oud** slot = &region->first_member;
            while (*slot) slot = &(*slot)->next_in_region;
            *slot = b;
        }
        if (fence) il::new_gen(kFenceOpcode, il::type::kNone, il::ListPosition(b->begin));
        return b;
    }

    bool called(const std::string& name) const {
        return std::find(calls_.begin(), calls_.end(), name) != calls_.end();
    }
    int count(const std::string& name) const {
        return static_cast<int>(std::count(calls_.begin(), calls_.end(), name));
    }

    driver::OptionBlock options_{};
    std::deque<il::Pud> units_;
    std::deque<driver::OptionBlock> unit_options_;
    opt::testing::UnitStateProbe probe_;
    std::vector<std::string> calls_;
};

}  // namespace rzq::par::testing
