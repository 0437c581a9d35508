// Optimization-control tables: the options first, then the unit's
// whole-unit specifiers in order, a loop's own specifiers over its enclosing
// table, and what the queries answer of them.
#include <gtest/gtest.h>

#include <vector>

#include "front/scan/ocl_records.h"
#include "front/scan/statement_items.h"
#include "il/constants.h"
#include "opt/oct.h"
#include "opt/opt_test_support.h"
#include "opt/regions.h"

namespace rzq::opt {
namespace {

class OctTest : public testing::OptTest {
protected:
    // The unit's whole-unit items, in order.
    void items(std::initializer_list<int> codes) {
        items_.assign(codes.size(), scan::OclItem{});
        int i = 0;
        for (int c : codes) {
            items_[i].kind = scan::kOclItemKind;
            items_[i].code = static_cast<std::uint8_t>(c);
            if (i > 0) items_[i - 1].next = &items_[i];
            ++i;
        }
        unit_.ocl_items = items_.empty() ? nullptr : &items_[0];
    }
    std::vector<scan::OclItem> items_;
};

struct Row {
    std::uint8_t eval, preex, reciprocal;   // the options
    std::initializer_list<int> codes;       // then the unit's specifiers
    int allows_eval, allows_preex, allows_reciprocal;
};

TEST_F(OctTest, TheUnitsSpecifiersOverrideItsOptionsInOrder) {
    const Row rows[] = {
        {0, 0, 0, {}, 0, 0, 0},
        {1, 1, 1, {}, 1, 1, 1},
        {1, 1, 1, {5, 33, 177}, 0, 0, 0},       // NOEVAL, NOPREEX, NOFRECIPRO
        {0, 0, 0, {6, 32, 176}, 1, 1, 1},       // EVAL, PREEX, FRECIPRO
        {1, 0, 0, {5, 6}, 1, 0, 0},             // the later one wins
        {0, 1, 0, {32, 33}, 0, 0, 0},
    };
    for (const Row& r : rows) {
        options_.eval = r.eval;
        options_.preex = r.preex;
        options_.reciprocal = r.reciprocal;
        items(r.codes);
        unit_.control_table = make_unit_table(&unit_);
        EXPECT_EQ(MP_loop_allows_eval(&unit_, nullptr), r.allows_eval);
        EXPECT_EQ(MP_loop_allows_preex(&unit_, nullptr), r.allows_preex);
        EXPECT_EQ(MP_loop_allows_reciprocal(&unit_, nullptr), r.allows_reciprocal);
    }
}

TEST_F(OctTest, WithoutATableTheOptionsAnswer) {
    options_.eval = 1;
    items({5});
    EXPECT_EQ(MP_loop_allows_eval(&unit_, nullptr), 1);
    il::Scr region{};
    region.kind = il::kind::kScr;
    OctFlags f;
    EXPECT_FALSE(MP_oct_flags(&region, &f));
}

TEST_F(OctTest, EveryRegionOfAnOptimizedUnitGetsTheUnitsTable) {
    options_.eval = 1;
    items({5, 70, 172});   // NOEVAL, PARALLEL, REDUCTION
    il::Oud* b = block();
    gen(b, 181);
    rebuild();
    ASSERT_NE(unit_.region_root, nullptr);
    OCT_build_all();
    ASSERT_NE(unit_.control_table, nullptr);
    EXPECT_EQ(static_cast<il::Scr*>(unit_.region_root)->oct, unit_.control_table);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, unit_.region_root), 0);
    OctFlags f;
    ASSERT_TRUE(MP_oct_flags(unit_.region_root, &f));
    EXPECT_EQ(f.first & (oct_bit::kEval | oct_bit::kParallel | oct_bit::kSerial | oct_bit::kReduction),
              oct_bit::kParallel | oct_bit::kReduction);
    // A region made later (the tree is rebuilt) asks the unit's table.
    rebuild();
    EXPECT_EQ(MP_loop_allows_eval(&unit_, unit_.region_root), 0);
    ASSERT_TRUE(MP_oct_flags(unit_.region_root, &f));
}

TEST_F(OctTest, UnrollAndCountsKeepTheirOperands) {
    scan::OclOperandNode four{};
    four.kind = scan::kOclOperandNodeKind;
    four.value = il::make_il_constant(il::type::kI4, 0, 4);
    items({29, 174, 30});
    items_[0].operands = &four;
    Oct* t = make_unit_table(&unit_);
    EXPECT_EQ(t->unroll_count, 4);
    EXPECT_TRUE(t->unroll_constant);
    EXPECT_EQ(t->tiling, 40);   // TILING without a size
    EXPECT_EQ(t->words[1] & oct_bit::kUnroll, 0u);   // NOUNROLL after UNROLL
}

