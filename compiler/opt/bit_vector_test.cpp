#include "opt/bit_vector.h"

#include <gtest/gtest.h>

#include <vector>

#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using testing::OptTest;

class BitVectorTest : public OptTest {};

TEST_F(BitVectorTest, IdsCountFromTheMostSignificantBit) {
    Bvd* v = new_bvd(4);
    EXPECT_EQ(v->kind, kind::kBvd);
    EXPECT_EQ(v->length, 4);
    bv_set(v, 31);
    EXPECT_EQ(v->bits()[0], 0x1u);
    bv_set(v, 0);
    EXPECT_EQ(v->bits()[0], 0x80000001u);
    bv_set(v, 32);  // outside the vector: nothing
    EXPECT_EQ(v->bits()[0], 0x80000001u);
    EXPECT_TRUE(bv_test(v, 31));
    EXPECT_FALSE(bv_test(v, 32));
    bv_mark(v, -1);
    EXPECT_EQ(v->flags, bvd_flag::kUntracked);
}

// A dropped slot is empty as before; a new vector of the dropped one's
// length takes its storage and reads as a vector never used.
TEST_F(BitVectorTest, ADroppedVectorIsEmptiedAndItsStorageServesTheNextOfItsLength) {
    il::Record* slot = nullptr;
    Bvd* v = ensure_bvd(slot, 8);
    bv_set(v, 3);
    v->flags = bvd_flag::kExact;
    drop_bvd(slot);
    EXPECT_EQ(slot, nullptr);
    il::Record* other = v;
    drop_bvd(other);  // given back once only
    EXPECT_EQ(other, nullptr);
    Bvd* w = new_bvd(8);
    EXPECT_EQ(w, v);
    EXPECT_EQ(w->kind, kind::kBvd);
    EXPECT_EQ(w->length, 8);
    EXPECT_EQ(w->flags, 0);
    EXPECT_EQ(w->link, nullptr);
    EXPECT_TRUE(bv_empty(w));
    EXPECT_NE(new_bvd(8), v);  // the one given back is taken
    Bvd* shorter = new_bvd(4);
    il::Record* grown = shorter;
    Bvd* longer = ensure_bvd(grown, 8);  // a longer vector replaces it
    EXPECT_NE(longer, shorter);
    EXPECT_EQ(new_bvd(4), shorter);
    il::Record* foreign = nullptr;
    drop_bvd(foreign);  // an empty slot stays empty
    EXPECT_EQ(foreign, nullptr);
}

TEST_F(BitVectorTest, OnlyOrLikeOperationsCarryUntracked) {
    Bvd* a = new_bvd(8);
    Bvd* b = new_bvd(4);
    a->bits()[0] = 0xf0;
    a->bits()[1] = 0x1;
    b->bits()[0] = 0x3c;
    b->flags = bvd_flag::kUntracked;
    MP_bv_and(a, b);
    EXPECT_EQ(a->bits()[0], 0x30u);
    EXPECT_EQ(a->bits()[1], 0x1u);  // beyond the shorter vector: unchanged
    EXPECT_EQ(a->flags, 0);
    MP_bv_or(a, b);
    EXPECT_EQ(a->bits()[0], 0x3cu);
    EXPECT_EQ(a->flags, bvd_flag::kUntracked);
    Bvd* c = new_bvd(4);
    c->flags = bvd_flag::kExact;
    MP_bv_or3(c, a, b);
    EXPECT_EQ(c->flags, bvd_flag::kExact | bvd_flag::kUntracked);
    MP_bv_not(c);
    EXPECT_EQ(c->bits()[0], ~0x3cu);
    EXPECT_EQ(c->flags, bvd_flag::kExact | bvd_flag::kUntracked);
}

// The union tells whether it set a bit the vector lacked; only the words
// both vectors have take part.
TEST_F(BitVectorTest, AUnionTellsWhetherItGrewTheVector) {
    const struct {
        std::uint32_t dst0, dst1, src0;
        bool grew;
        std::uint32_t after0;
    } cases[] = {
        {0x0, 0x0, 0x0, false, 0x0},
        {0xf0, 0x0, 0x30, false, 0xf0},         // a subset
        {0xf0, 0x0, 0x0f, true, 0xff},
        {0x80000000u, 0x1, 0x80000001u, true, 0x80000001u},
    };
    for (const auto& c : cases) {
        Bvd* d = new_bvd(8);
        Bvd* src = new_bvd(4);
        d->bits()[0] = c.dst0;
        d->bits()[1] = c.dst1;
        src->bits()[0] = c.src0;
        EXPECT_EQ(MP_bv_or_changed(d, src), c.grew) << c.src0;
        EXPECT_EQ(d->bits()[0], c.after0);
        EXPECT_EQ(d->bits()[1], c.dst1);
    }
    Bvd* d = new_bvd(4);
    Bvd* src = new_bvd(4);
    src->flags = bvd_flag::kUntracked;
    EXPECT_FALSE(MP_bv_or_changed(d, src));  // the flag is carried, no bit grew
    EXPECT_EQ(d->flags, bvd_flag::kUntracked);
}

