#include "opt/gen_utils.h"

#include <gtest/gtest.h>

#include "il/constant_fold.h"
#include "il/storage_refs.h"
#include "front/const/diagnostic_api.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using testing::OptTest;

class GenUtilsTest : public OptTest {
protected:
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

TEST_F(GenUtilsTest, UseCountsRaisedToTheReadsOfARangeAndNeverLowered) {
    Oud* b = block();
    Gen* first = gen(b, 9, {nullptr, var("a"), i4(1)});
    il::Std* x = value(first);
    il::Std* y = value(gen(b, 9, {nullptr, var("a"), i4(2)}));
    il::Lgs* element = il::make_lgs(il::kind::kAxd, il::type::kI4, 0, var("v"), 0, x, nullptr, nullptr, nullptr,
                                    nullptr);
    gen(b, 2, {element, y});
    Gen* last = gen(b, 9, {nullptr, x, x});
    il::Std* z = value(last);
    x->use_count = 1;
    y->use_count = 5;
    // x: the element's index and both operands of the last add; a result is no read.
    MP_raise_std_use_counts(first, last);
    EXPECT_EQ(x->use_count, 3);
    EXPECT_EQ(y->use_count, 5);
    EXPECT_EQ(z->use_count, 0);
    EXPECT_EQ(MP_replace_operand_uses(x, x, first, last, 0).found, 3);
}

TEST_F(GenUtilsTest, ReplacementAndUseCountsReachEveryListOfACallsArguments) {
    Oud* b = block();
    il::Std* x = value(gen(b, 9, {nullptr, var("a"), i4(1)}));
    il::Std* y = value(gen(b, 9, {nullptr, var("a"), i4(2)}));
    // An ESD of one value entry and one immediate entry (its word is no record).
    auto list = [](il::Record* item) {
        auto* e = il::new_perm_record<il::Esd>(il::kind::kEsd, 2 * sizeof(il::EsdEntry));
        e->argument_count = 2;
        e->entries()[0] = {il::esd_entry::kValue, {}, 0, item};
        e->entries()[1] = {il::esd_entry::kImmediate, {}, 0, item};
        return e;
    };
    // The arguments: x itself, hidden lengths in two chained ESDs, a reference list.
    il::Aad* args = il::new_aad(&unit_);
    auto* item = il::new_perm_record<il::Aae>(il::kind::kAae);
    item->value = x;
    args->words[0] = item;
    il::Esd* lengths = list(x);
    lengths->list_kind = 2;  // a kind whose lists chain
    lengths->flags |= il::esd_flag::kContinues;
    lengths->link = list(x);
    args->words[2] = lengths;
    args->words[3] = list(x);
    Gen* call = gen(b, 96, {nullptr, var("f"), args});
    MP_adjust_use_counts(call, +1);
    EXPECT_EQ(x->use_count, 4);
    const ReplaceCounts counts = MP_replace_operand_uses(x, y, call, call, 0);
    EXPECT_EQ(counts.found, 4);
    EXPECT_EQ(counts.replaced, 4);
    EXPECT_EQ(x->use_count, 0);
    EXPECT_EQ(y->use_count, 4);
    EXPECT_EQ(item->value, y);
    EXPECT_EQ(static_cast<il::Esd*>(lengths->link)->entries()[0].operand, y);
    EXPECT_EQ(static_cast<il::Esd*>(args->words[3])->entries()[0].operand, y);
    // Immediate entries are left alone; a list not continued, or of a kind
    // that never chains, ends at its own entries.
    EXPECT_EQ(lengths->entries()[1].operand, x);
    lengths->list_kind = 1;
    EXPECT_EQ(MP_replace_operand_uses(y, x, call, call, 0).found, 3);
    EXPECT_EQ(MP_replace_operand_uses(x, y, call, call, 0).found, 3);
    lengths->list_kind = 2;
    lengths->flags = 0;
    EXPECT_EQ(MP_replace_operand_uses(y, x, call, call, 0).found, 3);
    MP_adjust_use_counts(call, -1);
    EXPECT_EQ(x->use_count, 0);
    EXPECT_EQ(y->use_count, 1);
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

// A statement's fusion id is one byte that never wraps round to 0 (not fused).
TEST_F(GenUtilsTest, AStatementsFusionIdKeepsToOneByteWithoutReachingZero) {
    testing::StatementRecord statement;
    auto* r = reinterpret_cast<il::Record*>(&statement);
    const std::pair<int, int> ids[] = {{1, 1}, {255, 255}, {256, 1}, {510, 255}, {511, 1}, {0, 0}};
    for (const auto& [given, kept] : ids) {
        MP_set_statement_fusion_id(r, given);
        EXPECT_EQ(MP_statement_fusion_id(r), kept) << given;
    }
    EXPECT_EQ(statement.line, 0);
}

TEST_F(GenUtilsTest, AnOpcodeChangeToMoreOperandsReplacesTheGenAfterItsPredecessor) {
    il::Var* x = var("x");
    Oud* b = block();
    Gen* first = gen(b, 8, {x, i4(1)});
    Gen* move = gen(b, 8, {x, i4(2)});
    Gen* add = MP_change_gen_opcode(move, 9);
    EXPECT_NE(add, move);
    EXPECT_EQ(il::operand_count(add->opcode), 3);
    EXPECT_EQ(static_cast<Gen*>(first->link), add);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 8, 9, 177}));
    // Fewer operands: the gen is cleared in place.
    Gen* back = MP_change_gen_opcode(add, 8);
    EXPECT_EQ(back, add);
    EXPECT_EQ(back->operand(1), nullptr);
    EXPECT_EQ(back->operand(2), nullptr);
}

