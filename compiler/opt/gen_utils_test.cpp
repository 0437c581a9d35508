#include "opt/gen_utils.h"

#include <gtest/gtest.h>

#include "il/constant_fold.h"
#include "il/storage_refs.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

class GenUtilsTest : public OptTest {
protected:
    il::Cnt* i4(std::uint32_t v) { return il::make_il_constant(il::type::kI4, 0, v); }
    il::Std* value(Gen* definition, il::ValueTypeCode type = il::type::kI4) {
        il::Std* s = il::new_std(type);
        definition->operand(1) = s;
        s->link = definition;
        return s;
    }
};

TEST_F(GenUtilsTest, FoldingConvertsItsOperandsAndRefusesFailures) {
    struct Case {
        int code;
        il::Cnt* a;
        il::Cnt* b;
        il::Cnt* expected;
    };
    const Case cases[] = {
        {il::fold_code::kAdd, i4(2), i4(3), i4(5)},
        {il::fold_code::kMultiply, il::make_il_constant(il::type::kI2, 0, 7), i4(6), i4(42)},
        {il::fold_code::kDivide, i4(1), i4(0), nullptr},
        {il::fold_code::kAdd, i4(0x7fffffff), i4(1), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(MP_fold(c.code, il::type::kI4, c.a, c.b), c.expected) << c.code;
    EXPECT_EQ(MP_fold_convert(il::type::kI8, i4(9)), il::make_il_constant(il::type::kI8, 0, 9));
}

TEST_F(GenUtilsTest, TypedConstantsAreIntegersOnly) {
    EXPECT_EQ(MP_make_typed_constant(il::type::kI8, 1, 2), il::make_il_constant(il::type::kI8, 1, 2));
    EXPECT_DEATH(MP_make_typed_constant(il::type::kR4, 0, 0), "0x42\\(0\\)");
}

TEST_F(GenUtilsTest, CopiesAndRewritesKeepTheListAndTheDefinitions) {
    il::Var* x = var("x");
    Oud* b = block();
    Gen* add = gen(b, 9, {nullptr, x, i4(1)});
    il::Std* sum = value(add);
    Gen* store = gen(b, 8, {x, sum});
    sum->use_count = 1;
    // A copy before the store, with its reads counted.
    Gen* copy = MP_copy_gen_near(store, store, kBefore, 1);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 9, 8, 8, 177}));
    EXPECT_EQ(MP_last_copied_gen(), copy);
    EXPECT_EQ(sum->use_count, 2);
    // A three-operand rewrite of a two-operand gen takes its place.
    GenTemplate t;
    t.opcode = 11;
    t.type = il::type::kI4;
    t.operands[0] = x;
    t.operands[1] = sum;
    t.operands[2] = i4(3);
    Gen* mult = MP_copy_gen_at(t, store);
    EXPECT_NE(mult, store);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 9, 8, 11, 177}));
    // A shorter one stays in place.
    t.opcode = 8;
    EXPECT_EQ(MP_copy_gen_at(t, mult), mult);
    EXPECT_EQ(mult->opcode, 8);
    // Moving and deleting.
    MP_move_gen_after(copy, mult);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 9, 8, 8, 177}));
    Gen* before = nullptr;
    EXPECT_EQ(MP_delete_gen(copy, &before, 1), b->end);
    EXPECT_EQ(before, mult);
    EXPECT_EQ(sum->use_count, 1);
}

TEST_F(GenUtilsTest, ReplacementTakesTheResultOnlyInModeOne) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    il::Var* z = var("z");
    Oud* b = block();
    il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kI4, 0, x, 0, x, nullptr, nullptr, nullptr, nullptr);
    Gen* first = gen(b, 9, {x, x, y});
    Gen* last = gen(b, 2, {element, x});
    struct Case {
        int mode;
        int found;
    };
    // Mode 0: the add's read, the index of the store's element and its
    // source; mode 1 also the add's result and the element's base.
    for (const Case c : {Case{0, 3}, Case{1, 5}}) {
        const ReplaceCounts counts = MP_replace_operand_uses(x, z, first, last, c.mode);
        EXPECT_EQ(counts.found, c.found) << c.mode;
        EXPECT_EQ(counts.replaced, c.found) << c.mode;
        MP_replace_operand_uses(z, x, first, last, 1);
    }
}

TEST_F(GenUtilsTest, TheLineComesFromTheNearestStatementMarker) {
    testing::StatementRecord statement;
    statement.line = 42;
    Oud* b = block();
    b->begin_marker()->operand(1) = reinterpret_cast<il::Record*>(&statement);
    Gen* g = gen(b, 8, {var("x"), var("y")});
    EXPECT_EQ(MP_gen_line(g), 42);
    b->begin_marker()->operand(1) = nullptr;
    EXPECT_EQ(MP_gen_line(g), 0);
}

}  // namespace
}  // namespace rzq::opt