TEST_F(BitVectorTest, EveryIdSetIsVisitedInIncreasingOrder) {
    Bvd* v = new_bvd(12);
    for (int id : {95, 0, 31, 32, 33, 64}) bv_set(v, id);
    std::vector<int> seen;
    bv_for_each(v, [&](int id) { seen.push_back(id); });
    EXPECT_EQ(seen, (std::vector<int>{0, 31, 32, 33, 64, 95}));
    seen.clear();
    bv_for_each(new_bvd(12), [&](int id) { seen.push_back(id); });
    EXPECT_TRUE(seen.empty());
}

TEST_F(BitVectorTest, NewIdsComeAfterTheLastUntilTheLimit) {
    MpUnitState* s = new_unit_state(&unit_);
    s->unit_memory_bvd = new_bvd(8);
    MP_restore_unit_state(&unit_);
    CurrentUnit& u = current();
    u.glgbit_length = 8;
    u.bvgns_num = u.bvgne_num = 10;
    u.bvmxn_num = 11;
    mpa_switches().mpa_optimizing = 1;
    EXPECT_EQ(MP_new_cid(), 11);
    EXPECT_TRUE(bv_test(s->unit_memory_bvd, 11));
    EXPECT_FALSE(u.cid_overflow);
    EXPECT_EQ(MP_new_cid(), 0);
    EXPECT_EQ(u.bvgne_num, 11);
    EXPECT_TRUE(u.cid_overflow);
    EXPECT_TRUE(bv_test(s->unit_memory_bvd, 0));
    MP_save_unit_state(&unit_);
    EXPECT_EQ(s->cid_overflow, 1);
}

TEST_F(BitVectorTest, PrgsGetIdsOrBecomeVariables) {
    new_unit_state(&unit_);
    MP_restore_unit_state(&unit_);
    current().bvgns_num = current().bvgne_num = 4;
    current().bvmxn_num = 20;
    il::Record* p = MP_new_prg(il::type::kI4);
    ASSERT_EQ(p->kind, il::kind::kPrg);
    EXPECT_EQ(coordinate_id_of(p), 5);
    EXPECT_EQ(unit_.prgs, p);
    mpa_switches().no_prg = 1;
    il::Record* v = MP_new_prg(il::type::kR8);
    ASSERT_EQ(v->kind, il::kind::kVar);
    EXPECT_EQ(coordinate_id_of(v), 6);
    EXPECT_EQ(unit_.variables, v);
}

TEST_F(BitVectorTest, ClearingChosenWordsResetsTheFlagsAndOnlyThoseWords) {
    Bvd* v = new_bvd(12);
    for (int id : {1, 40, 70}) bv_set(v, id);
    bv_mark(v, -1);
    clear_bvd_words(v, 12, {1, 7});
    EXPECT_EQ(v->flags, 0);
    EXPECT_EQ(v->length, 12);
    EXPECT_TRUE(bv_test(v, 1));
    EXPECT_FALSE(bv_test(v, 40));
    EXPECT_TRUE(bv_test(v, 70));
}

TEST_F(BitVectorTest, ScratchVectorsAreAStack) {
    current().glgbit_length = 8;
    ScratchCell* saved = scratch_cursor();
    Bvd* a = borrow_scratch_bvd();
    Bvd* b = borrow_scratch_bvd();
    EXPECT_NE(a, b);
    EXPECT_EQ(a->length, 8);
    restore_scratch_cursor(saved);
    EXPECT_EQ(borrow_scratch_bvd(), a);  // reused
}

TEST_F(BitVectorTest, LivePrgsSkipIdZero) {
    new_unit_state(&unit_);
    MP_restore_unit_state(&unit_);
    current().glgbit_length = 4;
    il::Oud* b = block();
    b->ref = new_bvd(4);
    il::Prg* p0 = il::new_prg(il::type::kI4, &unit_);
    il::Prg* p1 = il::new_prg(il::type::kI4, &unit_);
    il::Prg* p2 = il::new_prg(il::type::kR8, &unit_);
    p0->coordinate_id = 0;
    p1->coordinate_id = 3;
    p2->coordinate_id = 4;
    for (int id : {0, 3, 4}) bv_set(static_cast<Bvd*>(b->ref), id);
    EXPECT_EQ(MP_count_live_prgs(&unit_, b, 0), 1);
    EXPECT_EQ(MP_count_live_prgs(&unit_, b, 1), 1);
    EXPECT_DEATH(MP_count_live_prgs(&unit_, b, 2), "0x42\\(0\\)");
}

}  // namespace
}  // namespace rzq::opt