TEST_F(GenUtilsTest, RangesMoveWholeAndContsReleaseTheirReads) {
    Oud* b = block();
    Gen* a = gen(b, 8, {var("a"), i4(1)});
    Gen* c = gen(b, 9, {nullptr, var("c"), i4(2)});
    il::Std* sum = value(c);
    Gen* d = gen(b, 8, {var("d"), sum});
    sum->use_count = 1;
    MP_move_gen_range(a, kBefore, c, d);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 9, 8, 8, 177}));
    EXPECT_EQ(static_cast<Gen*>(d->link), a);
    MP_move_gen_range(a, kAfter, c, c);
    EXPECT_EQ(static_cast<Gen*>(a->link), c);
    MP_move_gen_range(c, kAfter, c, c);  // a place inside the range: nothing moves
    EXPECT_EQ(static_cast<Gen*>(a->link), c);
    MP_gen_to_cont(d);
    EXPECT_EQ(d->opcode, 181);
    EXPECT_EQ(sum->use_count, 0);
}

TEST_F(GenUtilsTest, PositionsComeFromStatementMarkersOnly) {
    front::StatementPosition statement{};
    statement.head.kind = il::kind::kSib;
    statement.head.line = 17;
    Oud* b = block();
    Oud* other = block();
    b->begin_marker()->operand(1) = reinterpret_cast<il::Record*>(&statement);
    Gen* g = gen(b, 8, {var("x"), i4(1)});
    EXPECT_EQ(MP_prev_statement_marker(g), b->begin_marker());
    EXPECT_EQ(MP_marker_line(g), 0);  // not a marker
    EXPECT_EQ(MP_block_line(b), 17);
    EXPECT_EQ(MP_block_line(other), 0);
    EXPECT_EQ(MP_prev_statement_marker(other->end), nullptr);
    EXPECT_STREQ(MP_gen_file_name(g), "");  // a statement without a file record
    EXPECT_EQ(MP_statement_line(i4(17)), 0);
    EXPECT_EQ(MP_index_constant(5, 0), i4(5));
}

