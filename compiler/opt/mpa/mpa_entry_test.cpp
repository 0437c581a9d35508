#include "opt/mpa/mpa_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "il/il_test_support.h"
#include "opt/bit_vector.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/walkers.h"

namespace rzq::opt {
namespace {

using namespace il;

using testing::BackendRunTest;
using Calls = std::vector<std::string>;

MpaUnitOptions g_options;
MpaUnitOptions read_options(const Pud*) { return g_options; }

class IlMpaEntry : public BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        mpa_state() = MpaState{};
        opt::reset_mpa_switches();
        backend_env().option_reader = read_options;
        g_options = {};
        mpa_placeholder_calls = &calls_;
        cud_.first_unit = &unit_;
    }
    void TearDown() override {
        mpa_placeholder_calls = nullptr;
        mpa_state() = MpaState{};
        backend_env().option_reader = nullptr;
        BackendRunTest::TearDown();
    }
    Calls run() {
        calls_.clear();
        mpa_phase();
        return calls_;
    }
    Calls calls_;
};

TEST_F(IlMpaEntry, NoUnitsReturnsAtOnce) {
    cud_.first_unit = nullptr;
    EXPECT_EQ(run(), Calls{});
    EXPECT_EQ(mpa_state().compile_unit, &cud_);
    EXPECT_EQ(mpa_state().work_record, nullptr);
}

TEST_F(IlMpaEntry, OptimizedUnitsGoToThePassSequencer) {
    g_options.optimization_level = 2;
    Calls calls = run();
    ASSERT_GE(calls.size(), 3u);
    // The sequencer prepares the units and drops unreferenced internal ones.
    EXPECT_EQ(Calls(calls.begin(), calls.begin() + 3),
              (Calls{"MP_set_iod_statements", "MP_prepare_units", "MP_remove_unreferenced_internal_units"}));
    ASSERT_NE(mpa_state().work_record, nullptr);
}

TEST_F(IlMpaEntry, MinimalPathWithoutArrayStatements) {
    unit_.optimizer_state[0] = 7;
    unit_.optimizer_state[sizeof unit_.optimizer_state - 1] = 7;
    const Calls base = {"MP_set_iod_statements", "MP_prepare_units"};
    EXPECT_EQ(run(), base);
    EXPECT_EQ(unit_.optimizer_state[0], 0);
    EXPECT_EQ(unit_.optimizer_state[sizeof unit_.optimizer_state - 1], 0);

    g_options.flow_graph_without_optimization = true;
    EXPECT_EQ(run(), base);  // no blocks
    Oud* b = new_oud(nullptr, nullptr);
    unit_.first_block = unit_.last_block = b;
    EXPECT_EQ(run(), base);
    // The flow graph: the block falls off the end into the pseudo entry block.
    EXPECT_EQ(b->successor_count, 1);
    EXPECT_EQ(b->predecessor_count, 1);
}

TEST_F(IlMpaEntry, ArrayStatementsRunTheVectorizerSteps) {
    unit_.flag_byte = il::pud_byte::kArrayStatements;
    Scr* root = new_scr();
    unit_.region_root = root;
    const Calls head = {"MP_set_iod_statements", "MP_prepare_units", "MPV_generate_vcr",
                        "MPV_collect_dvt_uses"};
    const Calls tail = {"MPV_dvt_optimize", "MPV_allocate_dvt", "MPV_scalar_expansion"};
    // The minimal path takes fusion method 2 unless bit 17 of the MPV skip
    // mask asks for method 1; bits 0 and 1 skip fusion and DVT optimization.
    struct Case {
        std::uint32_t skip_mask;
        Calls middle;
        Calls tail;
    };
    const Case cases[] = {
        {0x20000, {"MP_sfg_prepare_unit", "MPV_next_fusion_pair"}, tail},
        {0, {"MPV_next_fusion_pair"}, tail},
        {0x20001, {}, tail},
        {0x10002, {"MPV_next_fusion_pair"}, {"MPV_allocate_dvt", "MPV_scalar_expansion"}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.skip_mask);
        opt::mpa_switches().mpv_skip_mask = k.skip_mask;
        Calls expected = head;
        expected.insert(expected.end(), k.middle.begin(), k.middle.end());
        expected.insert(expected.end(), k.tail.begin(), k.tail.end());
        EXPECT_EQ(run(), expected);
        if (!k.middle.empty()) {
            EXPECT_EQ(mpa_state().work_record->slots[opt::slot::kCurrentRegion].pointer, root);
        }
    }
}

Bvd* vector_with(std::uint32_t bits) {
    auto* v = new (alloc_bvd(sizeof(Bvd) + 4)) Bvd();
    v->kind = kind::kBvd;
    v->length = 4;
    v->bits()[0] = bits;
    return v;
}

TEST_F(IlMpaEntry, RegionSummaryClearsAndTakesTheChildren) {
    opt::current().glgbit_length = 4;
    Scr* region = new_scr();
    Scr* child = new_scr();
    region->first_child = child;
    child->parent = region;
    child->def = vector_with(0x5);
    child->ref = vector_with(0x30);
    static_cast<Bvd*>(child->ref)->flags = 0x02;
    region->def = vector_with(0xff00);
    Oud* b = new_oud(nullptr, nullptr);
    b->region = region;
    b->def = vector_with(0x1);
    region->first_member = b;
    calls_.clear();
    region_dataflow_summary(region);
    auto* def = static_cast<Bvd*>(region->def);
    auto* ref = static_cast<Bvd*>(region->ref);
    EXPECT_EQ(def->kind, kind::kBvd);
    EXPECT_EQ(def->bits()[0], 0x5u);
    EXPECT_EQ(ref->bits()[0], 0x30u);
    EXPECT_EQ(ref->flags & 0x02, 0x02);
    EXPECT_EQ(static_cast<Bvd*>(b->def)->bits()[0], 0u);
    EXPECT_NE(b->dbr, nullptr);
    // The end marker is not run through the data-flow step.
    EXPECT_EQ(calls_, Calls{});
}

}  // namespace
}  // namespace rzq::opt
