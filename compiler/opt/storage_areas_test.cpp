#include "opt/storage_areas.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/const/symbols.h"
#include "il/constants.h"
#include "il/front_records.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/opt_test_support.h"

namespace rzq::opt {
namespace {

using il::Oud;
using il::Var;
using testing::OptTest;

TEST(ElementOverlap, ByteRanges) {
    struct Row {
        std::int64_t a_offset, a_length;
        bool a_unknown;
        std::int64_t b_offset, b_length;
        int expected;
    };
    const Row rows[] = {
        {0, 8, false, 8, 8, 0},    // REAL(8) neighbours
        {0, 8, false, 4, 4, 2},    // the high word of the first
        {4, 4, false, 0, 8, 1},    // the first seen from its high word
        {0, 8, false, 6, 4, 1},    // across the end
        {0, 8, false, 0, 8, 2},    // the same bytes
        {8, 4, false, 0, 8, 0},    // touching from above
        {0, 8, true, 100, 4, 1},   // unknown extent reaches everything after it
        {100, 8, true, 0, 4, 0},   // but nothing before it
    };
    for (const Row& r : rows) {
        AreaElement a, b;
        a.offset = r.a_offset;
        a.length = r.a_length;
        a.unknown_extent = r.a_unknown;
        b.offset = r.b_offset;
        b.length = r.b_length;
        EXPECT_EQ(MP_element_overlap(a, b), r.expected) << r.a_offset << "+" << r.a_length << " " << r.b_offset;
    }
}

class StorageAreaTest : public OptTest {
protected:
    void SetUp() override {
        OptTest::SetUp();
        info_ = il::UnitInfo{};
        unit_.info = &info_;
    }
    il::CommonBlock* common(const char* name, std::initializer_list<std::pair<Var*, int>> members,
                            il::Pud* unit = nullptr) {
        auto* b = keep(blocks_);
        b->name = il::make_spelling(name);
        il::CommonMember** tail = &b->members;
        for (auto [v, offset] : members) {
            auto* m = keep(members_);
            m->symbol = v;
            m->offset = offset;
            v->flags2 |= scan::kVar2CommonMember;
            *tail = m;
            tail = &m->next;
        }
        il::Pud* u = unit ? unit : &unit_;
        b->next = u->common_blocks;
        u->common_blocks = b;
        return b;
    }
    il::EquivalenceSet* equivalence(std::initializer_list<std::pair<Var*, int>> objects, il::CommonBlock* tie = nullptr) {
        auto* h = keep(sets_);
        h->class_head = h;
        h->common_block = tie;
        il::EquivalenceObject** tail = &h->first;
        for (auto [v, offset] : objects) {
            auto* o = keep(objects_);
            o->variable = v;
            o->offset = offset;
            v->flags2 |= scan::kVar2Equivalenced;
            *tail = o;
            tail = &o->next;
        }
        h->next = info_.equivalence_sets;
        info_.equivalence_sets = h;
        return h;
    }
    static Bvd* alias(const Var* v) {
        CurrentUnit& u = current();
        const int id = v->coordinate_id;
        return u.aliasbvd_tbl && id > 0 && id <= u.bvale_num ? u.aliasbvd_tbl[id] : nullptr;
    }
    static bool in(il::Record* v, const Var* x) { return bv_test(static_cast<Bvd*>(v), x->coordinate_id); }
    il::Cnt* one() { return il::make_il_constant(il::type::kI4, 0, 1); }
    template <class T>
    static T* keep(std::vector<std::unique_ptr<T>>& store) {
        store.push_back(std::make_unique<T>());
        return store.back().get();
    }
    il::UnitInfo info_{};
    std::vector<std::unique_ptr<il::CommonBlock>> blocks_;
    std::vector<std::unique_ptr<il::CommonMember>> members_;
    std::vector<std::unique_ptr<il::EquivalenceSet>> sets_;
    std::vector<std::unique_ptr<il::EquivalenceObject>> objects_;
};

// COMMON REAL(8) members at 0 and 8 do not alias; an INTEGER(4) pair
// EQUIVALENCEd onto the first aliases it (and only it), never exactly.
TEST_F(StorageAreaTest, CommonNeighboursAreApartAndAnEquivalencedWordAliasesOnlyItsPartner) {
    Var* d1 = var("d1", nullptr, il::type::kR8);
    Var* d2 = var("d2", nullptr, il::type::kR8);
    Var* w = var("w");
    il::CommonBlock* b = common("pair", {{d1, 0}, {d2, 8}});
    equivalence({{w, 4}}, b);
    Oud* blk = block();
    gen(blk, 8, {w, one()});
    gen(blk, 8, {d1, d2});
    gen(blk, 8, {d2, d1});
    analyze();
    ASSERT_GT(d1->coordinate_id, 1);
    ASSERT_GT(d2->coordinate_id, 1);
    ASSERT_GT(w->coordinate_id, 1);
    ASSERT_NE(alias(d1), nullptr);
    EXPECT_TRUE(bv_test(alias(d1), w->coordinate_id));
    EXPECT_FALSE(bv_test(alias(d1), d2->coordinate_id));
    EXPECT_FALSE(alias(d1)->flags & bvd_flag::kExact);
    ASSERT_NE(alias(w), nullptr);
    EXPECT_TRUE(bv_test(alias(w), d1->coordinate_id));
    EXPECT_FALSE(bv_test(alias(w), d2->coordinate_id));
    EXPECT_EQ(alias(d2), nullptr);
    // The store to the word defines its partner.
    EXPECT_TRUE(in(blk->def, d1));
    ASSERT_EQ(storage_areas().size(), 1u);
    EXPECT_TRUE(storage_areas()[0].flags & area_flag::kGlobal);
    EXPECT_EQ(storage_areas()[0].elements.size(), 3u);
}

// A COMMON block named in two units is one area, flagged as met again; an
// EQUIVALENCE class outside COMMON is an area of its unit.
TEST_F(StorageAreaTest, OneAreaPerCommonNameAndOnePerEquivalenceClass) {
    il::Pud other{};
    other.kind = il::kind::kPud;
    other.unit_kind = 5;
    unit_.link = &other;
    Var* x = var("x");
    Var* y = var("y", &other);
    common("blk", {{x, 0}});
    common("BLK2", {{y, 0}}, &other);
    common("blk", {{y, 0}}, &other);
    Var* r = var("r", nullptr, il::type::kR4);
    Var* i = var("i");
    equivalence({{r, 0}, {i, 0}});
    MP_build_storage_areas();
    int blk = 0, blk2 = 0, equivalences = 0;
    for (const StorageArea& a : storage_areas()) {
        char name[32] = "";
        if (a.common_name) il::copy_spelling_text(name, a.common_name);
        if (a.flags & area_flag::kEquivalence) {
            ++equivalences;
            EXPECT_EQ(a.unit, &unit_);
            EXPECT_EQ(a.elements.size(), 2u);
        } else if (std::string(name) == "blk") {
            ++blk;
            EXPECT_TRUE(a.flags & area_flag::kSeenAgain);
            EXPECT_EQ(a.elements.size(), 2u);
        } else {
            ++blk2;
            EXPECT_FALSE(a.flags & area_flag::kSeenAgain);
        }
    }
    unit_.link = nullptr;
    EXPECT_EQ(blk, 1);
    EXPECT_EQ(blk2, 1);
    EXPECT_EQ(equivalences, 1);
    EXPECT_TRUE(MP_area_member_trackable(r));
    EXPECT_FALSE(MP_area_member_trackable(var("loose")));
}

// Partners of different types: a store to one defines the other, and a
// loop-free read of the other after it is not a copy of the stored value.
TEST_F(StorageAreaTest, EquivalencePartnersDefineEachOther) {
    Var* r = var("r", nullptr, il::type::kR4);
    Var* i = var("i");
    Var* t = var("t");
    equivalence({{r, 0}, {i, 0}});
    Oud* b1 = block();
    gen(b1, 8, {i, one()});
    gen(b1, 8, {t, r});
    analyze();
    ASSERT_GT(r->coordinate_id, 1);
    ASSERT_GT(i->coordinate_id, 1);
    EXPECT_TRUE(in(b1->def, r));
    EXPECT_TRUE(bv_test(alias(r), i->coordinate_id));
}

// A member the unit never names leaves its partners tracked; a volatile one
// leaves them all untracked.
TEST_F(StorageAreaTest, AnUnnamedMemberKeepsItsPartnersTrackedAVolatileOneDoesNot) {
    Var* x = var("x");
    Var* y = var("y");
    Var* unnamed = var("unnamed");
    common("blk", {{x, 0}, {y, 4}, {unnamed, 8}});
    Var* p = var("p");
    Var* q = var("q");
    q->flags |= il::var_flag::kVolatile;
    common("vol", {{p, 0}, {q, 4}});
    Oud* b = block();
    gen(b, 8, {x, y});
    gen(b, 8, {p, q});
    analyze();
    EXPECT_GT(x->coordinate_id, 1);
    EXPECT_GT(y->coordinate_id, 1);
    EXPECT_EQ(unnamed->coordinate_id, -1);
    EXPECT_EQ(p->coordinate_id, -1);
    EXPECT_EQ(q->coordinate_id, -1);
}

// An element of unknown extent leaves every member of its unit's area untracked.
TEST_F(StorageAreaTest, AnUnknownExtentLeavesTheUnitsMembersUntracked) {
    // A CHARACTER variable whose length is a variable's value.
    Var* c = var("c", nullptr, il::type::kChar);
    auto* t = il::new_perm_record<il::Ted>(il::kind::kTed);
    *t = *c->descriptor;
    t->size = var("n");
    t->size_bytes = 0;
    c->descriptor = t;
    Var* k = var("k");
    equivalence({{c, 0}, {k, 0}});
    Oud* b = block();
    gen(b, 8, {k, one()});
    analyze();
    EXPECT_FALSE(MP_area_member_trackable(c));
    EXPECT_FALSE(MP_area_member_trackable(k));
    EXPECT_EQ(k->coordinate_id, -1);
}

}  // namespace
}  // namespace rzq::opt
