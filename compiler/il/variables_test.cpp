#include "il/variables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "il/il_test_support.h"
#include "il/type_descriptors.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class IlVariables : public BackendRunTest {};

TEST_F(IlVariables, NewVarNamesOrNumbersTheVariable) {
    Ted* r8 = type_descriptor(type::kR8);
    std::uint32_t counter = backend_env().variable_counter;
    Var* numbered = new_var(r8, nullptr);
    EXPECT_EQ(numbered->kind, kind::kVar);
    EXPECT_EQ(numbered->type, type::kR8);
    EXPECT_EQ(numbered->alignment, 8);
    EXPECT_EQ(numbered->storage_class, storage_class::kAuto);
    EXPECT_EQ(numbered->flag_byte, kVarByteFlagMade);
    EXPECT_TRUE(numbered->flags & var_flag::kNumbered);
    EXPECT_EQ(numbered->name.number, counter + 1);
    EXPECT_EQ(numbered->descriptor, r8);
    EXPECT_EQ(numbered->link, nullptr);
    Var* named = new_var(r8, "alpha");
    EXPECT_EQ(backend_env().variable_counter, counter + 1);
    EXPECT_FALSE(named->flags & var_flag::kNumbered);
    EXPECT_EQ(named->name.spelling->length, 5);
    EXPECT_STREQ(named->name.spelling->text(), "alpha");
}

TEST_F(IlVariables, UnitListsTakeTheNewestFirst) {
    unit_.nesting_level = 2;
    Var* a = add_pud_var(&unit_, type_descriptor(type::kI4), "a");
    Var* b = add_pud_var(&unit_, type_descriptor(type::kI4), nullptr);
    EXPECT_EQ(unit_.variables, b);
    EXPECT_EQ(b->link, a);
    EXPECT_EQ(a->nesting_level, 2);
    Prg* p = new_prg(type::kI4, &unit_);
    EXPECT_EQ(unit_.prgs, p);
    Aad* aad = new_aad(&unit_);
    EXPECT_EQ(aad->field, 4);
    EXPECT_EQ(unit_.aads, aad);
    Vtd* vtd = new_vtd(9, &unit_);
    EXPECT_EQ(vtd->type, 9);
    EXPECT_EQ(unit_.vtds, vtd);
}

TEST_F(IlVariables, BaseVariablesAreMadeOnce) {
    set_address_size(3);
    init_type_descriptors();
    unit_.nesting_level = 1;
    Var* fp = pud_fp_var(&unit_);
    EXPECT_EQ(pud_fp_var(&unit_), fp);
    Var* sp = pud_sp_var(&unit_);
    EXPECT_EQ(fp->area_kind, area_kind::kFp);
    EXPECT_EQ(sp->area_kind, area_kind::kSp);
    EXPECT_EQ(fp->type, type::kP4);
    EXPECT_EQ(fp->coordinate_id, -1);
    EXPECT_EQ(fp->flags, var_flag::kBase1 | var_flag::kBase2 | var_flag::kNumbered | var_flag::kP);
    EXPECT_EQ(fp->nesting_level, 1);
    // Code output takes both as registers (ebp, esp).
    EXPECT_TRUE(fp->flag_byte & kVarByteFlagRegister);
    EXPECT_TRUE(sp->flag_byte & kVarByteFlagRegister);
    int on_list = 0;
    for (Record* r = unit_.variables; r; r = r->link) on_list += r == fp;
    EXPECT_EQ(on_list, 1);
    EXPECT_EQ(unit_.variables, sp);
    EXPECT_STREQ(area_kind_name(fp->area_kind), "fp");
    EXPECT_STREQ(area_kind_name(33), "GOT_base");
    EXPECT_EQ(area_kind_name(25), nullptr);
}

TEST_F(IlVariables, StorageGroups) {
    const int expected[] = {0, 0, 0, 1, 1, 2, 0, 0, 2};
    for (int c = 0; c <= 8; ++c) {
        Var v{};
        v.storage_class = static_cast<std::uint8_t>(c);
        EXPECT_EQ(var_storage_group(&v), expected[c]) << c;
        EXPECT_EQ(is_auto_var(&v), c == 5);
    }
    EXPECT_STREQ(storage_class_name(8), "fort_local");
}

TEST_F(IlVariables, CopiesAreWholeAndPushed) {
    Var* v = new_var(type_descriptor(type::kI2), "x");
    v->coordinate_id = 7;
    Var* c = copy_var(v, &unit_);
    EXPECT_NE(c, v);
    EXPECT_EQ(c->coordinate_id, 7);
    EXPECT_EQ(c->name.spelling, v->name.spelling);
    EXPECT_EQ(unit_.variables, c);
    EXPECT_EQ(copy_var(v, nullptr)->link, nullptr);
    Prg* p = new_prg(type::kR4, &unit_);
    p->flags = prg_flag::kNamed | prg_flag::kR;
    Prg* q = copy_prg(p, &unit_);
    EXPECT_EQ(q->flags, prg_flag::kR);
    EXPECT_EQ(unit_.prgs, q);
}

