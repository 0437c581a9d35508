#include <gtest/gtest.h>

#include <vector>

#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_check.h"
#include "opt/mpb/mpb_il.h"
#include "opt/mpb/mpb_options.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

constexpr int kBeginMarker = 176, kEndMarker = 177;

class LoadStoreTest : public testing::OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        reset_mpb_switches();
        reset_mpb_unit_facts();
        region_ = il::new_perm_record<il::Scr>(il::kind::kScr);
        other_ = il::new_perm_record<il::Scr>(il::kind::kScr);
    }
    void TearDown() override {
        reset_mpb_switches();
        OptTest::TearDown();
    }
    Oud* member(il::Scr* s) {
        Oud* b = block();
        b->region = s;
        if (!s->first_member) s->first_member = b;
        return b;
    }
    std::vector<Oud*> region_chain() const {
        std::vector<Oud*> out;
        for (Oud* b = region_->first_member; b; b = b->next_in_region) out.push_back(b);
        return out;
    }
    il::Var* homed_var(il::ValueTypeCode type) {
        il::Var* v = var("h", nullptr, type);
        v->flags |= il::var_flag::kRegisterHomed;
        return v;
    }
    static il::Lgs* ref(il::Var* v, il::ValueTypeCode type, int id = 5) {
        il::Lgs* r = il::make_lgs(il::kind::kBxd, type, 0, v, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        set_coordinate_id(r, id);
        return r;
    }
    void run_region() {
        MPB_chain_region_blocks(region_);
        MPB_clear_var_marks(region_);
        MPB_pair_loads_stores(region_);
        MPB_collect_memory_refs(region_);
    }
    il::Scr* region_ = nullptr;
    il::Scr* other_ = nullptr;
};

TEST_F(LoadStoreTest, ChainFollowsDepthFirstOrderThroughOtherRegions) {
    Oud* b1 = member(region_);
    Oud* b3 = member(other_);
    Oud* b4 = member(region_);
    Oud* b2 = member(region_);
    Oud* b5 = member(other_);
    Oud* b6 = member(region_);
    b5->flags |= kOudRegionStop;
    MP_add_edge(b1, b3);
    MP_add_edge(b1, b2);  // successors: b2, b3
    MP_add_edge(b2, b1);
    MP_add_edge(b2, b5);
    MP_add_edge(b5, b6);  // behind a region-stop block
    MP_add_edge(b3, b4);
    MPB_chain_region_blocks(region_);
    EXPECT_EQ(region_chain(), (std::vector<Oud*>{b1, b2, b4}));
    EXPECT_EQ(region_->last_member, b4);
    (void)b6;
}

// A member the walk cannot reach (behind another region's stop block, as
// the block an EXIT of an outer loop from a rotated inner one reaches)
// stays on the chain the regions gave, after the members walked.
TEST_F(LoadStoreTest, MembersBehindAStopBlockStayChained) {
    Oud* b1 = member(region_);
    Oud* b2 = member(region_);
    Oud* guard = member(other_);
    Oud* inner = member(other_);
    Oud* b3 = member(region_);
    Oud* b4 = member(region_);
    guard->flags |= kOudRegionStop;
    b1->next_in_region = b3;  // the regions' chain
    b3->next_in_region = b4;
    b4->next_in_region = b2;
    MP_add_edge(b1, b2);
    MP_add_edge(b1, guard);
    MP_add_edge(guard, inner);
    MP_add_edge(inner, b3);  // the EXIT out of the inner loop
    MP_add_edge(b3, b4);
    MPB_chain_region_blocks(region_);
    EXPECT_EQ(region_chain(), (std::vector<Oud*>{b1, b2, b3, b4}));
    EXPECT_EQ(region_->last_member, b4);
}

// A path deeper than any fixed bound is chained whole: a region that lost
// its members would have them deleted as unreachable.
TEST_F(LoadStoreTest, LongPathsAreChainedWhole) {
    for (int n : {3990, 4005, 20000}) {
        region_->first_member = nullptr;
        Oud* previous = nullptr;
        for (int i = 0; i < n; ++i) {
            Oud* b = member(region_);
            if (previous) MP_add_edge(previous, b);
            previous = b;
        }
        MPB_chain_region_blocks(region_);
        EXPECT_EQ(region_chain().size(), static_cast<std::size_t>(n)) << n;
        EXPECT_EQ(region_->last_member, previous) << n;
    }
}