TEST_F(GenUtilsTest, SameOperandsAreOneValue) {
    il::Var* x = var("x");
    il::Var* y = var("y");
    auto ref = [&](il::Var* base, int displacement, il::Record* index) {
        return il::make_lgs(il::kind::kBxd, il::type::kI4, displacement, base, 0, index, nullptr, nullptr, nullptr,
                            nullptr);
    };
    const double zero = 0.0, minus_zero = -0.0;
    il::Lgs* a = ref(x, 4, y);
    il::Lgs* scaled = ref(x, 4, y);
    scaled->mode = 2;
    struct Case {
        il::Record* a;
        il::Record* b;
        bool same;
    };
    const Case cases[] = {
        {i4(3), il::make_il_constant(il::type::kI4, 0, 3), true},
        {i4(3), il::make_il_constant(il::type::kI8, 0, 3), false},
        {il::make_r8_constant(&zero), il::make_r8_constant(&minus_zero), false},
        {x, y, false},
        {x, x, true},
        {x, nullptr, false},
        {a, ref(x, 4, y), true},
        {a, ref(x, 8, y), false},
        {a, ref(y, 4, y), false},
        {a, ref(x, 4, x), false},
        {a, scaled, false},
        {il::make_adc(il::type::kI4, 8, x), il::make_adc(il::type::kI4, 8, x), true},
        {il::make_adc(il::type::kI4, 8, x), il::make_adc(il::type::kI4, 4, x), false},
    };
    for (const Case& c : cases) EXPECT_EQ(MP_same_operand(c.a, c.b), c.same) << (&c - cases);
    EXPECT_TRUE(MP_same_base_register(nullptr, nullptr));
    EXPECT_FALSE(MP_same_base_register(x, nullptr));
    // Other kinds are never structurally equal.
    EXPECT_FALSE(MP_same_structure(x, x));
}

TEST_F(GenUtilsTest, RealGensSkipMarkersAndConts) {
    Oud* b = block();
    Oud* empty = block();
    Gen* cont = gen(b, 181);
    Gen* first = gen(b, 8, {var("a"), i4(1)});
    Gen* marker = gen(b, 176);  // a statement marker inside the block
    Gen* last = gen(b, 8, {var("b"), i4(2)});
    gen(b, 181);
    EXPECT_EQ(MP_first_real_gen(b), first);
    EXPECT_EQ(MP_last_real_gen(b), last);
    EXPECT_EQ(MP_prev_real_gen(first), nullptr);
    EXPECT_EQ(MP_next_real_gen(cont), first);
    EXPECT_EQ(MP_prev_real_gen(b->end), last);
    EXPECT_EQ(MP_prev_real_gen(last), first);
    EXPECT_EQ(MP_first_real_gen(empty), nullptr);
    EXPECT_EQ(MP_last_real_gen(empty), nullptr);
    EXPECT_EQ(MP_load_div_hook(first), 0);
    EXPECT_EQ(MP_unlink_gen(first), marker);
    EXPECT_EQ(MP_first_real_gen(b), last);
}

TEST_F(GenUtilsTest, AStoredOperandMovesTheUseCounts) {
    Oud* b = block();
    Gen* first = gen(b, 9, {nullptr, var("a"), i4(1)});
    Gen* second = gen(b, 9, {nullptr, var("a"), i4(2)});
    il::Std* x = value(first);
    il::Std* y = value(second);
    il::Lgs* element = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, var("v"), 0, x, nullptr, nullptr, nullptr,
                                    nullptr);
    x->use_count = 1;
    Gen* store = gen(b, 8, {var("k"), x});
    il::Record*& slot = store->operand(2);
    ++x->use_count;
    MP_store_operand(slot, y);
    EXPECT_EQ(x->use_count, 1);
    EXPECT_EQ(y->use_count, 1);
    // A reference's index counts as a use.
    MP_store_operand(slot, element);
    EXPECT_EQ(y->use_count, 0);
    EXPECT_EQ(x->use_count, 2);
    EXPECT_DEATH(MP_store_operand(slot, b), "0x42\\(0\\)");
}

}  // namespace
}  // namespace rzq::opt
