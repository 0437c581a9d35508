#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "il/constants.h"
#include "opt/mpa2/execution_counts.h"
#include "opt/mpa2/mpa2.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;

constexpr int kSid = 176, kMove = 8, kLoad = 1, kGoto = 152;
constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164;

class BranchCountsTest : public testing::OptTest {
protected:
    static il::Cnt* k(std::int32_t v) {
        return il::make_il_constant(il::type::kI4, v < 0 ? 0xffffffffu : 0, static_cast<std::uint32_t>(v));
    }
    static std::int32_t value(il::Record* c) { return static_cast<std::int32_t>(static_cast<il::Cnt*>(c)->word(0)); }
    static std::int32_t total(Gen* g) { return value(execution_count_node(g, 1)->constant); }
    static std::int32_t taken(Gen* g) { return value(execution_count_node(g, 2)->constant); }
    // A block: its begin marker (sid) and end marker (efu).
    Oud* marked_block() { return block(); }
    Gen* branch(Oud* b, int opcode, il::Record* target, il::Record* a, il::Record* c, std::int32_t total,
                std::int32_t taken) {
        Gen* g = gen(b, opcode, {target, a, c});
        attach_execution_counts(g, k(total), k(taken));
        return g;
    }
    static std::vector<Gen*> branches(Oud* b) {
        std::vector<Gen*> out;
        for (il::Record* r = b->begin; r && r != b->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode >= kBlt && g->opcode <= 165) out.push_back(g);
        }
        return out;
    }
};

// B: if (x op 0) goto O; G: d = 1; goto J; O: d = 2 (or a load); J.
class DiamondTest : public BranchCountsTest {
protected:
    void make(int opcode, std::int32_t total, std::int32_t taken, bool load_in_o = false) {
        x_ = var("x");
        x_->coordinate_id = 1;
        d_ = var("d");
        b_ = marked_block();
        g_ = marked_block();
        o_ = marked_block();
        j_ = marked_block();
        br_ = branch(b_, opcode, o_, x_, k(0), total, taken);
        g_move_ = gen(g_, kMove, {d_, k(1)});
        g_goto_ = gen(g_, kGoto, {j_});
        o_move_ = load_in_o ? gen(o_, kLoad, {d_, var("a")}) : gen(o_, kMove, {d_, k(2)});
        gen(j_, kMove, {var("y"), d_});
        MP_add_edge(b_, o_);
        MP_add_edge(b_, g_);  // the first successor edge
        MP_add_edge(g_, j_);
        MP_add_edge(o_, j_);
    }
    il::Var *x_ = nullptr, *d_ = nullptr;
    Oud *b_ = nullptr, *g_ = nullptr, *o_ = nullptr, *j_ = nullptr;
    Gen *br_ = nullptr, *g_move_ = nullptr, *g_goto_ = nullptr, *o_move_ = nullptr;
};

TEST_F(DiamondTest, CountsWithinTheLimitsChangeNothing) {
    struct Case {
        std::int32_t total, taken;
    } cases[] = {{100, 1}, {5000, 1000}, {2000000000, 600000000}};
    for (const Case& c : cases) {
        unit_.first_block = unit_.last_block = nullptr;
        make(kBlt, c.total, c.taken);
        mpa2_change_branches(&unit_);
        EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, g_, o_, j_})) << c.total;
        EXPECT_EQ(br_->opcode, kBlt);
        EXPECT_EQ(br_->operand(1), o_);
        EXPECT_EQ(taken(br_), c.taken);
    }
}

