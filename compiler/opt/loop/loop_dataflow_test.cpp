#include "opt/loop/loop_dataflow.h"

#include <gtest/gtest.h>

#include "il/constants.h"
#include "il/walkers.h"
#include "opt/loop/loop_passes.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

class LoopDataflowTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        reset_loop_busy_vectors();
        current().glgbit_length = 4;
        x_ = numbered("x", 1);
        y_ = numbered("y", 2);
        b_ = block();
    }
    void TearDown() override {
        reset_loop_busy_vectors();
        OptTest::TearDown();
    }
    il::Var* numbered(const char* name, int id) {
        il::Var* v = var(name);
        v->coordinate_id = static_cast<std::int16_t>(id);
        return v;
    }
    il::Var *x_ = nullptr, *y_ = nullptr;
    Oud* b_ = nullptr;
};

TEST_F(LoopDataflowTest, RangeOfOneGenGivesItsSets) {
    Gen* g1 = gen(b_, 8, {x_, y_});
    Gen* g2 = gen(b_, 8, {y_, x_});
    Bvd* def = new_bvd(4);
    Bvd* ref = new_bvd(4);
    bv_set(def, 3);  // cleared first
    MP_dflow_gen_range(g1, g1, def, ref, nullptr);
    EXPECT_TRUE(bv_test(def, 1));
    EXPECT_FALSE(bv_test(def, 2));
    EXPECT_FALSE(bv_test(def, 3));
    EXPECT_TRUE(bv_test(ref, 2));
    MP_dflow_gen_range(g1, g2, def, nullptr, nullptr);
    EXPECT_TRUE(bv_test(def, 1));
    EXPECT_TRUE(bv_test(def, 2));
    Bvd* kills = new_bvd(4);
    MP_dflow_gen_range(g2, g2, nullptr, nullptr, kills);  // a kills vector alone is allowed
}

TEST_F(LoopDataflowTest, PendingCorrectionsReachEveryBlockAndThePreheader) {
    Oud* preheader = b_;
    Oud* body = block();
    Oud* latch = block();
    il::Scr region{};
    region.first_member = body;
    body->next_in_region = latch;
    for (Oud* b : {preheader, body, latch}) {
        b->box = new_bvd(4);
        bv_set(static_cast<Bvd*>(b->box), 2);
    }
    LoopBusyVectors& v = new_loop_busy_vectors(&region);
    bv_set(v.busy_in_loop, 1);
    bv_reset(v.keep_mask, 2);
    work_area()->slots[slot::kCurrentRegion].pointer = &region;
    work_area()->slots[slot::kRegionEntry].pointer = preheader;
    MP_apply_loop_bitvectors();
    for (Oud* b : {preheader, body, latch}) {
        EXPECT_TRUE(bv_test(static_cast<Bvd*>(b->box), 1));
        EXPECT_FALSE(bv_test(static_cast<Bvd*>(b->box), 2));
    }
}

TEST_F(LoopDataflowTest, LoopPassesDeclineAndLeaveTheRegionAlone) {
    il::Scr region{};
    region.first_member = b_;
    gen(b_, 9, {x_, x_, y_});
    work_area()->slots[slot::kCurrentRegion].pointer = &region;
    std::vector<int> before = opcodes(b_);
    MP_mvcc(0);
    MP_srcc();
    MP_ivelm();
    EXPECT_EQ(opcodes(b_), before);
}

}  // namespace
}  // namespace rzq::opt
