#include "opt/copy_propagation.h"

#include <gtest/gtest.h>

#include <vector>

#include "il/constants.h"
#include "il/front_records.h"
#include "il/storage_refs.h"
#include "opt/gen_utils.h"
#include "opt/opt_test_support.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Var;
using testing::OptTest;

class CopyPropagationTest : public OptTest {
protected:
    // A temporary defined by `definition`, with the given number of uses.
    il::Std* temp(Gen* definition, int uses, il::ValueTypeCode type = il::type::kI4) {
        il::Std* s = il::new_std(type);
        definition->operand(1) = s;
        s->link = definition;
        s->use_count = static_cast<std::int16_t>(uses);
        return s;
    }
    struct Sims {
        int removable = -1, source_is_std = -1, changed = -1;
    };
    Sims sims(Gen* move, Oud* b) {
        Sims r;
        MP_sims(move, b, &r.removable, &r.source_is_std, &r.changed);
        return r;
    }
    bool in_block(Oud* b, Gen* g) {
        for (il::Record* r = b->begin; r; r = r->link)
            if (r == g) return true;
        return false;
    }
};

TEST_F(CopyPropagationTest, AMoveOfAVariableToItselfIsRemovable) {
    Var* x = var("x");
    Oud* b = block();
    Gen* move = gen(b, 8, {x, x});
    gen(b, 9, {var("y"), x, i4(1)});
    analyze();
    Sims r = sims(move, b);
    EXPECT_EQ(r.removable, 1);
    EXPECT_EQ(r.changed, 0);
}

TEST_F(CopyPropagationTest, AVariableCopyIsReplacedUpToItsRedefinition) {
    Var* x = var("x");
    Var* y = var("y");
    Var* z = var("z");
    Oud* b = block();
    Gen* load = gen(b, 9, {nullptr, z, i4(2)});
    il::Std* s = temp(load, 1);
    Gen* move = gen(b, 8, {x, s});
    Gen* use = gen(b, 9, {y, x, i4(1)});
    Gen* redefinition = gen(b, 8, {x, i4(7)});
    analyze();
    Sims r = sims(move, b);
    EXPECT_EQ(use->operand(2), s);
    EXPECT_EQ(s->use_count, 2);
    EXPECT_EQ(redefinition->operand(2), i4(7));
    EXPECT_EQ(r.removable, 1);  // x is written again before anything else reads it
    EXPECT_EQ(r.changed, 1);
    EXPECT_EQ(r.source_is_std, 1);
}

// MOVE t = v, a store that may change v, then more uses of t: only the
// uses before the store read v.
TEST_F(CopyPropagationTest, UsesAfterAStoreIntoTheSourceKeepTheTemporary) {
    Var* v = var("v");
    v->flags |= il::var_flag::kAdref;
    Var* y = var("y");
    Var* w = var("w");
    il::Lgs* through_pointer = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, il::type_descriptor(il::type::kI4),
                                            0, nullptr, nullptr, nullptr, nullptr, nullptr);
    Oud* b = block();
    Gen* move = gen(b, 8, {nullptr, v});
    il::Std* t = temp(move, 2);
    Gen* before = gen(b, 9, {y, t, i4(1)});
    gen(b, 2, {through_pointer, i4(5)});
    Gen* after = gen(b, 9, {w, t, i4(2)});
    analyze();
    ASSERT_GE(v->coordinate_id, 1);
    Sims r = sims(move, b);
    EXPECT_EQ(before->operand(2), v);
    EXPECT_EQ(after->operand(2), t);
    EXPECT_EQ(t->use_count, 1);
    EXPECT_EQ(r.removable, 0);
}

TEST_F(CopyPropagationTest, AnEquivalencedVariableKeepsItsMove) {
    Var* x = var("x");
    Var* partner = var("partner");
    for (Var* m : {x, partner}) m->flags |= il::var_flag::kEquivalenceMember;
    Var* y = var("y");
    Var* z = var("z");
    Oud* b = block();
    Gen* move = gen(b, 8, {x, y});
    gen(b, 8, {partner, i4(3)});
    Gen* use = gen(b, 9, {z, x, i4(1)});
    analyze();
    Sims r = sims(move, b);
    EXPECT_EQ(use->operand(2), x);
    EXPECT_EQ(r.removable, 0);
}