// Falls through 80 percent of 2 000 000 000 runs: inverted, G's move
// hoisted in front of the branch and G dropped.
TEST_F(DiamondTest, OftenFallingThroughInvertsAndHoistsTheGotoArm) {
    make(kBlt, 2000000000, 400000000);
    MPA_parse_options("w5");
    ::testing::internal::CaptureStderr();
    mpa2_change_branches(&unit_);
    std::string trace = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(br_->opcode, kBge);
    EXPECT_EQ(br_->operand(1), j_);
    EXPECT_EQ(taken(br_), 1600000000);
    EXPECT_EQ(total(br_), 2000000000);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, o_, j_}));
    EXPECT_EQ(o_->previous, b_);
    EXPECT_EQ(gen_previous(br_), g_move_);
    EXPECT_EQ(opcodes(b_), (std::vector<int>{kSid, kSid, kMove, kBge, 177}));
    EXPECT_NE(trace.find("! +++++++++++++  Add_Oud  +++++++++++++\n!      ++   total_exec    = 2000000000\n"
                         "!      ++   taken_exec    = 400000000\n!      ++   fall_prob     = 80.000000\n"),
              std::string::npos)
        << trace;
    EXPECT_NE(trace.find("branch_kind   = 160\n!      ++   change_branch = 163\n!      ++   taken_exec    = 1600000000\n"),
              std::string::npos)
        << trace;
}

// An arm that loads allows only the reordering: B, O, G, J with G's goto at
// the end of O.
TEST_F(DiamondTest, ALoadInTheOtherArmOnlyReorders) {
    make(kBle, 2000000000, 400000000, true);
    mpa2_change_branches(&unit_);
    EXPECT_EQ(br_->opcode, kBgt);
    EXPECT_EQ(br_->operand(1), g_);
    EXPECT_EQ(taken(br_), 1600000000);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, o_, g_, j_}));
    EXPECT_EQ(g_->previous, o_);
    EXPECT_EQ(j_->previous, g_);
    EXPECT_EQ(opcodes(o_), (std::vector<int>{kSid, kLoad, kGoto, 177}));
    EXPECT_EQ(opcodes(g_), (std::vector<int>{kSid, kMove, 177}));
}

// Taken in 95 percent: the other arm's move goes in front of the branch,
// which now jumps to J; O leaves the chain.
TEST_F(DiamondTest, SeldomFallingThroughHoistsTheOtherArm) {
    make(kBlt, 2000000000, 1900000000);
    mpa2_change_branches(&unit_);
    EXPECT_EQ(br_->opcode, kBlt);
    EXPECT_EQ(taken(br_), 1900000000);
    EXPECT_EQ(br_->operand(1), j_);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, g_, j_}));
    EXPECT_EQ(j_->previous, g_);
    EXPECT_EQ(gen_previous(br_), o_move_);
}

TEST_F(DiamondTest, BranchOperandsSetInAnArmKeepTheArmsInPlace) {
    make(kBlt, 2000000000, 1900000000);
    Bvd* def = new_bvd(8);
    bv_set(def, 1);
    g_->def = def;
    mpa2_change_branches(&unit_);  // seldom falls through: only hoisting would apply
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, g_, o_, j_}));
    EXPECT_EQ(br_->operand(1), o_);
}

TEST_F(DiamondTest, BranchesWithoutCountsStay) {
    make(kBlt, 2000000000, 400000000);
    br_->execution_counts = nullptr;
    mpa2_change_branches(&unit_);
    EXPECT_EQ(br_->opcode, kBlt);
    EXPECT_EQ(chain(&unit_), (std::vector<Oud*>{b_, g_, o_, j_}));
}

// Test blocks p, q, r on the same operands, then a block with other work.
class SortTest : public BranchCountsTest {
protected:
    void SetUp() override {
        BranchCountsTest::SetUp();
        x_ = var("x");
        y_ = var("y");
    }
    // One test block per opcode (targets t0, t1, ...), then the exit block.
    std::vector<Oud*> chain_of(const std::vector<int>& ops, const std::vector<std::int32_t>& taken_counts,
                               std::int32_t first_total) {
        std::vector<Oud*> tests;
        for (std::size_t i = 0; i < ops.size(); ++i) tests.push_back(marked_block());
        Oud* exit = marked_block();
        gen(exit, kMove, {var("z"), k(0)});
        for (std::size_t i = 0; i < ops.size(); ++i) {
            Oud* target = marked_block();
            branch(tests[i], ops[i], target, x_, y_, i == 0 ? first_total : 100, taken_counts[i]);
            MP_add_edge(tests[i], target);
            MP_add_edge(tests[i], i + 1 < ops.size() ? tests[i + 1] : exit);
        }
        return tests;
    }
    il::Var *x_ = nullptr, *y_ = nullptr;
};

