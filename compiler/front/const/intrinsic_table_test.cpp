#include "front/const/intrinsic_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "front/const/literals.h"

namespace rzq::front {
namespace {

const IntrinsicRow* find(const char* name) { return find_intrinsic_function(name, std::strlen(name)); }

TEST(IntrinsicTable, IntIsANineRowGroupThenARealGroup) {
    const IntrinsicRow* row = find("INT");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->argument_type, 0);
    EXPECT_TRUE(row->marks & intrinsic_mark::kGenericHead);
    int continuations = 0;
    const IntrinsicRow* r = row + 1;
    for (; is_continuation_row(*r); ++r) {
        ++continuations;
        EXPECT_EQ(r->argument_type, continuations) << continuations;
    }
    EXPECT_EQ(1 + continuations, 9);
    EXPECT_TRUE((r - 1)->marks & intrinsic_mark::kLastSpecific);
    EXPECT_EQ(std::string(r->name), "INT");
    EXPECT_EQ(r->argument_type, kReal4);
}

// INDEX: the head passes the two-argument specific; a reference's first
// CHARACTER row is the entry that takes BACK.
TEST(IntrinsicTable, IndexRowsPutTheEntryWithBackFirst) {
    const IntrinsicRow* row = find("INDEX");
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->marks & intrinsic_mark::kGenericHead);
    EXPECT_EQ(row->code, 167);
    ASSERT_TRUE(is_continuation_row(row[1]));
    EXPECT_EQ(row[1].argument_type, kCharacter);
    EXPECT_EQ(row[1].code, 166);
    EXPECT_FALSE(row[1].marks & intrinsic_mark::kLastSpecific);
    ASSERT_TRUE(is_continuation_row(row[2]));
    EXPECT_EQ(row[2].argument_type, kCharacter);
    EXPECT_EQ(row[2].code, 167);
    EXPECT_TRUE(row[2].marks & intrinsic_mark::kLastSpecific);
    EXPECT_EQ(row[2].max_arguments, 3u);
}

// DIM is called; each argument type's row names its own entry, INTEGER(8)
// its 8-byte one.
TEST(IntrinsicTable, DimRowsCarryTheirKindsEntries) {
    const IntrinsicRow* row = find("DIM");
    ASSERT_NE(row, nullptr);
    int seen = 0;
    for (const IntrinsicRow* r = row + 1; is_continuation_row(*r); ++r) {
        const int want = r->argument_type == kInteger8 ? 377
                         : r->argument_type == kReal8  ? 47
                         : r->argument_type == kReal16 ? 48
                         : r->argument_type == kReal4  ? 45
                                                       : 46;
        EXPECT_EQ(r->code, want) << int(r->argument_type);
        if (r->argument_type == kInteger8 || r->argument_type == kInteger4) ++seen;
    }
    EXPECT_EQ(seen, 2);
}

// MOD, SIGN, DIM, MAX, MIN and MODULO take INTEGER and REAL arguments only:
// no row of theirs accepts a COMPLEX one.
TEST(IntrinsicTable, IntegerAndRealFamiliesHaveNoComplexRows) {
    for (const char* name : {"MOD", "SIGN", "DIM", "MAX", "MIN", "MODULO"}) {
        const IntrinsicRow* row = find(name);
        ASSERT_NE(row, nullptr) << name;
        int reals = 0;
        for (const IntrinsicRow* r = row + 1; !(r->marks & intrinsic_mark::kGenericHead); ++r) {
            if (!is_continuation_row(*r) && std::strcmp(r->name, name) != 0) break;
            EXPECT_FALSE(r->argument_type == kComplex4 || r->argument_type == kComplex8 ||
                         r->argument_type == kComplex16)
                << name << " " << int(r->argument_type);
            if (r->argument_type == kReal4 || r->argument_type == kReal8) ++reals;
        }
        EXPECT_EQ(reals, 2) << name;
    }
}

// The degree and quarter-turn names are generic like their radian twins:
// each argument type's row calls the entry of its kind; the tangents and
// arc functions take real arguments, the sines and cosines complex ones too.
TEST(IntrinsicTable, DegreeAndQuarterTurnNamesAreGenericOverTheirKinds) {
    const struct {
        const char* name;
        int codes[6];  // REAL(4), REAL(8), REAL(16), COMPLEX(4), (8), (16); 0: none
    } generics[] = {
        {"SINQ", {471, 472, 473, 474, 475, 476}}, {"COSQ", {477, 478, 479, 480, 481, 482}},
        {"TANQ", {483, 484, 485}},                {"COTANQ", {486, 487, 488}},
        {"ASINQ", {489, 490, 491}},               {"ACOSQ", {492, 493, 494}},
        {"ATANQ", {495, 496, 497}},               {"ATAN2Q", {498, 499, 500}},
        {"SIND", {431, 432, 433, 434, 435, 436}}, {"COSD", {437, 438, 439, 440, 441, 442}},
        {"TAND", {443, 444, 445}},                {"COTAND", {446, 447, 448}},
        {"ASIND", {449, 450, 451}},               {"ACOSD", {452, 453, 454}},
        {"ATAND", {455, 456, 457}},               {"ATAN2D", {458, 459, 460}},
    };
    const int types[6] = {kReal4, kReal8, kReal16, kComplex4, kComplex8, kComplex16};
    for (const auto& g : generics) {
        const IntrinsicRow* row = find(g.name);
        ASSERT_NE(row, nullptr) << g.name;
        EXPECT_TRUE(row->marks & intrinsic_mark::kGenericHead) << g.name;
        int k = 0;
        for (const IntrinsicRow* r = row + 1; is_continuation_row(*r); ++r, ++k) {
            ASSERT_LT(k, 6) << g.name;
            EXPECT_EQ(r->argument_type, types[k]) << g.name << " row " << k;
            EXPECT_EQ(r->code, g.codes[k]) << g.name << " row " << k;
        }
        EXPECT_EQ(k, g.codes[3] ? 6 : 3) << g.name;
    }
    // The specific names keep their single kind.
    const struct {
        const char* name;
        int type;
    } specifics[] = {{"DCOSQ", kReal8},   {"QCOTANQ", kReal16}, {"CSINQ", kComplex4},
                     {"CDCOSQ", kComplex8}, {"DSIND", kReal8},    {"QATAN2D", kReal16}};
    for (const auto& sp : specifics) {
        const IntrinsicRow* row = find(sp.name);
        ASSERT_NE(row, nullptr) << sp.name;
        EXPECT_EQ(row->argument_type, sp.type) << sp.name;
    }
    // The degree forms have no complex specific names.
    for (const char* name : {"CSIND", "CDCOSD", "CQSIND"}) EXPECT_EQ(find(name), nullptr) << name;
}

