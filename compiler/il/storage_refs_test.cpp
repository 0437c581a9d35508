#include "il/storage_refs.h"

#include <gtest/gtest.h>

#include "il/il_test_support.h"
#include "il/operand_rebuild.h"
#include "il/operations.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;

class IlStorageRefs : public BackendRunTest {};

TEST_F(IlStorageRefs, BaseAndAlignmentOfANewReference) {
    Lgs* bxd = make_lgs(kind::kBxd, type::kR8, -8, nullptr, 0x07, nullptr, nullptr, nullptr,
                        nullptr, nullptr);
    EXPECT_EQ(bxd->base(), type_descriptor(type::kR8));
    EXPECT_EQ(bxd->mode, 0x03);
    EXPECT_EQ(bxd->displacement, -8);
    EXPECT_EQ(bxd->alignment, 8);
    Lgs* axd = make_lgs(kind::kAxd, type::kI4, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                        nullptr);
    EXPECT_EQ(axd->base(), nullptr);

    Var* v = new_var(type_descriptor(type::kI4), "s");
    v->alignment = 16;
    Lgs* on_struct = make_lgs(kind::kExd, type::kStruct, 0, v, 0, nullptr, nullptr, nullptr,
                              nullptr, nullptr);
    EXPECT_EQ(on_struct->alignment, 16);
}

TEST_F(IlStorageRefs, TemplateCarriesItsFieldsAndFourthData) {
    Lgs* t = make_lgs(kind::kBxd, type::kI4, 0, nullptr, 0, nullptr, nullptr, nullptr, nullptr,
                      nullptr);
    t->flag_byte = 0xff;
    t->flags = lgs_flag::kFourthData | lgs_flag::kCarried;
    t->field16 = 0x1234;
    t->alignment = 2;
    t->byte_before_flags = 9;
    t->carried_word = 77;
    t->mode = 0x41;
    t->carried_bytes[0] = 5;
    t->fourth.data[0] = 0xab;
    t->fourth.data[1] = 0xcd;
    Std* given_fourth = new_std(type::kI4);
    Lgs* r = make_lgs(kind::kAxd, type::kI4, 4, nullptr, 0x02, nullptr, nullptr, given_fourth,
                      nullptr, t);
    EXPECT_EQ(r->flag_byte, 0x03);
    EXPECT_EQ(r->flags, t->flags);
    EXPECT_EQ(r->field16, 0x1234);
    EXPECT_EQ(r->alignment, 2);
    EXPECT_EQ(r->byte_before_flags, 9);
    EXPECT_EQ(r->carried_word, 77u);
    EXPECT_EQ(r->mode, 0x42);
    EXPECT_EQ(r->carried_bytes[0], 5);
    EXPECT_EQ(r->fourth.data[0], 0xab);
    EXPECT_EQ(r->fourth.data[1], 0xcd);
    EXPECT_NE(r->fourth.operand, given_fourth);
}

TEST_F(IlStorageRefs, CopyCountsTheValueAndKeepsTheOldAdc) {
    Std* index = new_std(type::kI4);
    index->use_count = 2;
    Var* v = new_var(type_descriptor(type::kI4), "a");
    Adc* adc = make_adc(type::kP4, 12, v);
    Lgs* r = make_lgs(kind::kBxd, type::kI4, 0, v, 0, index, adc, nullptr, nullptr, nullptr);
    Lgs* c = copy_lgs(r);
    EXPECT_EQ(c->kind, kind::kBxd);
    EXPECT_EQ(index->use_count, 3);
    EXPECT_EQ(c->first, index);
    EXPECT_EQ(r->first, index);
    EXPECT_EQ(c->second, adc);
    ASSERT_NE(r->second, adc);
    ASSERT_EQ(r->second->kind, kind::kAdc);
    auto* fresh = static_cast<Adc*>(r->second);
    EXPECT_EQ(fresh->substance(), v);
    EXPECT_EQ(fresh->displacement, 12);
    EXPECT_EQ(fresh->type, type::kP4);
}

