#include "opt/unit_state.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "il/constants.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using testing::OptTest;

class UnitStateTest : public OptTest {};

TEST_F(UnitStateTest, SaveAndRestoreMirrorTheCurrentValues) {
    il::Pud other{};
    MpUnitState* a = new_unit_state(&unit_);
    MpUnitState* b = new_unit_state(&other);
    a->glgbit_length = 8;
    a->bvgne_nm = 12;
    b->glgbit_length = 32;
    EXPECT_EQ(MP_restore_unit_state(&unit_), a);
    EXPECT_EQ(current().bvgne_num, 12);
    current().bvgne_num = 13;
    EXPECT_EQ(MP_save_unit_state(&unit_), a);
    EXPECT_EQ(a->bvgne_nm, 13);
    // Scratch vectors made now fit the largest unit.
    EXPECT_EQ(current().glgbit_length, 32);
    EXPECT_EQ(current().owner, nullptr);

    mpa_switches().per_unit_state = 0;
    current().bvgne_num = 99;
    EXPECT_EQ(MP_restore_unit_state(&unit_), nullptr);
    EXPECT_EQ(current().bvgne_num, 99);
    EXPECT_EQ(MP_save_unit_state(&unit_), nullptr);
    EXPECT_EQ(a->bvgne_nm, 13);
}

TEST_F(UnitStateTest, TheLongestLengthFollowsEverySave) {
    il::Pud second{}, third{};
    MpUnitState* a = new_unit_state(&unit_);
    MpUnitState* b = new_unit_state(&second);
    MpUnitState* c = new_unit_state(&third);
    a->glgbit_length = 8;
    b->glgbit_length = 32;
    c->glgbit_length = 16;
    // (saved units, the length the current unit had, the longest after)
    struct Row {
        MpUnitState* state;
        il::Pud* unit;
        int length, longest;
    };
    const Row rows[] = {{b, &second, 32, 32}, {b, &second, 4, 16},  {a, &unit_, 40, 40},
                        {c, &third, 40, 40},  {a, &unit_, 2, 40},   {c, &third, 12, 12},
                        {b, &second, 12, 12}, {b, &second, 1, 12}};
    for (const Row& r : rows) {
        MP_restore_unit_state(r.unit);
        current().glgbit_length = r.length;
        EXPECT_EQ(MP_save_unit_state(r.unit), r.state);
        EXPECT_EQ(r.state->glgbit_length, r.length);
        EXPECT_EQ(current().glgbit_length, r.longest);
    }
    // A length written outside a save counts once told.
    a->glgbit_length = 64;
    unit_state_lengths_changed();
    MP_restore_unit_state(&third);
    EXPECT_EQ(MP_save_unit_state(&third), c);
    EXPECT_EQ(current().glgbit_length, 64);
}

TEST_F(UnitStateTest, AnIdAboveTheRangeHasNoAliasVector) {
    MpUnitState* s = new_unit_state(&unit_);
    Bvd* alias = new_bvd(4);
    s->aliasbvd_tbl = static_cast<Bvd**>(il::alloc_perm(sizeof(Bvd*) * 8));
    for (int i = 0; i < 8; ++i) s->aliasbvd_tbl[i] = alias;
    s->alias_st = 2;
    s->alias_en = 5;
    MP_restore_unit_state(&unit_);
    il::Var* x = var("x");
    x->coordinate_id = 5;
    EXPECT_EQ(MP_cid_entry(&unit_, x), alias);
    x->coordinate_id = 6;
    EXPECT_EQ(MP_cid_entry(&unit_, x), nullptr);
    current().aliasbvd_tbl = nullptr;
    EXPECT_DEATH(MP_cid_entry(&unit_, x), "Invalid current pud");
}

TEST_F(UnitStateTest, InsertPointIsBeforeTrailingControl) {
    il::Oud* target = block();
    il::Oud* b = block();
    il::Var* x = var("x");
    il::Gen* move = gen(b, 8, {x, x});
    gen(b, 165, {target, x, x});  // bne
    gen(b, 152, {target});        // goto
    EXPECT_EQ(MP_oud_insert_point(b), move);
    il::Oud* plain = block();
    il::Gen* last = gen(plain, 8, {x, x});
    EXPECT_EQ(MP_oud_insert_point(plain), last);
    il::Oud* empty = block();
    EXPECT_EQ(MP_oud_insert_point(empty), empty->begin_marker());
    // A statement marker after the branch (IF (..) EXIT): still before the branch.
    il::Oud* exit = block();
    gen(exit, 164, {target, x, x});  // bgt
    gen(exit, 176);
    EXPECT_EQ(MP_oud_insert_point(exit), exit->begin_marker());
    il::Oud* body = block();
    gen(body, 9, {x, x, x});
    il::Gen* mark = gen(body, 176);
    gen(body, 164, {target, x, x});
    gen(body, 176);
    EXPECT_EQ(MP_oud_insert_point(body), mark);
}

TEST_F(UnitStateTest, RealGenWalksSkipMarkers) {
    il::Oud* b = block();
    il::Var* x = var("x");
    il::Gen* first = gen(b, 8, {x, x});
    gen(b, 181);
    il::Gen* second = gen(b, 9, {x, x, x});
    EXPECT_EQ(MP_oud_first_real_gen(b), first);
    EXPECT_EQ(MP_oud_last_real_gen(b), second);
    EXPECT_EQ(MP_gen_next_real(first), second);
    EXPECT_EQ(MP_gen_prev_real(second), first);
    EXPECT_EQ(MP_gen_prev_real(first), nullptr);
}

TEST_F(UnitStateTest, MessageTextsAreCutAt255Characters) {
    std::string longer(300, 'a');
    MP_record_message_text(nullptr, "first");
    MP_record_message_text(nullptr, longer.c_str());
    MessageText* m = message_texts();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(std::strlen(m->text), 255u);
    EXPECT_STREQ(m->next->text, "first");
    MP_clear_message_texts();
    EXPECT_EQ(message_texts(), nullptr);
}

TEST_F(UnitStateTest, BusyOnEntryLeavesDbrAlone) {
    current().glgbit_length = 4;
    il::Oud* b = block();
    b->ref = new_bvd(4);
    b->box = new_bvd(4);
    b->dbr = new_bvd(4);
    static_cast<Bvd*>(b->ref)->bits()[0] = 0xf0;
    static_cast<Bvd*>(b->box)->bits()[0] = 0x0f;
    static_cast<Bvd*>(b->dbr)->bits()[0] = 0x3c;
    Bvd* out = new_bvd(4);
    MP_oud_busy_on_entry(b, out);
    EXPECT_EQ(out->bits()[0], 0xc3u);
    EXPECT_EQ(static_cast<Bvd*>(b->dbr)->bits()[0], 0x3cu);
}

TEST_F(UnitStateTest, EightByteConstantsHaveNoWordValue) {
    EXPECT_EQ(MP_int_constant_value(il::make_il_constant(il::type::kI4, 0, 42)), 42u);
    EXPECT_DEATH(MP_int_constant_value(il::make_il_constant(il::type::kI8, 0, 42)), "0xf1\\(4\\)");
}

}  // namespace
}  // namespace rzq::opt