TEST_F(LoadStoreTest, RegisterHomedLoadsAndStoresBecomeMoves) {
    Oud* entry = member(region_);
    Oud* body = member(region_);
    MP_add_edge(entry, body);
    il::Var* h = homed_var(il::type::kI4);
    il::Prg* r = il::new_prg(il::type::kI4, &unit_);
    Gen* home = gen(entry, mop::kStore, {ref(h, il::type::kI4), r});
    Gen* entry_store = gen(entry, mop::kStore, {ref(h, il::type::kI4), r});
    il::Std* t = il::new_std(il::type::kI4);
    il::Std* u = il::new_std(il::type::kI4);
    gen(body, mop::kLoad, {t, ref(h, il::type::kI4)});
    gen(body, mop::kAdd, {u, t, t});
    gen(body, mop::kStore, {ref(h, il::type::kI4), u});
    run_region();
    EXPECT_EQ(opcodes(entry), (std::vector<int>{kBeginMarker, mop::kStore, mop::kStore, kEndMarker}));
    (void)home;
    (void)entry_store;
    std::vector<int> want{kBeginMarker, mop::kMove, mop::kAdd, mop::kMove, kEndMarker};
    EXPECT_EQ(opcodes(body), want);
    Gen* load_move = as_gen(body->begin->link);
    EXPECT_EQ(load_move->operand(1), t);
    EXPECT_EQ(load_move->operand(2), r);
    EXPECT_EQ(t->link, load_move);
    Gen* store_move = gen_previous(body->end);
    EXPECT_EQ(store_move->operand(1), r);
    EXPECT_EQ(store_move->operand(2), u);
    EXPECT_TRUE(r->flags & 0x80);
    EXPECT_FALSE(mpb_unit_facts(&unit_).memory_homes_kept);
    EXPECT_EQ(mpb_unit_facts(&unit_).gen_count, 9u);  // markers included
}

TEST_F(LoadStoreTest, RealHomedVariableKeepsItsMemoryLoads) {
    Oud* entry = member(region_);
    Oud* body = member(region_);
    MP_add_edge(entry, body);
    il::Var* h = homed_var(il::type::kR8);
    il::Prg* r = il::new_prg(il::type::kR8, &unit_);
    gen(entry, mop::kStore, {ref(h, il::type::kR8), r}, il::type::kR8);
    il::Std* t = il::new_std(il::type::kR8);
    gen(body, mop::kLoad, {t, ref(h, il::type::kR8)}, il::type::kR8);
    run_region();
    EXPECT_EQ(opcodes(body), (std::vector<int>{kBeginMarker, mop::kLoad, kEndMarker}));
    EXPECT_TRUE(mpb_unit_facts(&unit_).memory_homes_kept);
    EXPECT_FALSE(r->flags & 0x80);
}

TEST_F(LoadStoreTest, SwitchU6OnlyKeepsMemoryHomes) {
    MPB_parse_options("u6");
    Oud* entry = member(region_);
    il::Var* h = homed_var(il::type::kI4);
    il::Prg* r = il::new_prg(il::type::kI4, &unit_);
    gen(entry, mop::kStore, {ref(h, il::type::kI4), r});
    Oud* body = member(region_);
    MP_add_edge(entry, body);
    gen(body, mop::kLoad, {il::new_std(il::type::kI4), ref(h, il::type::kI4)});
    MPB_chain_region_blocks(region_);
    MPB_collect_memory_refs(region_);
    EXPECT_EQ(opcodes(body), (std::vector<int>{kBeginMarker, mop::kLoad, kEndMarker}));
    EXPECT_TRUE(mpb_unit_facts(&unit_).memory_homes_kept);
}

TEST_F(LoadStoreTest, PairingMarksVariablesWhoseAccessesDisagree) {
    struct Case {
        il::ValueTypeCode var_type, ref_type, value_type;
        bool homed, marked;
    } cases[] = {
        {il::type::kI4, il::type::kI4, il::type::kI4, false, false},
        {il::type::kI4, il::type::kR4, il::type::kR4, false, true},
        {il::type::kI4, il::type::kI4, il::type::kI2, false, true},
        {il::type::kI4, il::type::kI2, il::type::kI2, true, false},  // both integer
        {il::type::kI4, il::type::kR4, il::type::kR4, true, true},
    };
    for (const Case& c : cases) {
        region_->first_member = nullptr;
        Oud* b = member(region_);
        il::Var* v = var("v", nullptr, c.var_type);
        v->storage_class = il::storage_class::kStatic;
        if (c.homed) v->flags |= il::var_flag::kRegisterHomed;
        gen(b, mop::kLoad, {il::new_std(c.value_type), ref(v, c.ref_type)}, c.value_type);
        MPB_chain_region_blocks(region_);
        MPB_clear_var_marks(region_);
        MPB_pair_loads_stores(region_);
        EXPECT_EQ(mpb_load_store_candidate_mark(v), c.marked) << int(c.ref_type) << ' ' << c.homed;
    }
}

TEST_F(LoadStoreTest, AutomaticAndAddressTakenVariablesAreNotPaired) {
    Oud* b = member(region_);
    il::Var* a = var("a");  // automatic
    il::Var* s = var("s");
    s->storage_class = il::storage_class::kStatic;
    s->flags |= il::var_flag::kAdref;
    il::Var* ok = var("k");
    ok->storage_class = il::storage_class::kStatic;
    for (il::Var* v : {a, s, ok}) gen(b, mop::kLoad, {il::new_std(il::type::kI4), ref(v, il::type::kI4)});
    MPB_chain_region_blocks(region_);
    MPB_clear_var_marks(region_);
    MPB_pair_loads_stores(region_);
    EXPECT_TRUE(mpb_load_store_candidate_mark(a));
    EXPECT_TRUE(mpb_load_store_candidate_mark(s));
    EXPECT_FALSE(mpb_load_store_candidate_mark(ok));
    EXPECT_FALSE(MPB_base_eligible(region_, a, ref(a, il::type::kI4)));
    EXPECT_TRUE(MPB_base_eligible(region_, ok, ref(ok, il::type::kI4)));
}

}  // namespace
}  // namespace rzq::opt