// Items of the given codes, chained in order.
std::vector<scan::OclItem> chain_of(std::initializer_list<int> codes) {
    std::vector<scan::OclItem> v(codes.size(), scan::OclItem{});
    int i = 0;
    for (int c : codes) {
        v[i].kind = scan::kOclItemKind;
        v[i].code = static_cast<std::uint8_t>(c);
        if (i > 0) v[i - 1].next = &v[i];
        ++i;
    }
    return v;
}

struct LoopRow {
    std::uint8_t eval, preex, reciprocal;   // the options
    std::initializer_list<int> codes;       // the loop's specifiers
    int allows_eval, allows_preex, allows_reciprocal;
};

TEST_F(OctTest, ALoopsOwnSpecifiersOverrideTheTableItCopies) {
    const LoopRow rows[] = {
        {1, 1, 1, {}, 1, 1, 1},                 // nothing of its own: the enclosing answers
        {1, 1, 0, {5, 33}, 0, 0, 0},            // NOEVAL, NOPREEX
        {0, 0, 0, {6, 32}, 1, 1, 0},            // EVAL, PREEX
        {0, 0, 0, {176}, 0, 0, 0},              // FRECIPRO is a unit's specifier only
        {0, 0, 1, {177}, 0, 0, 1},              // and so is NOFRECIPRO
        {1, 0, 0, {5, 6}, 1, 0, 0},             // the later one wins
    };
    for (const LoopRow& r : rows) {
        options_.eval = r.eval;
        options_.preex = r.preex;
        options_.reciprocal = r.reciprocal;
        items({});
        Oct* unit_table = make_unit_table(&unit_);
        std::vector<scan::OclItem> own = chain_of(r.codes);
        Oct* t = make_loop_table(*unit_table, own.empty() ? nullptr : &own[0]);
        EXPECT_EQ((t->words[0] & oct_bit::kEval) != 0, r.allows_eval != 0);
        EXPECT_EQ((t->words[0] & oct_bit::kPreex) != 0, r.allows_preex != 0);
        EXPECT_EQ((t->words[4] & oct_bit::kReciprocal) != 0, r.allows_reciprocal != 0);
        // The enclosing table is left as it was.
        EXPECT_EQ((unit_table->words[0] & oct_bit::kEval) != 0, r.eval != 0);
    }
    // An item FE1 found in error is not applied.
    std::vector<scan::OclItem> bad = chain_of({6});
    bad[0].flags = scan::kOclItemInError;
    options_.eval = 0;
    EXPECT_EQ(make_loop_table(*make_unit_table(&unit_), &bad[0])->words[0] & oct_bit::kEval, 0u);
}

// A DO loop whose line says NOEVAL in a unit compiled with EVAL: the loop's
// region answers from the loop's table, also after the regions are rebuilt
// (new regions without tables), and the unit's other code from the unit's.
TEST_F(OctTest, ADoLoopsLineDecidesForItsRegionThroughRebuilds) {
    options_.eval = 1;
    options_.preex = 1;
    items({});
    il::Var* x = var("x");
    il::Oud* init = block();
    il::Oud* top = block();
    il::Oud* after = block();
    gen(init, 8, {x, x});
    gen(top, 165, {top, x, x});
    gen(after, 8, {x, x});
    scan::DoControl control{};
    control.body = top;
    scan::DoItem statement{};
    statement.code = scan::code::kDo;
    statement.control = &control;
    std::vector<scan::OclItem> own = chain_of({5});   // NOEVAL
    scan::LineRecord line{};
    line.line = 7;
    scan::OclContainer container{};
    container.kind = scan::kOclContainerKind;
    container.first = container.last = &own[0];
    container.statement_item = &statement;
    container.line = &line;
    unit_.ocl_containers = &container;
    rebuild();
    OCT_build_all();
    auto* root = static_cast<il::Scr*>(unit_.region_root);
    ASSERT_NE(root->first_child, nullptr);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, root->first_child), 0);
    EXPECT_EQ(MP_loop_allows_preex(&unit_, root->first_child), 1);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, root), 1);
    rebuild();
    root = static_cast<il::Scr*>(unit_.region_root);
    ASSERT_NE(root->first_child, nullptr);
    EXPECT_EQ(root->first_child->oct, nullptr);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, root->first_child), 0);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, root), 1);
    // A container that no DO statement took leaves the loop to the unit.
    container.statement_item = nullptr;
    rebuild();
    OCT_build_all();
    root = static_cast<il::Scr*>(unit_.region_root);
    EXPECT_EQ(MP_loop_allows_eval(&unit_, root->first_child), 1);
}

}  // namespace
}  // namespace rzq::opt
