#include "il/walkers.h"

#include <gtest/gtest.h>

#include <vector>

#include "il/il_test_support.h"
#include "il/operand_rebuild.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class IlWalkers : public BackendRunTest {
protected:
    // host (with inner procedures a and b), then other.
    void SetUp() override {
        BackendRunTest::SetUp();
        host_.link = &other_;
        host_.first_child = &a_;
        a_.parent = &host_;
        a_.link = &b_;
        b_.parent = &host_;
        cud_.first_unit = &host_;
    }
    std::vector<Pud*> walk(int mode) {
        std::vector<Pud*> seen;
        for (Pud* p = next_pud(mode, nullptr); p; p = next_pud(mode, p)) seen.push_back(p);
        return seen;
    }
    Pud host_{}, a_{}, b_{}, other_{};
};

TEST_F(IlWalkers, UnitWalksInBothOrders) {
    EXPECT_EQ(walk(1), (std::vector<Pud*>{&a_, &b_, &host_, &other_}));
    EXPECT_EQ(walk(0), (std::vector<Pud*>{&host_, &a_, &b_, &other_}));
    cud_.first_unit = nullptr;
    EXPECT_EQ(next_pud(1, nullptr), nullptr);
}

TEST_F(IlWalkers, RegionTreeWalks) {
    Scr* root = new_scr();
    EXPECT_EQ(root->kind, kind::kScr);
    EXPECT_EQ(next_scr_node(1, root), root);
    Scr* c1 = new_scr();
    Scr* c2 = new_scr();
    Scr* g = new_scr();
    root->first_child = c1;
    c1->parent = root;
    c1->link = c2;
    c2->parent = root;
    c1->first_child = g;
    g->parent = c1;
    std::vector<Scr*> post;
    for (Scr* s = next_scr_node(1, root);; s = next_scr_node(1, s)) {
        post.push_back(s);
        if (s == root) break;
    }
    EXPECT_EQ(post, (std::vector<Scr*>{g, c1, c2, root}));
    std::vector<Scr*> pre;
    for (Scr* s = root; s; s = next_scr_node(0, s)) pre.push_back(s);
    EXPECT_EQ(pre, (std::vector<Scr*>{root, c1, g, c2}));
}

std::vector<Record*> visited;
Record* record_leaf(Record* leaf, void*) {
    visited.push_back(leaf);
    return leaf;
}
Record* replace_std(Record* leaf, void* context) {
    return leaf->kind == kind::kStd ? static_cast<Record*>(context) : leaf;
}

TEST_F(IlWalkers, OperandWalkVisitsEveryOperandOfAReference) {
    Var* v = new_var(type_descriptor(type::kI4), "x");
    Std* first = new_std(type::kI4);
    Std* second = new_std(type::kI4);
    Std* third = new_std(type::kI4);
    Std* fourth = new_std(type::kI4);
    Lgs* r = make_lgs(kind::kBxd, type::kI4, 0, v, 0, first, second, fourth, third, nullptr);
    Record* slot = r;
    visited.clear();
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    // No fourth operand without its flag; the third slot is walked as well.
    EXPECT_EQ(visited, (std::vector<Record*>{v, second, first, third, r}));
    r->flags = lgs_flag::kFourthOperand;
    visited.clear();
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    EXPECT_EQ(visited, (std::vector<Record*>{v, second, first, fourth, third, r}));

    Std* renamed = new_std(type::kI4);
    rzqy_cat_walk(&slot, renamed, replace_std);
    EXPECT_EQ(r->first, renamed);
    EXPECT_EQ(r->second, renamed);
    EXPECT_EQ(r->third, renamed);
    EXPECT_EQ(r->fourth.operand, renamed);
    EXPECT_EQ(slot, r);
}

TEST_F(IlWalkers, OperandWalkSkipsSharedRecordsAndRejectsUnknownKinds) {
    Record* ted = type_descriptor(type::kI4);
    Record* slot = ted;
    visited.clear();
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    EXPECT_TRUE(visited.empty());
    // A qualifier chain (the part of a COMPLEX value a reference reaches).
    Record* qualifier = new_perm_record<Record>(kind::kQlf, 2 * sizeof(Record*));
    slot = qualifier;
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    EXPECT_TRUE(visited.empty());
    EXPECT_EQ(slot, qualifier);
    Record* odd = new_perm_record<Record>(kind::kIod);
    slot = odd;
    EXPECT_DEATH(rzqy_cat_walk(&slot, nullptr, record_leaf),
                 "rzqy_cat\\(329\\):not support BO\\(0x22=iod\\)");
}

Esd* esd(int arguments) {
    Esd* e = new_perm_record<Esd>(kind::kEsd, sizeof(EsdEntry) * arguments);
    e->argument_count = static_cast<std::uint16_t>(arguments);
    return e;
}

