#include "back/gs_phase.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "back/gs_dag.h"
#include "back/machine_phase_test_util.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"

namespace rzq::back {
namespace {

class GsPhaseTest : public testing::MachinePhaseTest {
protected:
    void SetUp() override {
        MachinePhaseTest::SetUp();
        gs_settings() = GsSettings{};
    }
};

TEST_F(GsPhaseTest, WordsSetTheirSettings) {
    const GsSettings& s = gs_settings();
    EXPECT_EQ(s.selection, 0u);
    gs_settings().selection = 1;
    gs_options("aregsi8");
    EXPECT_EQ(s.integer_budget, 8);
    EXPECT_EQ(s.float_budget, 6);
    gs_options("aregs8");
    EXPECT_EQ(s.float_budget, 8);
    gs_options("ssize40");
    gs_options("gl12");
    EXPECT_EQ(s.scope_limit, 40);
    EXPECT_EQ(s.region_limit, 12);
    gs_options("nozt");
    gs_options("nolr");
    gs_options("nosse2");
    gs_options("nosc");
    EXPECT_FALSE(s.load_prepass || s.light_path || s.sse2_era_choice || s.outer_regions);
    gs_options("ix2");
    gs_options("rx");
    EXPECT_EQ(s.selection, 4u);
    gs_options("norx");
    EXPECT_EQ(s.selection, 4u);
    gs_options("ix1");
    gs_options("norx");
    EXPECT_EQ(s.selection, 4u);
}

TEST_F(GsPhaseTest, AnyOtherWordIsAcceptedSilently) {
    const GsSettings before = gs_settings();
    for (const char* w : {"bug_workaround", "nopeep3", "xoud12", "whatever", ""}) gs_options(w);
    const GsSettings& after = gs_settings();
    EXPECT_EQ(after.model, before.model);
    EXPECT_EQ(after.selection, before.selection);
    EXPECT_EQ(after.region_limit, before.region_limit);
}

TEST_F(GsPhaseTest, ModelFromTheTargetProcessor) {
    add_block(add_unit());
    gs_phase();
    EXPECT_EQ(gs_settings().model, kGsDefaultModel);
    EXPECT_EQ(gs_machine().issue_width, 7);
    EXPECT_EQ(gs_machine().unit_capacity[6], 7);
    gs_settings() = GsSettings{};
    options_.target_processor[1] = static_cast<char>(kGsSingleIssueProcessor);
    gs_phase();
    EXPECT_EQ(gs_settings().model, kGsSingleIssueModel);
    EXPECT_EQ(gs_machine().issue_width, 1);
    EXPECT_EQ(gs_machine().unit_capacity[1], 0);
}

TEST_F(GsPhaseTest, UnitsKeepTheirStateAndTheLoadPrePassAsksForDataFlow) {
    il::Pud* u = add_unit();
    il::Oud* b = add_block(u);
    il::Std* i = il::new_std(il::type::kI4);
    append(b, il::op::kMachineAdd, il::type::kI4, i, i, i);
    il::Pud* other = add_unit();
    add_block(other);
    gs_options("nozt");
    gs_phase();
    EXPECT_TRUE(probe_.round_trip(u));
    EXPECT_TRUE(probe_.round_trip(other));
    EXPECT_TRUE(probe_.saved_last());
    EXPECT_EQ(opt::phase_mode(), 0);
    EXPECT_FALSE(probe_.analysed(b));
    gs_settings() = GsSettings{};
    gs_phase();
    // The data flow for GS: collection (with its storage areas), then each
    // unit's analysis.
    EXPECT_EQ(opt::phase_mode(), 1);
    EXPECT_EQ(calls_, (std::vector<std::string>{"MP_build_storage_areas"}));
    EXPECT_TRUE(probe_.analysed(b));
    EXPECT_EQ(names(b), (std::vector<std::string>{"add"}));
}

TEST_F(GsPhaseTest, AnUnsupportedModelEndsTheCompilationAtTheNextRun) {
    add_block(add_unit());
    gs_options("hal");
    EXPECT_EQ(gs_settings().model, 6);
    EXPECT_DEATH(gs_phase(), "");
}


using namespace il::type;

il::Prg* value(il::ValueTypeCode t) {
    auto* p = il::new_perm_record<il::Prg>(il::kind::kPrg);
    p->type = t;
    p->coordinate_id = -1;
    return p;
}

il::Lgs* memory(int displacement, il::ValueTypeCode t) {
    il::Lgs* l = il::make_lgs(il::kind::kBxd, t, displacement, value(kI4), 0, nullptr, nullptr, nullptr, nullptr,
                              nullptr);
    l->field16 = static_cast<std::uint16_t>(-1);
    return l;
}

// A unit whose region tree is a root with one child holding the blocks.
class GsScheduleTest : public GsPhaseTest {
protected:
    void SetUp() override {
        GsPhaseTest::SetUp();
        // A run over no units sets the machine model the schedulers read.
        gs_phase();
    }
    il::Oud* block_in_region(il::Pud* u, bool child = true) {
        il::Oud* b = add_block(u);
        b->label_id = static_cast<std::uint32_t>(++labels_);
        if (!u->region_root) {
            root_ = il::new_scr();
            u->region_root = root_;
        }
        il::Scr* r = root_;
        if (child) {
            if (!root_->first_child) {
                il::Scr* c = il::new_scr();
                c->parent = root_;
                root_->first_child = c;
            }
            r = root_->first_child;
        }
        il::Oud** slot = &r->first_member;
        while (*slot) slot = &(*slot)->next_in_region;
        *slot = b;
        return b;
    }
    // Two floating stores and `others` integer moves.
    static void fill(il::Oud* b, int others) {
        append(b, 514, kR8, memory(0, kR8), value(kR8));
        append(b, 514, kR8, memory(8, kR8), value(kR8));
        for (int i = 0; i < others; ++i) append(b, 520, kI4, value(kI4), value(kI4));
    }
    std::string scheduled_lines() {
        ::testing::internal::CaptureStderr();
        gs_phase();
        return ::testing::internal::GetCapturedStderr();
    }
    il::Scr* root_ = nullptr;
    int labels_ = 0;
};

TEST_F(GsScheduleTest, RegionOfTwentyNineGensIsChosenAndThirtyIsNot) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u);
    fill(b, 27);
    GsRegionCount c = gs_count_region(root_->first_child, true);
    EXPECT_EQ(c.total, 2);
    EXPECT_EQ(c.stores, 2);
    EXPECT_EQ(c.others, 27);
    EXPECT_TRUE(gs_region_chosen(c, true));
    gs_options("msg");
    EXPECT_EQ(scheduled_lines(), "#### OUD1 is scheduled\n");
    append(b, 520, kI4, value(kI4), value(kI4));
    c = gs_count_region(root_->first_child, true);
    EXPECT_FALSE(gs_region_chosen(c, true));
    EXPECT_EQ(scheduled_lines(), "");
}