// The numeric-model functions call each real kind's own entry.
TEST(IntrinsicTable, NumericModelRowsCallTheirKindsEntries) {
    const struct {
        const char* name;
        int codes[3];  // REAL(4), REAL(8), REAL(16)
    } cases[] = {{"EXPONENT", {257, 258, 259}}, {"FRACTION", {260, 261, 262}},     {"NEAREST", {263, 264, 265}},
                 {"RRSPACING", {266, 267, 268}}, {"SCALE", {269, 270, 273}},       {"SET_EXPONENT", {274, 275, 276}},
                 {"SPACING", {277, 278, 279}}};
    const int types[3] = {kReal4, kReal8, kReal16};
    for (const auto& c : cases) {
        const IntrinsicRow* row = find(c.name);
        ASSERT_NE(row, nullptr) << c.name;
        int k = 0;
        for (const IntrinsicRow* r = row + 1; is_continuation_row(*r); ++r, ++k) {
            ASSERT_LT(k, 3) << c.name;
            EXPECT_EQ(r->argument_type, types[k]) << c.name;
            EXPECT_EQ(r->code, c.codes[k]) << c.name << " row " << k;
        }
        EXPECT_EQ(k, 3) << c.name;
    }
    EXPECT_EQ(find("EXPONENT")[1].result_type, kInteger4);
}

TEST(IntrinsicTable, FunctionNameCheck) {
    EXPECT_NE(find("SQRT"), nullptr);
    EXPECT_NE(find("MINLOC"), nullptr);
    EXPECT_EQ(find("DATE_AND_TIME"), nullptr);  // a subroutine after MINLOC
    EXPECT_EQ(find("IRE"), nullptr);            // refused as an intrinsic function
    EXPECT_EQ(find("SQRTX"), nullptr);
    EXPECT_EQ(find("sqrt"), nullptr);
}

TEST(IntrinsicTable, TellingRows) {
    const IntrinsicRow* sum = find("SUM");
    ASSERT_NE(sum, nullptr);
    EXPECT_EQ(sum->code, 831);
    EXPECT_EQ(sum->marks, 0x83400000u);
    EXPECT_EQ(sum->argument_rule, 2);
    const IntrinsicRow* len = find("LEN");
    ASSERT_NE(len, nullptr);
    EXPECT_EQ(len->marks, 0x94030000u);
    EXPECT_EQ(len->row_class, 2);
    const IntrinsicRow* max = find("MAX");
    ASSERT_NE(max, nullptr);
    EXPECT_EQ(max->max_arguments, 255u);
    EXPECT_EQ(max->marks, 0xC0050000u);
    const IntrinsicRow* null = find("NULL");
    ASSERT_NE(null, nullptr);
    EXPECT_EQ(null->code, 254);
    EXPECT_EQ(null->marks, 0x85000000u);
    const IntrinsicRow* abs = find("ABS");
    ASSERT_NE(abs, nullptr);
    EXPECT_EQ(abs->marks, 0xC0050000u);
    EXPECT_EQ(abs->code, 21);
}

// A function row without an intrinsic code has no reference analysis: it
// must be of an option-gated class (7 and up), whose references are taken
// as external.
TEST(IntrinsicTable, RowsWithoutCodeAreOfGatedClasses) {
    const IntrinsicRow* rows = intrinsic_table();
    std::string name;
    for (std::size_t i = 0; i < intrinsic_table_size(); ++i) {
        if (!is_continuation_row(rows[i])) name = rows[i].name;
        if (rows[i].code == 0 && !(rows[i].marks & intrinsic_mark::kSubroutine)) {
            EXPECT_GE(rows[i].row_class, 7) << name;
        }
    }
    // These keep their codes, by which they are never passed as arguments.
    struct Named {
        const char* name;
        int code;
    } named[] = {{"INT1", 1002}, {"JFIX", 382}, {"ISHA", 991}, {"ISHC", 1003},
                 {"ISHL", 1004}, {"IBCHNG", 987}, {"INT2", 953}, {"INT4", 954}};
    for (const Named& n : named) {
        const IntrinsicRow* row = find(n.name);
        ASSERT_NE(row, nullptr) << n.name;
        EXPECT_EQ(row->row_class, 7) << n.name;
        EXPECT_EQ(row->code, n.code) << n.name;
    }
}

}  // namespace
}  // namespace rzq::front
