#include "il/records.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "il/constants.h"
#include "il/il_test_support.h"
#include "il/operations.h"
#include "il/type_descriptors.h"

namespace rzq::il {
namespace {

using testing::BackendRunTest;
using testing::ErrorCapture;

TEST(IlRecordKinds, LowerCaseNames) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {{111, "lgh"}, {77, "inv"},  {55, "unknown"}, {16, "var"},     {17, "cnt"},
                 {59, "omd"},  {62, "omr"},  {54, "unknown"}, {105, "unknown"}, {0, "unknown"},
                 {153, "ice"}, {200, "unknown"}, {255, "unknown"}, {-1, "unknown"}};
    for (const auto& c : cases) EXPECT_STREQ(record_kind_name(c.kind), c.name) << c.kind;
    int named = 0;
    for (int k = 0; k < 256; ++k) named += std::strcmp(record_kind_name(k), "unknown") != 0;
    EXPECT_EQ(named, 86);
}

TEST(IlRecordKinds, UpperCaseNames) {
    const struct {
        int kind;
        const char* name;
    } cases[] = {{0, "NON "},   {1, "CUD "},   {5, "PUD "},   {55, "DPD "},  {56, "DDT "},
                 {59, "*** "},  {62, "*** "},  {77, "LNV "},  {111, "LGH "}, {160, "DAD "},
                 {202, "DAD "}, {250, "DDT "}, {252, "DPD "}, {214, "*** "}, {2, "*** "}};
    for (const auto& c : cases) EXPECT_STREQ(record_kind_names[c.kind], c.name) << c.kind;
    for (int k = 0; k < 256; ++k) EXPECT_EQ(std::strlen(record_kind_names[k]), 4u) << k;
}

TEST(IlRecordKinds, SizeTableEntries) {
    EXPECT_EQ(kind_size_table[16].kind, 16);
    EXPECT_EQ(kind_size_table[16].size, 84);
    EXPECT_STREQ(kind_size_table[16].name, "var");
    EXPECT_EQ(kind_size_table[54].size, 16);
    EXPECT_EQ(kind_size_table[54].name, nullptr);
    EXPECT_EQ(kind_size_table[2].kind, 0);  // no record
    EXPECT_EQ(kind_size_table[27].size, 0);  // varies
}

std::uint32_t uld_count(const Record*) { return 3; }

TEST(IlRecordKinds, RecordSizes) {
    Record var{nullptr, kind::kVar, 0};
    EXPECT_EQ(record_size(&var), 84u);
    Record gen{nullptr, kind::kGen, 0};
    EXPECT_EQ(record_size(&gen), 56u);
    Esd esd{};
    esd.kind = kind::kEsd;
    esd.argument_count = 3;
    EXPECT_EQ(record_size(&esd), 56u);
    Hdi hdi{};
    hdi.kind = kind::kHdi;
    EXPECT_EQ(record_size(&hdi), 28u);
    Btl btl{};
    btl.kind = kind::kBtl;
    btl.count = 4;
    EXPECT_EQ(record_size(&btl), 52u);
    Record uld{nullptr, kind::kUld, 0};
    set_record_count_reader(kind::kUld, uld_count);
    EXPECT_EQ(record_size(&uld), 40u);
    set_record_count_reader(kind::kUld, nullptr);
    ErrorCapture capture;
    Record mrd{nullptr, kind::kMrd, 0};
    EXPECT_EQ(record_size(&mrd), 0u);
    EXPECT_EQ(record_size(&uld), 0u);
    EXPECT_EQ(capture.text(), "bo error id=9\nbo error id=27\n");
}

TEST(IlTypeCodes, PropertyTable) {
    const struct {
        int code;
        const char* name;
        int size, alignment;
        std::uint32_t flags;
    } rows[] = {{0, "none", 0, 0, 0x001},   {3, "i4", 4, 4, 0x095},  {8, "u8", 8, 8, 0x0a5},
                {11, "r16", 16, 8, 0x089},  {13, "c16", 16, 16, 0x200}, {14, "c32", 32, 8, 0x200},
                {17, "char", 1, 1, 0x100},  {23, "union", 0, 0, 0x002}, {24, "cc", 0, 0, 0x040},
                {28, "r10", 12, 8, 0x089},  {30, "p8", 8, 8, 0x0a5}};
    for (const auto& r : rows) {
        const TypeProperty& p = type_property_table[r.code];
        EXPECT_STREQ(p.name, r.name);
        EXPECT_EQ(p.code, r.code);
        EXPECT_EQ(p.size, r.size) << r.name;
        EXPECT_EQ(p.alignment, r.alignment) << r.name;
        EXPECT_EQ(p.class_flags, r.flags) << r.name;
    }
    for (int c = 0; c < type::kCount; ++c) EXPECT_EQ(type_property_table[c].code, c);
    EXPECT_TRUE(type_in_class(type::kR10, type_class::kReal));
    EXPECT_TRUE(type_in_class(type::kP4, type_class::kInteger));
    EXPECT_FALSE(type_in_class(type::kC8, type_class::kReal));
    EXPECT_TRUE(type_in_class(type::kChar, 0x104));
    EXPECT_FALSE(type_in_class(31, type_class::kInteger));
}

TEST(IlTypeCodes, AddressSizeModes) {
    set_address_size(3);
    EXPECT_EQ(address_integer_type(), type::kI4);
    EXPECT_EQ(pointer_type(), type::kP4);
    EXPECT_EQ(address_width(), 32);
    set_address_size(1);
    EXPECT_EQ(address_integer_type(), type::kI8);
    EXPECT_EQ(pointer_type(), type::kI8);
    EXPECT_EQ(address_width(), 64);
    EXPECT_EQ(type_property_table[type::kR16].alignment, 16);
    EXPECT_EQ(type_property_table[type::kC32].alignment, 16);
    set_address_size(0);
    EXPECT_EQ(pointer_type(), type::kI4);
    EXPECT_EQ(type_property_table[type::kR16].alignment, 8);
}

// ---- type descriptors ----------------------------------------------------------------

class IlTypeDescriptors : public BackendRunTest {};

TEST_F(IlTypeDescriptors, SharedDescriptorsCarryTheTableValues) {
    for (int c = 0; c < type::kCount; ++c) {
        Ted* t = type_descriptor(static_cast<ValueTypeCode>(c));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind, kind::kTed);
        EXPECT_EQ(t->type, c);
        EXPECT_EQ(t->alignment, type_property_table[c].alignment);
        EXPECT_EQ(t->size, make_il_constant(type::kI4, 0, type_property_table[c].size));
    }
}