// An unrolled body passes the limit as a whole; an innermost loop is taken
// in windows of whole statements, each below the limit.
TEST_F(GsScheduleTest, AnInnermostLoopPastTheLimitIsChosenByStatements) {
    struct Row {
        const char* what;
        bool loop;
        bool marked;  // a statement marker between the two halves
        int others;   // integer gens of each half
        bool chosen;
    };
    const Row rows[] = {
        {"loop of two statements of 27", true, true, 25, true},
        {"loop of one statement of 54", true, false, 25, false},
        {"loop of a statement of 30", true, true, 28, false},
        {"two statements outside a loop", false, true, 25, false},
    };
    for (const Row& r : rows) {
        il::Pud* u = add_unit();
        root_ = nullptr;
        il::Oud* b = block_in_region(u);
        if (r.loop) root_->first_child->back_target = b;
        fill(b, r.others);
        if (r.marked) append(b, 688, kNone);
        fill(b, r.others);
        const GsRegionCount c = gs_count_region(root_->first_child, true);
        EXPECT_GE(c.others + c.total, gs_settings().region_limit) << r.what;
        EXPECT_EQ(gs_region_chosen(c, true), r.chosen) << r.what;
        EXPECT_EQ(gs_region_chosen(c, false), r.chosen) << r.what;
    }
}

TEST_F(GsScheduleTest, RegionChoiceEdges) {
    struct Row {
        const char* what;
        GsRegionCount count;
        bool sse2_era;
        bool chosen;
    };
    const Row rows[] = {
        {"one floating store", {5, 1, 0, 3, false, false}, true, false},
        {"two vstores, no store", {0, 0, 2, 3, false, true}, true, true},
        {"two vstores, classic choice", {0, 0, 2, 3, false, true}, false, false},
        {"ldcw in the region", {4, 2, 0, 3, true, false}, true, false},
        {"forty floating gens per store", {82, 2, 0, 0, false, false}, true, false},
    };
    gs_settings().region_limit = 100;
    for (const Row& r : rows) EXPECT_EQ(gs_region_chosen(r.count, r.sse2_era), r.chosen) << r.what;
}