TEST_F(SortTest, MergedBranchesAreOrderedByTakenCount) {
    std::vector<Oud*> t = chain_of({kBlt, kBgt, kBeq}, {1, 1, 5}, 20);
    std::vector<Gen*> found = branches(t[0]);
    found.push_back(branches(t[1])[0]);
    found.push_back(branches(t[2])[0]);
    mpa2_sort_branches(&unit_);
    EXPECT_EQ(next_block(t[0]), t[2]->link);  // q and r left the chain
    std::vector<Gen*> now = branches(t[0]);
    ASSERT_EQ(now.size(), 3u);
    EXPECT_EQ(now, (std::vector<Gen*>{found[2], found[1], found[0]}));
    EXPECT_EQ(total(now[0]), 20);
    EXPECT_EQ(total(now[1]), 15);
    EXPECT_EQ(total(now[2]), 14);
    EXPECT_EQ(t[0]->successor_count, 6);  // the merged blocks' edges join its list
    EXPECT_EQ(opcodes(t[0]), (std::vector<int>{kSid, kBeq, kBgt, kBlt, 177}));
}

TEST_F(SortTest, BranchesThatMayNotJoinStayApart) {
    // ble then blt on the same operands: the table says no.
    std::vector<Oud*> t = chain_of({kBle, kBlt}, {1, 5}, 20);
    mpa2_sort_branches(&unit_);
    EXPECT_EQ(next_block(t[0]), t[1]);
    EXPECT_EQ(branches(t[0]).size(), 1u);
    EXPECT_EQ(branches(t[1]).size(), 1u);
}

TEST_F(SortTest, ABlockOfTwoBranchesEndsThePassForTheUnit) {
    Oud* first = marked_block();
    branch(first, kBlt, first, x_, y_, 10, 1);
    branch(first, kBgt, first, x_, y_, 10, 1);
    std::vector<Oud*> t = chain_of({kBlt, kBgt}, {1, 5}, 20);
    mpa2_sort_branches(&unit_);
    EXPECT_EQ(next_block(t[0]), t[1]);
}

// 120 one-branch blocks: the sorting tables hold 99 branches, so the first
// block stops merging at 99 and stays in its order.
TEST_F(SortTest, ChainsLongerThanTheTablesStayUnsorted) {
    std::vector<int> ops(120, kBeq);
    std::vector<std::int32_t> counts;
    for (int i = 0; i < 120; ++i) counts.push_back(i);
    // Distinct compared constants, one shared target: every pair may join.
    std::vector<Oud*> tests;
    for (int i = 0; i < 120; ++i) tests.push_back(marked_block());
    Oud* exit = marked_block();
    gen(exit, kMove, {var("z"), k(0)});
    Oud* target = marked_block();
    std::vector<Gen*> original;
    for (int i = 0; i < 120; ++i) {
        original.push_back(branch(tests[i], kBeq, target, x_, k(i), 1000, counts[i]));
        MP_add_edge(tests[i], target);
        MP_add_edge(tests[i], i + 1 < 120 ? tests[i + 1] : exit);
    }
    mpa2_sort_branches(&unit_);
    std::vector<Gen*> first = branches(tests[0]);
    EXPECT_EQ(first, std::vector<Gen*>(original.begin(), original.begin() + 99));
    EXPECT_EQ(next_block(tests[0]), tests[99]);
    // The rest of the chain merges into its own first block and is sorted.
    std::vector<Gen*> rest = branches(tests[99]);
    ASSERT_EQ(rest.size(), 21u);
    EXPECT_EQ(rest.front(), original[119]);
    EXPECT_EQ(rest.back(), original[99]);
}

TEST_F(SortTest, TheExecutionCountModeIsTheOptionBlocks) {
    EXPECT_EQ(execution_count_mode(&unit_), 0);
    options_.execution_count_mode = 2;
    EXPECT_EQ(execution_count_mode(&unit_), 2);
}

}  // namespace
}  // namespace rzq::opt