TEST_F(IlWalkers, EsdChainsRebuildOutsideTheCodePhases) {
    Esd* head = esd(2);
    Esd* tail = esd(1);
    head->link = tail;
    head->flags = 0x08;
    Var* v = new_var(type_descriptor(type::kI4), "x");
    Std* s = new_std(type::kI4);
    head->entries()[0] = {3, {1, 2}, 0xff, s};
    head->entries()[1] = {1, {0, 0}, 0, v};
    tail->entries()[0] = {1, {0, 0}, 0, v};
    backend_env().module_id = 0x84;
    EXPECT_EQ(rzqy_cat_rebuild(head, &unit_, nullptr), head);
    backend_env().module_id = 0x42;
    unit_.nesting_level = 3;
    auto* c = static_cast<Esd*>(rzqy_cat_rebuild(head, &unit_, nullptr));
    ASSERT_NE(c, head);
    EXPECT_EQ(c->nesting_level, 3);
    EXPECT_EQ(c->entries()[0].operand, s);
    EXPECT_EQ(c->entries()[0].flags, 0x05);
    EXPECT_EQ(c->entries()[0].bytes[1], 2);
    EXPECT_EQ(c->entries()[1].operand, v);
    ASSERT_NE(c->link, nullptr);
    EXPECT_NE(c->link, tail);
    EXPECT_EQ(static_cast<Esd*>(c->link)->argument_count, 1);
    EXPECT_EQ(c->link->link, nullptr);

    visited.clear();
    Record* slot = head;
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    EXPECT_EQ(visited, (std::vector<Record*>{head, v, tail, v}));
}

TEST_F(IlWalkers, OperandWalkReachesEveryArgumentOfADummyList) {
    Var* a = new_var(type_descriptor(type::kI4), "a");
    Var* b = new_var(type_descriptor(type::kR8), "b");
    Add* list = new_perm_record<Add>(kind::kAdd);
    Ade* first = new_perm_record<Ade>(kind::kAde);
    Ade* second = new_perm_record<Ade>(kind::kAde);
    Ade* empty = new_perm_record<Ade>(kind::kAde);
    first->operand = a;
    second->operand = b;
    list->items = first;
    first->link = second;
    second->link = empty;
    Record* slot = list;
    visited.clear();
    rzqy_cat_walk(&slot, nullptr, record_leaf);
    EXPECT_EQ(visited, (std::vector<Record*>{a, b}));
    Var* renamed = new_var(type_descriptor(type::kI4), "c");
    rzqy_cat_walk(&slot, renamed, [](Record* leaf, void* context) {
        return leaf->kind == kind::kVar && leaf->type == type::kR8 ? static_cast<Record*>(context) : leaf;
    });
    EXPECT_EQ(first->operand, a);
    EXPECT_EQ(second->operand, renamed);
    EXPECT_EQ(empty->operand, nullptr);
    EXPECT_EQ(slot, list);
}

int g_address_mode = 0;
MpaUnitOptions options_with_address_mode(const Pud*) {
    MpaUnitOptions o;
    o.address_mode = g_address_mode;
    return o;
}

TEST_F(IlWalkers, AddressModeTypeTableOrNaturalAlignment) {
    backend_env().option_reader = options_with_address_mode;
    Var* aligned = new_var(type_descriptor(type::kR16), "q");
    aligned->type = type::kR16;
    aligned->alignment = 8;
    Var* packed = new_var(type_descriptor(type::kR16), "p");
    packed->type = type::kR16;
    packed->alignment = 4;
    Lgs* reference = make_lgs(kind::kBxd, type::kI8, 0, packed, 0, nullptr, nullptr, nullptr, nullptr, nullptr);
    reference->alignment = 4;
    Record* cnt = make_il_constant(type::kI4, 0, 1);
    const struct {
        int mode, index;
        Record* operand;
        bool ok;
    } cases[] = {
        {0, type::kI4, nullptr, true},       // one access: the operand is not read
        {0, type::kR8, packed, true},
        {0, type::kR10, nullptr, true},
        {0, type::kI8, nullptr, false},      // two accesses under 32-bit addressing
        {1, type::kI8, nullptr, true},
        {1, type::kP8, nullptr, true},
        {0, type::kR16, aligned, true},      // its type's alignment
        {0, type::kR16, packed, false},
        {1, type::kC16, packed, false},
        {0, type::kI8, reference, false},    // i8 wants 8, the reference has 4
        {0, type::kC8, cnt, false},          // a constant has no alignment of its own
        {0, -1, aligned, true},              // outside the table: the alignment decides
        {0, type::kCount, packed, false},
    };
    for (const auto& c : cases) {
        g_address_mode = c.mode;
        EXPECT_EQ(address_mode_type_ok(&unit_, c.index, c.operand), c.ok) << c.mode << " " << c.index;
    }
    reference->alignment = 8;
    EXPECT_TRUE(address_mode_type_ok(&unit_, type::kI8, reference));
    // Without an option reader the unit reads as 32-bit addressing.
    backend_env().option_reader = nullptr;
    EXPECT_FALSE(address_mode_type_ok(&unit_, type::kU8, nullptr));
}

}  // namespace
}  // namespace rzq::il