TEST_F(GsScheduleTest, NoSse2LeavesARootOnlyUnitAlone) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u, false);
    fill(b, 3);
    append(b, 513, kR8, value(kR8), memory(64, kR8));
    const std::vector<std::string> before = names(b);
    gs_options("nosse2");
    gs_options("msg");
    EXPECT_EQ(scheduled_lines(), "");
    EXPECT_EQ(names(b), before);
}

TEST_F(GsScheduleTest, TwoLoadsNeverShareACycle) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u);
    append(b, 513, kR8, value(kR8), memory(0, kR8));
    append(b, 513, kR8, value(kR8), memory(8, kR8));
    append(b, 513, kI4, value(kI4), memory(16, kI4));
    fill(b, 0);
    gs_schedule_block(b, true);
    std::vector<int> load_cycles;
    for (const DagNode& n : gs_dag().nodes)
        if (n.gen->opcode == 513) load_cycles.push_back(n.issue_cycle);
    ASSERT_EQ(load_cycles.size(), 3u);
    std::sort(load_cycles.begin(), load_cycles.end());
    EXPECT_LT(load_cycles[0], load_cycles[1]);
    EXPECT_LT(load_cycles[1], load_cycles[2]);
}

TEST_F(GsScheduleTest, TheCompareBeforeTheFinalBranchComesLast) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u);
    il::Prg* cc = value(kCc);
    append(b, 641, kI4, cc, value(kI4), value(kI4));
    for (int i = 0; i < 4; ++i) append(b, 523, kR8, value(kR8), value(kR8), value(kR8));
    append(b, 674, kNone, b, cc);
    gs_schedule_block(b, true);
    int highest = 0, compare = -1;
    for (const DagNode& n : gs_dag().nodes) {
        if (n.gen->opcode == 641) compare = n.issue_cycle;
        else if (!(n.flags & dag_flag::kBlockEnd)) highest = std::max(highest, n.issue_cycle);
    }
    EXPECT_GE(compare, highest);
    const std::vector<std::string> order = names(b);
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order[4], "cmp");
    EXPECT_EQ(order[5], "beqcc");
}

TEST_F(GsScheduleTest, TwoBranchesInABlockBothSurviveInTheirOrder) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u);
    il::Prg* cc = value(kCc);
    append(b, 641, kI4, cc, value(kI4), value(kI4));
    append(b, 674, kNone, b, cc);
    append(b, 523, kR8, value(kR8), value(kR8), value(kR8));
    append(b, 514, kR8, memory(0, kR8), value(kR8));
    append(b, 664, kNone, b);
    for (bool full : {true, false}) {
        gs_schedule_block(b, full);
        const std::vector<std::string> order = names(b);
        ASSERT_EQ(order.size(), 5u);
        EXPECT_EQ(order[0], "cmp");
        EXPECT_EQ(order[1], "beqcc");
        EXPECT_EQ(order[4], "goto");
    }
}

TEST_F(GsScheduleTest, TheLightPathLeavesALongBlockAlone) {
    il::Pud* u = add_unit();
    il::Oud* b = block_in_region(u);
    gs_options("ssize4");
    append(b, 520, kI4, value(kI4), value(kI4));
    append(b, 513, kI4, value(kI4), memory(0, kI4));
    append(b, 521, kI4, value(kI4), value(kI4), value(kI4));
    append(b, 520, kI4, value(kI4), value(kI4));
    append(b, 522, kI4, value(kI4), value(kI4), value(kI4));
    const std::vector<std::string> before = names(b);
    gs_schedule_block(b, false);
    EXPECT_EQ(names(b), before);
}


il::Std* single_use(il::ValueTypeCode t) {
    il::Std* s = il::new_std(t);
    s->use_count = 1;
    return s;
}