TEST_F(IlVariables, SpellingsAndTwins) {
    Spl* lower = make_spelling("abc");
    Spl* twin = make_spelling("ABC");
    char buffer[16];
    EXPECT_STREQ(copy_spelling_text(buffer, lower), "abc");
    lower->link = twin;
    EXPECT_STREQ(copy_spelling_text(buffer, lower), "ABC");
    EXPECT_EQ(make_spelling("")->length, 0);
}

TEST_F(IlVariables, CopyMapsAndMappedValues) {
    CopyMap map;
    Std* old_value = new_std(type::kR8);
    Std* fresh = map_std(old_value, &map);
    EXPECT_NE(fresh, old_value);
    EXPECT_EQ(fresh->type, type::kR8);
    EXPECT_EQ(find_mapped_std(&map, old_value), fresh);
    Std* re = new_std(type::kR4);
    Std* im = new_std(type::kR4);
    Ctd* pair = new_ctd(type::kC8, re, im);
    Ctd* mapped = map_ctd(pair, &map);
    EXPECT_EQ(mapped->type, type::kC8);
    EXPECT_EQ(find_mapped_std(&map, re), mapped->first);
    EXPECT_EQ(find_mapped_std(&map, im), mapped->second);
    EXPECT_EQ(find_mapped(&map, pair), mapped);
    EXPECT_DEATH(find_mapped_std(&map, new_std(type::kI4)),
                 "FFE\n: failed for compiler internal error: 0xf1\\(100\\) in unknown");
}

TEST_F(IlVariables, HelperRoutineRecords) {
    Ind* a = find_or_add_ind(0);
    EXPECT_NE(find_or_add_ind(0), a);  // key 0 always makes a new record
    Ind* k = find_or_add_ind(77);
    EXPECT_EQ(find_or_add_ind(77), k);
    EXPECT_EQ(k->kind, kind::kInd);
    Lbd* l = find_or_add_lbd(0x10005);
    EXPECT_EQ(find_or_add_lbd(5), l);  // low 16 bits match
    EXPECT_EQ(find_or_add_lbd(0x20005), l);
    EXPECT_NE(find_or_add_lbd(6), l);
    EXPECT_EQ(cud_.routine_list->kind, kind::kLbd);
}

// Loop tree: root { A { A1, A2 }, B }
class IlLoopTree : public BackendRunTest {
protected:
    void SetUp() override {
        BackendRunTest::SetUp();
        root_ = node(nullptr, 0);
        a_ = node(root_, 1);
        b_ = node(root_, 1);
        a1_ = node(a_, 1);
        a2_ = node(a_, 1);
        root_->first_child = a_;
        a_->link = b_;
        a_->first_child = a1_;
        a1_->link = a2_;
    }
    Iod* node(Iod* parent, std::uint32_t not_root) {
        Iod* n = new_perm_record<Iod>(kind::kIod);
        n->parent = parent;
        n->not_root = not_root;
        return n;
    }
    Iod *root_, *a_, *b_, *a1_, *a2_;
};

TEST_F(IlLoopTree, ChildrenBeforeParentsEndsAtTheRoot) {
    std::vector<Iod*> seen;
    Iod* n = root_;
    do {
        n = next_iod(1, n);
        seen.push_back(n);
    } while (n != root_ && seen.size() < 10);
    EXPECT_EQ(seen, (std::vector<Iod*>{a1_, a2_, a_, b_, root_}));
}

TEST_F(IlLoopTree, ParentsBeforeChildren) {
    std::vector<Iod*> seen;
    for (Iod* n = next_iod(0, root_); n; n = next_iod(0, n)) seen.push_back(n);
    EXPECT_EQ(seen, (std::vector<Iod*>{a_, a1_, a2_, b_}));
}

Record* tag_operand(Record* operand, Pud*) {
    return operand ? reinterpret_cast<Record*>(reinterpret_cast<std::uintptr_t>(operand) + 1) : nullptr;
}

TEST_F(IlLoopTree, CopyMapsEachOperandWordFromItself) {
    Record* first = make_il_constant(type::kI4, 0, 1);
    Record* second = make_il_constant(type::kI4, 0, 2);
    a_->operands[0] = first;
    a_->operands[1] = second;
    Iod* copy = copy_iod_tree(root_, &unit_, tag_operand);
    ASSERT_NE(copy, root_);
    Iod* ca = copy->first_child;
    ASSERT_NE(ca, a_);
    EXPECT_EQ(ca->parent, copy);
    EXPECT_EQ(ca->operands[0], tag_operand(first, nullptr));
    EXPECT_EQ(ca->operands[1], tag_operand(second, nullptr));
    EXPECT_EQ(ca->operands[2], nullptr);
    Iod* cb = static_cast<Iod*>(ca->link);
    ASSERT_NE(cb, b_);
    EXPECT_EQ(cb->parent, copy);
    EXPECT_EQ(ca->first_child->parent, ca);
    EXPECT_EQ(static_cast<Iod*>(ca->first_child->link)->parent, ca);
    EXPECT_EQ(copy_iod_tree(b_, nullptr, nullptr)->operands[0], b_->operands[0]);
}

}  // namespace
}  // namespace rzq::il
