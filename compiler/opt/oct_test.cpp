// Optimization-control tables: the options first, then the unit's
// whole-unit specifiers in order, and what the queries answer of them.
#include <gtest/gtest.h>

#include <vector>

#include "front/scan/ocl_records.h"
#include "il/constants.h"
#include "opt/oct.h"
#include "opt/opt_test_support.h"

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

}  // namespace
}  // namespace rzq::opt