TEST_F(CopyPropagationTest, ConversionsAreCopiesOnlyWhenTheyKeepTheValue) {
    struct Case {
        il::ValueTypeCode from, to;
        bool copied;
    };
    const Case cases[] = {
        {il::type::kI4, il::type::kI8, false},
        {il::type::kI4, il::type::kR8, false},
        {il::type::kI4, il::type::kU4, true},
    };
    struct Built {
        Gen* conv;
        il::Std* s;
        Gen* use;
        Oud* b;
    };
    std::vector<Built> built;
    for (const Case& c : cases) {
        Oud* b = block();
        Gen* source_gen = gen(b, 9, {nullptr, var("a"), i4(1)}, c.from);
        il::Std* s = temp(source_gen, 1, c.from);
        Gen* conv = gen(b, 43, {nullptr, s, il::type_descriptor(c.to)}, c.to);
        il::Std* t = temp(conv, 2, c.to);
        Gen* use = gen(b, 9, {var("b", nullptr, c.to), t, t}, c.to);
        built.push_back({conv, s, use, b});
    }
    analyze();
    for (std::size_t i = 0; i < built.size(); ++i) {
        const Case& c = cases[i];
        Sims r = sims(built[i].conv, built[i].b);
        EXPECT_EQ(built[i].use->operand(2) == built[i].s, c.copied) << int(c.to);
        EXPECT_EQ(r.removable, c.copied ? 1 : 0) << int(c.to);
        EXPECT_EQ(built[i].conv->opcode, 43);
    }
}

TEST_F(CopyPropagationTest, AConvertedConstantBecomesAMoveAndIsPropagated) {
    Oud* b = block();
    Gen* conv = gen(b, 43, {nullptr, i4(5), il::type_descriptor(il::type::kI8)}, il::type::kI8);
    il::Std* t = temp(conv, 1, il::type::kI8);
    Gen* use = gen(b, 9, {var("b", nullptr, il::type::kI8), t, t}, il::type::kI8);
    t->use_count = 2;
    analyze();
    Sims r = sims(conv, b);
    EXPECT_EQ(conv->opcode, 8);
    EXPECT_EQ(use->operand(2), il::make_il_constant(il::type::kI8, 0, 5));
    EXPECT_EQ(use->operand(3), use->operand(2));
    EXPECT_EQ(t->use_count, 0);
    EXPECT_EQ(r.removable, 1);
}

// A use that cannot be replaced (an address taken) or storage reached
// through x or y as a reference base ends the substitution there.
TEST_F(CopyPropagationTest, TheSubstitutionStopsWhereItCannotGoOn) {
    enum Stop { kAddress, kStoreIntoSource, kStoreIntoResult };
    struct Built {
        Gen* move;
        Gen* use;
        Var* x;
        Oud* b;
    };
    std::vector<Built> built;
    for (Stop stop : {kAddress, kStoreIntoSource, kStoreIntoResult}) {
        Var* x = var("x");
        Var* y = var("y");
        Oud* b = block();
        Gen* move = gen(b, 8, {x, y});
        if (stop == kAddress) temp(gen(b, 5, {nullptr, x}), 0);
        il::Lgs* part = il::make_lgs(il::kind::kBxd, il::type::kI4, 0, stop == kStoreIntoSource ? y : x, 0, nullptr,
                                     nullptr, nullptr, nullptr, nullptr);
        if (stop != kAddress) gen(b, 2, {part, i4(9)});
        Gen* use = gen(b, 9, {var("z"), x, i4(1)});
        built.push_back({move, use, x, b});
    }
    analyze();
    for (const Built& c : built) {
        Sims r = sims(c.move, c.b);
        EXPECT_EQ(c.use->operand(2), c.x);
        EXPECT_EQ(r.removable, 0);
    }
}

