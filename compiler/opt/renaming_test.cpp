#include "opt/renaming.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "il/constants.h"
#include "il/il_dump.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

class RenamingTest : public OptTest {
protected:
    static bool is_prg(const il::Record* r) { return r && r->kind == il::kind::kPrg; }
    std::string dump(Oud* b) {
        std::FILE* f = std::tmpfile();
        for (il::Record* g = b->begin; g; g = g->link) {
            il::print_il_node_line(static_cast<Gen*>(g), f);
            if (g == b->end) break;
        }
        std::string text = il::testing::stream_text(f);
        std::fclose(f);
        return text;
    }
};

// a = 1; b = a; a = 2; c = a: the first definition of a writes a new PRG,
// which b reads; the second definition keeps a.
TEST_F(RenamingTest, AnEarlierDefinitionStillReadIsRenamed) {
    Var* a = var("a");
    Var* b = var("b");
    Var* c = var("c");
    Oud* blk = block();
    Gen* first = gen(blk, 8, {a, i4(1)});
    Gen* copy = gen(blk, 8, {b, a});
    Gen* second = gen(blk, 8, {a, i4(2)});
    Gen* last = gen(blk, 8, {c, a});
    analyze();
    MP_renaming_unit(&unit_);
    EXPECT_TRUE(is_prg(first->operand(1)));
    EXPECT_EQ(copy->operand(2), first->operand(1));
    EXPECT_EQ(second->operand(1), a);
    EXPECT_EQ(last->operand(2), a);
    // The copy back to a went: the block holds its four gens.
    EXPECT_EQ(opcodes(blk), (std::vector<int>{il::op::kSid, 8, 8, 8, 8, il::op::kEfu}));
    const std::string text = dump(blk);
    EXPECT_NE(text.find("move      i4  var:"), std::string::npos) << text;
    EXPECT_NE(text.find("prg:"), std::string::npos) << text;
}

// x = x + 1 with no earlier definition of x keeps x as its result, and so
// does a definition nothing reads before the next one.
TEST_F(RenamingTest, SelfUpdatesAndUnreadDefinitionsKeepTheirVariable) {
    Var* x = var("x");
    Var* y = var("y");
    Oud* blk = block();
    Gen* update = gen(blk, 9, {x, x, i4(1)});
    Gen* again = gen(blk, 9, {x, x, i4(2)});
    gen(blk, 8, {y, x});
    analyze();
    MP_renaming_unit(&unit_);
    EXPECT_EQ(update->operand(1), x);
    EXPECT_EQ(again->operand(1), x);
}

// Storage that another name shares is never renamed: an EQUIVALENCE member,
// a variable whose address escapes.
TEST_F(RenamingTest, SharedStorageKeepsItsDefinitions) {
    for (int mark = 0; mark < 2; ++mark) {
        Var* a = var("a");
        if (mark == 0) a->flags |= il::var_flag::kEquivalenceMember;
        if (mark == 1) a->flags |= il::var_flag::kAdref;
        Var* b = var("b");
        Oud* blk = block();
        Gen* first = gen(blk, 8, {a, i4(1)});
        Gen* copy = gen(blk, 8, {b, a});
        gen(blk, 8, {a, i4(2)});
        analyze();
        MP_renaming_unit(&unit_);
        EXPECT_EQ(first->operand(1), a) << mark;
        EXPECT_EQ(copy->operand(2), a) << mark;
    }
}

// Blocks flagged 0x10 end a region's renaming; the unit's renaming passes
// over them.
TEST_F(RenamingTest, FlaggedBlocksStopTheRegionAndAreSkippedInTheUnit) {
    Var* a = var("a");
    Var* b = var("b");
    Oud* blk = block();
    Gen* first = gen(blk, 8, {a, i4(1)});
    gen(blk, 8, {b, a});
    gen(blk, 8, {a, i4(2)});
    analyze();
    calls_.clear();
    blk->flags |= 0x10;
    MP_renaming(unit_.region_root);
    MP_renaming_unit(&unit_);
    EXPECT_EQ(first->operand(1), a);
    EXPECT_EQ(calls_, (std::vector<std::string>{"MP_renaming"}));
}

}  // namespace
}  // namespace rzq::opt