TEST_F(GsScheduleTest, FusionFoldsALoadIntoItsFirstArithmetic) {
    struct Row {
        const char* what;
        int opcode;      // the arithmetic
        bool as_third;   // the loaded value is operand 3
        int between;     // integer moves between the load and the arithmetic
        bool store;      // a store comes first
        bool moves_base; // a gen between rewrites the load's base
        bool folded;
        bool swapped;
    };
    const Row rows[] = {
        {"operand 2 of an add", 521, false, 0, false, false, true, false},
        {"operand 3 of an add: exchanged", 521, true, 0, false, false, true, true},
        {"operand 3 of a mult: exchanged", 523, true, 0, false, false, true, true},
        {"operand 3 of a sub: never exchanged", 522, true, 0, false, false, false, false},
        {"operand 3 of a div: never exchanged", 524, true, 0, false, false, false, false},
        {"used by the fourth following gen", 521, false, 3, false, false, true, false},
        {"used by the fifth following gen", 521, false, 4, false, false, false, false},
        {"a store before the use", 521, false, 0, true, false, false, false},
        {"the base rewritten before the use", 521, false, 0, false, true, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        il::Pud* u = add_unit();
        il::Oud* b = block_in_region(u);
        il::Prg* base = value(kI4);
        il::Lgs* at = il::make_lgs(il::kind::kBxd, kR8, 8, base, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
        il::Std* q = single_use(kR8);
        il::Std* other = single_use(kR8);
        append(b, 513, kR8, q, at);
        if (r.store) append(b, 514, kR8, memory(0, kR8), value(kR8));
        if (r.moves_base) append(b, 521, kI4, base, base, il::make_il_constant(kI4, 0, 8));
        for (int i = 0; i < r.between; ++i) append(b, 520, kI4, value(kI4), value(kI4));
        il::Gen* op = r.as_third ? append(b, r.opcode, kR8, value(kR8), other, q)
                                 : append(b, r.opcode, kR8, value(kR8), q, other);
        gs_fusion_prepass(b);
        const bool load_left = names(b).front() == "load";
        EXPECT_EQ(!load_left, r.folded);
        if (r.folded) {
            ASSERT_TRUE(il::is_lgs_kind(op->operand(2)->kind));
            EXPECT_NE(op->operand(2), at);
            EXPECT_EQ(static_cast<il::Lgs*>(op->operand(2))->displacement, 8);
            EXPECT_EQ(op->operand(3), r.swapped ? other : (r.as_third ? q : other));
        } else {
            EXPECT_EQ(op->operand(r.as_third ? 3 : 2), q);
        }
    }
}

// The chain keeps the blocks that hold a gen, begin a statement, start
// the unit or are named by a branch or a table; the others leave it (a
// block holding only removed gens is empty) and stay in their region.
TEST_F(GsScheduleTest, TheChainLosesTheBlocksThatHoldNothingAndNoBranchNames) {
    il::Pud* u = add_unit();
    il::Oud* first = block_in_region(u);  // empty, but where the unit starts
    il::Oud* empty = block_in_region(u);
    il::Oud* removed = block_in_region(u);
    append(removed, 693, kNone);
    il::Oud* target = block_in_region(u);
    il::Oud* statement = il::new_oud(u->last_block, il::make_il_constant(kI4, 0, 12));
    u->last_block = statement;
    il::Oud* code = block_in_region(u);
    append(code, 520, kI4, value(kI4), value(kI4));
    il::Oud* table_target = block_in_region(u);
    il::Oud* last = block_in_region(u);
    auto* table = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(il::Oud*));
    table->count = 1;
    table->default_target = table_target;
    table->targets()[0] = table_target;
    append(code, 666, kNone, table);
    append(first, 664, kNone, target);
    gs_phase();
    std::vector<il::Oud*> chain;
    for (il::Oud* b = u->first_block; b; b = static_cast<il::Oud*>(b->link)) chain.push_back(b);
    EXPECT_EQ(chain, (std::vector<il::Oud*>{first, target, statement, code, table_target}));
    for (std::size_t i = 1; i < chain.size(); ++i) EXPECT_EQ(chain[i]->previous, chain[i - 1]);
    EXPECT_EQ(u->last_block, table_target);
    EXPECT_EQ(empty->link, nullptr);
    EXPECT_TRUE(il::scr_has_block(root_->first_child, empty));
    EXPECT_TRUE(il::scr_has_block(root_->first_child, last));
}

opt::Bvd* bits_of(int id) {
    auto* v = opt::new_bvd(4);
    opt::bv_set(v, id);
    return v;
}

// A loop holding a "fence": each use of a floating constant loaded into a
// value ahead of the loop gets a load of its own, just before it.
class GsFencedLoopTest : public GsScheduleTest {
protected:
    struct Loop {
        il::Oud *entry, *body;
        il::Prg* q;
        il::Gen *load, *add, *mult;
    };
    Loop build(bool fence) {
        il::Pud* u = add_unit();
        Loop l{};
        l.entry = block_in_region(u, false);
        l.body = block_in_region(u);
        il::Scr* loop = root_->first_child;
        loop->back_target = l.entry;
        l.q = value(kR8);
        l.q->coordinate_id = 0;
        constant_ = il::make_lgs(il::kind::kBxd, kR8, 0, il::make_il_constant(kI4, 0, 7), 0, nullptr,
                                 nullptr, nullptr, nullptr, nullptr);
        l.load = append(l.entry, 513, kR8, l.q, constant_);
        l.entry->def = bits_of(0);
        if (fence) append(l.body, 606, kNone);
        l.add = append(l.body, 521, kR8, value(kR8), value(kR8), l.q);
        l.mult = append(l.body, 523, kR8, value(kR8), l.q, l.q);
        append(l.body, 677, kCc, l.body, value(kCc));
        loop->ref = bits_of(0);
        loop->def = opt::new_bvd(4);
        loop->box = opt::new_bvd(4);
        return l;
    }
    // The load just before the gen, into the operand it now reads.
    void expect_own_load(il::Gen* user, int operand) {
        auto* before = static_cast<il::Gen*>(reinterpret_cast<il::Record*>(user->previous));
        ASSERT_EQ(before->opcode, 513);
        EXPECT_EQ(user->operand(operand), before->operand(1));
        ASSERT_EQ(before->operand(1)->kind, il::kind::kStd);
        EXPECT_EQ(static_cast<il::Std*>(before->operand(1))->use_count, 1);
        auto* address = static_cast<il::Lgs*>(before->operand(2));
        EXPECT_NE(address, constant_);
        EXPECT_EQ(address->base(), constant_->base());
        EXPECT_EQ(address->carried_bytes[0], 1);
    }
    il::Lgs* constant_ = nullptr;
};

TEST_F(GsFencedLoopTest, EachUseGetsItsOwnLoadAndTheEntryLoadGoes) {
    Loop l = build(true);
    gs_load_prepass(&units_.back());
    EXPECT_EQ(names(l.body), (std::vector<std::string>{"fence", "load", "add", "load", "load", "mult", "bnecc"}));
    expect_own_load(l.add, 3);
    EXPECT_NE(l.mult->operand(2), l.mult->operand(3));
    EXPECT_TRUE(names(l.entry).empty());
}

TEST_F(GsFencedLoopTest, WhatTheLoopLeavesAlone) {
    struct Row {
        const char* what;
        bool fence;
        void (*change)(Loop&);
        bool uses_replaced;
        bool entry_load_stays;
    };
    const Row rows[] = {
        {"no fence in the loop", false, [](Loop&) {}, false, true},
        {"the value busy after the loop", true,
         [](Loop& l) { opt::bv_set(static_cast<opt::Bvd*>(static_cast<il::Scr*>(l.body->region)->box), 0); }, true,
         true},
        {"a load from other storage after the constant's", true,
         [](Loop& l) { append(l.entry, 513, kR8, l.q, memory(16, kR8)); }, false, true},
        {"an extended gen reading the value", true, [](Loop& l) { append(l.body, 521, kR10, value(kR10), l.q, l.q); },
         true, true},
        {"the value defined in the loop", true,
         [](Loop& l) { opt::bv_set(static_cast<opt::Bvd*>(static_cast<il::Scr*>(l.body->region)->def), 0); }, false,
         true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        root_ = nullptr;
        Loop l = build(r.fence);
        l.body->region = root_->first_child;
        r.change(l);
        gs_load_prepass(&units_.back());
        EXPECT_EQ(l.add->operand(3) != l.q, r.uses_replaced);
        EXPECT_EQ(l.load->previous && *l.load->previous == l.load, r.entry_load_stays);
    }
}

// A second fenced loop reads the same value: the first loop's copy serves
// it only while nothing else writes the value.
TEST_F(GsFencedLoopTest, ALaterLoopReusesTheCopyOnlyOfAValueWrittenOnce) {
    for (bool written_between : {false, true}) {
        SCOPED_TRACE(written_between ? "written between the loops" : "written once");
        root_ = nullptr;
        Loop first = build(true);
        il::Pud* u = &units_.back();
        opt::bv_set(static_cast<opt::Bvd*>(root_->first_child->box), 0);
        il::Oud* between = add_block(u);
        if (written_between) append(between, 520, kR8, first.q, value(kR8));
        il::Oud* body = add_block(u);
        append(body, 606, kNone);
        il::Gen* use = append(body, 521, kR8, value(kR8), value(kR8), first.q);
        append(body, 677, kCc, body, value(kCc));
        il::Scr* second = il::new_scr();
        second->parent = root_;
        root_->first_child->link = second;
        second->first_member = body;
        second->back_target = between;
        second->ref = bits_of(0);
        second->def = opt::new_bvd(4);
        second->box = opt::new_bvd(4);
        gs_load_prepass(u);
        EXPECT_NE(first.add->operand(3), first.q);
        EXPECT_EQ(use->operand(3) == first.q, written_between);
    }
}

}  // namespace
}  // namespace rzq::back