TEST_F(CopyPropagationTest, DeadDefinitions) {
    il::Ind* sine = il::new_perm_record<il::Ind>(il::kind::kInd);
    sine->key = 72;
    il::Record* external = il::new_external_reference();
    Oud* b = block();
    Gen* unused = gen(b, 9, {nullptr, var("a"), i4(1)});
    temp(unused, 0);
    Gen* used = gen(b, 9, {nullptr, var("a"), i4(2)});
    il::Std* u = temp(used, 1);
    Gen* helper = gen(b, 96, {nullptr, sine, nullptr}, il::type::kR8);
    temp(helper, 0, il::type::kR8);
    Gen* call = gen(b, 96, {nullptr, external, nullptr});
    temp(call, 0);
    Var* z = var("z");
    Gen* overwritten = gen(b, 8, {z, u});
    gen(b, 8, {z, i4(4)});
    analyze();
    // A call of an internal procedure, as the table leaves it unnamed.
    Gen* internal = gen(b, 97, {nullptr, external, nullptr});
    temp(internal, 0);
    struct Case {
        Gen* gen;
        int dead;
    };
    for (Case c : {Case{unused, 1}, Case{used, 0}, Case{helper, 0}, Case{call, 0}, Case{internal, 0},
                   Case{overwritten, 1}}) {
        int dead = -1;
        MP_reds(c.gen, b, &dead);
        EXPECT_EQ(dead, c.dead) << c.gen->opcode;
    }
}

TEST_F(CopyPropagationTest, DeletingAGenDeletesWhatOnlyFedIt) {
    il::Record* external = il::new_external_reference();
    Var* a = var("a");
    Oud* b = block();
    Gen* call = gen(b, 96, {nullptr, external, nullptr});
    il::Std* c = temp(call, 1);
    Gen* first = gen(b, 9, {nullptr, a, i4(1)});
    il::Std* s1 = temp(first, 2);
    Gen* second = gen(b, 11, {nullptr, s1, c});
    il::Std* s2 = temp(second, 1);
    Gen* kept = gen(b, 8, {var("k"), s1});
    Gen* root = gen(b, 10, {nullptr, s2, a});
    temp(root, 0);
    analyze();
    Gen* resume = MP_delete_gen_tree(root, b, 0);
    EXPECT_EQ(resume, kept);
    EXPECT_FALSE(in_block(b, root));
    EXPECT_FALSE(in_block(b, second));
    EXPECT_TRUE(in_block(b, first));  // still read by the move
    EXPECT_EQ(s1->use_count, 1);
    EXPECT_TRUE(in_block(b, call));  // a call of a procedure stays
    EXPECT_EQ(c->use_count, 0);
}

// The definition of a plain local read by the deleted gen is searched
// across the block's earlier statements: it goes when nothing else reads
// the variable, and stays when a gen in between does. The walk resumes
// before the deleted gen when it ended its statement.
TEST_F(CopyPropagationTest, DeletingAGenReachesDefinitionsInEarlierStatements) {
    for (bool read_between : {false, true}) {
        if (read_between) {
            TearDown();
            unit_ = il::Pud{};
            cud_ = il::Cud{};
            SetUp();
        }
        Var* x = var("x");
        Oud* b = block();
        Gen* def = gen(b, 9, {x, var("a"), i4(1)});
        gen(b, il::op::kSid, {nullptr}, il::type::kNone);
        Gen* reader = read_between ? gen(b, 8, {var("k"), x}) : nullptr;
        Gen* before = gen(b, 8, {var("m"), i4(3)});
        Gen* root = gen(b, 9, {nullptr, x, i4(2)});
        temp(root, 0);
        gen(b, il::op::kSid, {nullptr}, il::type::kNone);
        gen(b, 8, {var("n"), i4(4)});
        analyze();
        EXPECT_EQ(MP_delete_gen_tree(root, b, 0), before) << read_between;
        EXPECT_FALSE(in_block(b, root));
        EXPECT_EQ(in_block(b, def), read_between);
        if (reader) {
            EXPECT_TRUE(in_block(b, reader));
        }
    }
}