TEST_F(IlTypeDescriptors, UnitDescriptorsCapTheAlignmentAtFour) {
    set_address_size(1);
    init_type_descriptors();
    EXPECT_EQ(type_descriptor(type::kR16)->alignment, 16);
    EXPECT_EQ(type_descriptor(type::kR16)->size, make_il_constant(type::kI8, 0, 16));
    Ted* unit = unit_type_descriptor(type::kR16);
    EXPECT_EQ(unit->alignment, 4);
    EXPECT_NE(unit, type_descriptor(type::kR16));
    EXPECT_EQ(unit_type_descriptor(type::kR16), unit);
    EXPECT_EQ(unit_type_descriptor(type::kI4), type_descriptor(type::kI4));
    backend_env().alignment_switch = [] { return true; };
    init_type_descriptors();
    EXPECT_EQ(unit_type_descriptor(type::kR16), type_descriptor(type::kR16));
    EXPECT_EQ(unit_type_descriptor(type::kR16)->alignment, 16);
}

TEST_F(IlTypeDescriptors, InternedDescriptorsAreUniquePerTriple) {
    Record* four = make_il_constant(type::kI4, 0, 4);
    Record* eight = make_il_constant(type::kI4, 0, 8);
    Ted* a = intern_type_descriptor(type::kChar, four, 1);
    EXPECT_EQ(intern_type_descriptor(type::kChar, four, 1), a);
    EXPECT_NE(intern_type_descriptor(type::kChar, eight, 1), a);
    EXPECT_NE(intern_type_descriptor(type::kChar, four, 2), a);
    EXPECT_NE(intern_type_descriptor(type::kStruct, four, 1), a);
    EXPECT_EQ(a->size, four);
}

}  // namespace
}  // namespace rzq::il