TEST_F(IlStorageRefs, AdcSubstances) {
    Var* v = new_var(type_descriptor(type::kI4), "a");
    Adc* a = make_adc(type::kP4, -4, v);
    EXPECT_EQ(a->kind, kind::kAdc);
    EXPECT_EQ(a->alignment, 4);
    EXPECT_EQ(a->null_word, nullptr);
    EXPECT_DEATH(make_adc(type::kP4, 0, nullptr), "0xf1\\(10\\)");
    Std* s = new_std(type::kI4);
    EXPECT_DEATH(make_adc(type::kP4, 0, s),
                 "rzqy_adc\\(72\\):invalid substance\\(0x15=std\\)\n(.|\n)*0xf1\\(0\\)");
}

Sst* sst(std::uint16_t flags, std::uint16_t count, int extra) {
    Sst* s = new_perm_record<Sst>(kind::kSst, sizeof(SstEntry) * (count + extra));
    s->flags = flags;
    s->count = count;
    return s;
}

TEST_F(IlStorageRefs, SstChainCopiesNestedChainsAndExtraEntries) {
    Sst* inner = sst(0, 1, 0);
    Std* v = new_std(type::kI4);
    inner->entries()[0] = {v, 1, {}};
    Sst* head = sst(0x08, 1, 2);
    head->entries()[0] = {inner, 2, {}};
    head->entries()[1] = {inner, 26, {}};  // kept as it is
    head->entries()[2] = {nullptr, 4, {}};
    Sst* second = sst(0, 1, 0);
    second->entries()[0] = {inner, 5, {}};
    head->link = second;
    unit_.fe_flags = 0x01;

    Sst* c = clone_sst_chain(head, &unit_);
    ASSERT_NE(c, head);
    EXPECT_EQ(c->count, 1);
    EXPECT_EQ(c->flags, 0x08);
    ASSERT_NE(c->entries()[0].operand, inner);
    EXPECT_EQ(static_cast<Sst*>(c->entries()[0].operand)->entries()[0].operand, v);
    EXPECT_EQ(c->entries()[1].operand, inner);
    EXPECT_EQ(c->entries()[2].operand, nullptr);
    EXPECT_EQ(c->entries()[2].kind, 4);
    ASSERT_NE(c->link, nullptr);
    auto* c2 = static_cast<Sst*>(c->link);
    EXPECT_NE(c2, second);
    EXPECT_NE(c2->entries()[0].operand, inner);
    EXPECT_EQ(c2->link, nullptr);
}

TEST_F(IlStorageRefs, RebuildCopiesAReferenceWithItsOperands) {
    Std* a = new_std(type::kI4);
    Std* b = new_std(type::kI4);
    CopyMap map;
    Std* new_a = map_std(a, &map);
    Std* new_b = map_std(b, &map);
    Var* v = new_var(type_descriptor(type::kI4), "x");
    Adc* adc = make_adc(type::kP4, 8, v);
    Lgs* r = make_lgs(kind::kBxd, type::kI4, 16, v, 1, a, b, nullptr, adc, nullptr);
    r->flags = lgs_flag::kCarried;
    auto* c = static_cast<Lgs*>(rzqy_cat_rebuild(r, &unit_, &map));
    ASSERT_NE(c, r);
    EXPECT_EQ(c->base(), v);
    EXPECT_EQ(c->displacement, 16);
    EXPECT_EQ(c->flags, lgs_flag::kCarried);
    EXPECT_EQ(c->first, new_a);
    EXPECT_EQ(c->second, new_b);
    ASSERT_NE(c->third, adc);
    EXPECT_EQ(static_cast<Adc*>(c->third)->displacement, 8);
}

// A component reference names its object through a lowering qualifier in its
// third word; the copy of a loop test shares it.
TEST_F(IlStorageRefs, RebuildSharesAQualifier) {
    Var* v = new_var(type_descriptor(type::kI4), "q");
    Record* qualifier = new_perm_record<Record>(kind::kQlf, 2 * sizeof(Record*));
    Lgs* r = make_lgs(kind::kAxd, type::kI4, 4, v, 0, nullptr, nullptr, nullptr, qualifier, nullptr);
    CopyMap map;
    auto* c = static_cast<Lgs*>(rzqy_cat_rebuild(r, &unit_, &map));
    ASSERT_NE(c, r);
    EXPECT_EQ(c->base(), v);
    EXPECT_EQ(c->displacement, 4);
    EXPECT_EQ(c->third, qualifier);
}

}  // namespace
}  // namespace rzq::il