TEST_F(CopyPropagationTest, AMoveOfASingleUseTemporaryFoldsIntoItsDefinition) {
    Var* x = var("x");
    Oud* b = block();
    Gen* add = gen(b, 9, {nullptr, var("a"), i4(1)});
    il::Std* s = temp(add, 1);
    Gen* move = gen(b, 8, {x, s});
    EXPECT_EQ(MP_fold_move_into_def(move), 1);
    EXPECT_EQ(add->operand(1), x);
    EXPECT_EQ(opcodes(b), (std::vector<int>{176, 9, 177}));
    // A signed-to-unsigned conversion stays apart from its move.
    Gen* conv = gen(b, 43, {nullptr, var("i"), il::type_descriptor(il::type::kU4)}, il::type::kU4);
    il::Std* u = temp(conv, 1, il::type::kU4);
    Gen* move2 = gen(b, 8, {il::new_std(il::type::kU4), u}, il::type::kU4);
    EXPECT_EQ(MP_fold_move_into_def(move2), 0);
}

TEST_F(CopyPropagationTest, ConversionsBecomeMoves) {
    Oud* b = block();
    Gen* same = gen(b, 43, {nullptr, var("a"), il::type_descriptor(il::type::kI4)});
    temp(same, 1);
    Gen* widening = gen(b, 43, {nullptr, var("a"), il::type_descriptor(il::type::kI8)}, il::type::kI8);
    temp(widening, 1, il::type::kI8);
    MP_conv_same_type_to_move(same);
    MP_conv_same_type_to_move(widening);
    EXPECT_EQ(same->opcode, 8);
    EXPECT_EQ(widening->opcode, 43);
    // An unsigned subscript made from an INTEGER(4) value.
    Gen* to_unsigned = gen(b, 43, {nullptr, var("i"), il::type_descriptor(il::type::kU4)}, il::type::kU4);
    il::Std* index = temp(to_unsigned, 1, il::type::kU4);
    il::Lgs* element =
        il::make_lgs(il::kind::kBxd, il::type::kI4, 0, var("arr"), 0, index, nullptr, nullptr, nullptr, nullptr);
    Gen* load = gen(b, 1, {nullptr, element});
    MP_strip_int_conversion(load, element);
    EXPECT_EQ(to_unsigned->opcode, 8);
}

// The memo answers as MP_gen_def_ref_into does, keeps its answer until it
// is told to forget, and without a live memo nothing is kept.
TEST_F(CopyPropagationTest, GenEffectMemoKeepsEachGensDefAndRefWords) {
    Var* x = var("x");
    Var* y = var("y");
    Var* z = var("z");
    Oud* b = block();
    Gen* add = gen(b, 9, {x, y, i4(1)});
    Gen* move = gen(b, 8, {z, x});
    analyze();
    ScratchCell* saved = scratch_cursor();
    Bvd* want_d = borrow_scratch_bvd();
    Bvd* want_r = borrow_scratch_bvd();
    Bvd* d = borrow_scratch_bvd();
    Bvd* r = borrow_scratch_bvd();
    std::vector<int> words;
    for (int i = 0; i < want_d->words(); ++i) words.push_back(i);
    auto same = [&](Gen* g) {
        clear_bvd(want_d, current().glgbit_length);
        clear_bvd(want_r, current().glgbit_length);
        const bool known = MP_gen_def_ref_into(g, want_d, want_r);
        // Stale marks in the words read must not survive.
        for (int i : words) d->bits()[i] = r->bits()[i] = ~0u;
        if (MP_gen_def_ref_words(g, d, r, words) != known) return false;
        for (int i : words)
            if (d->bits()[i] != want_d->bits()[i] || r->bits()[i] != want_r->bits()[i]) return false;
        return d->flags == want_d->flags && r->flags == want_r->flags;
    };
    EXPECT_TRUE(same(add));
    {
        GenEffectMemo memo;
        EXPECT_TRUE(same(add));
        EXPECT_TRUE(same(move));
        EXPECT_TRUE(same(move));  // from the memo
        move->operand(2) = y;     // the memo still holds the read of x
        EXPECT_FALSE(same(move));
        memo.forget();
        EXPECT_TRUE(same(move));
    }
    move->operand(2) = x;
    EXPECT_TRUE(same(move));  // no memo: asked again
    restore_scratch_cursor(saved);
}

}  // namespace
}  // namespace rzq::opt
