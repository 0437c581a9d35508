// The array, inquiry and KIND= intrinsic forms: their argument checks,
// result shapes and result types; references with argument keywords; the
// conformance messages and the REAL promotion of the conversions.
#include "front/sema/intrinsic_references.h"
#include "front/const/literals.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

const char* const kArrays =
    "real a(3, 4, 5), b2(2, 5), v(10), w(4), m34(3, 4), m52(5, 2), x, y\n"
    "integer i, j, n, i34(3, 4)\ninteger(2) i2\nreal(8) d42(4, 2)\ncomplex z\n"
    "logical l, l345(3, 4, 5)\ncharacter(5) s\ncharacter(2) c2\ncharacter(3) c3\n"
    "type t\ninteger q\nend type\ntype(t) td(4)\n"
    "real, pointer :: pp\nreal, target :: tg";

class ArrayFormTest : public testing::Fe2Fixture {
protected:
    const scan::ProcedureReference* printed(const std::string& ref, const std::string& declarations = kArrays) {
        const void* v = printed_item(declarations, ref);
        return scan::record_kind(v) == scan::kProcedureReferenceKind
                   ? static_cast<const scan::ProcedureReference*>(v)
                   : nullptr;
    }
    static const Dco* result(const scan::ProcedureReference* r) {
        return r ? static_cast<const Dco*>(r->result) : nullptr;
    }
    static std::vector<std::int64_t> extents(const scan::ProcedureReference* r) {
        std::vector<std::int64_t> e;
        const Dys* s = result(r) ? result(r)->shape : nullptr;
        for (std::uint32_t i = 0; s && i < s->rank; ++i) {
            const auto* c = static_cast<const il::Cnt*>(s->extents[i]);
            e.push_back(c ? static_cast<std::int32_t>(c->word(0)) : -1);
        }
        return e;
    }
    static std::int64_t elements(const scan::ProcedureReference* r) {
        const Dys* s = result(r) ? result(r)->shape : nullptr;
        if (!s) return -2;
        const auto* c = static_cast<const il::Cnt*>(s->element_count);
        return c ? static_cast<std::int32_t>(c->word(0)) : -1;
    }
};

TEST_F(ArrayFormTest, ArgumentMessages) {
    const struct {
        const char* reference;
        std::vector<int> messages;
    } cases[] = {
        {"matmul(v, v)", {2255}},
        {"matmul(m34, m52)", {2255}},
        {"matmul(m34, d42)", {}},
        {"reshape(v, (/ 2, 2, 2, 2, 2, 2, 2, 2 /))", {2267}},
        {"reshape(v, (/ 2, 5 /))", {}},
        {"eoshift(td, 1)", {2269}},
        {"cshift(td, 1)", {}},
        {"cmplx(z, y)", {2206}},
        {"cmplx(z, y, 4)", {2260}},
        {"merge('AB', 'ABC', l)", {2268}},
        // Derived-type results of array intrinsics keep their argument's type.
        {"merge(td, cshift(td, 1), l)", {}},
        {"merge(cshift(td, 1), spread(td(1), 1, 4), l)", {}},
        {"index(s, 1)", {2262}},
        {"index(s, 'a', i)", {2206}},
        {"null(x)", {2258}},
        {"associated(pp, x)", {2259}},
        {"associated(pp, tg)", {}},
        {"pack(v, .true., w)", {2266}},
        {"pack(m34, i34 > 0, w)", {}},
        {"pack(m34, i34 > 0, m34)", {2255}},
        {"pack(v, v > 0.0, (/ 1 /))", {2264}},
        {"spread(v, 3, 2)", {2206}},
        {"sum(a, dim=4)", {2206}},
        {"sum(a, mask=l)", {}},
        // ARRAY (MASK) of a type the reduction does not take.
        {"count(i34)", {2206}},
        {"any(m34, dim=1)", {2206}},
        {"all(v)", {2206}},
        {"count(l345)", {}},
        {"product(l345)", {2206}},
        {"maxval(l345)", {2206}},
        {"minloc(l345, dim=2)", {2206}},
        {"maxval(i34)", {}},
        {"maxloc(m34)", {}},
        // X of a numeric inquiry of a type without that model.
        {"huge(z)", {2206}},
        {"epsilon(i)", {2206}},
        {"digits(l)", {2206}},
        {"bit_size(x)", {2206}},
        {"radix(z)", {2206}},
        {"precision(z)", {}},
        {"range(z)", {}},
        {"huge(i2)", {}},
        {"nearest(x, 0.0)", {2206}},
        {"nearest(x, -0.0)", {2206}},
        {"nearest(x, 1.0)", {}},
        {"int(x, kind=3)", {2261}},
        {"int(x, kind=i)", {2261}},
        {"transpose(v)", {2255}},
        {"trim((/ s, s /))", {2255}},
        {"present(x)", {2206}},
        {"allocated(v)", {2206}},
        {"dot_product(v, w)", {2255}},
        {"dot_product(v, l345(1, 1, :))", {2206}},
        {"sqrt(y=x)", {2270}},
        {"index(back=l, string=s)", {2272}},
        {"index(s, s, string=s)", {2271}},
        {"abs(a=x, x)", {2210}},
        {"selected_real_kind()", {2210}},
        {"null()", {2551}},   // an output item, where no pointer is taken
        {"sum()", {2210}},
        {"mod(a=x, y)", {2274}},
        {"iachar(c2)", {2206}},
        {"iachar('')", {2206}},
        {"iachar(s(2:2))", {}},
        {"iachar(s(i:i))", {}},
    };
    for (const auto& c : cases) {
        printed(c.reference);
        EXPECT_EQ(numbers(), c.messages) << c.reference;
    }
}

// MERGE given function results: the result of an intrinsic or user array
// function keeps its derived type and its constant CHARACTER length.
TEST_F(ArrayFormTest, MergeOfFunctionResults) {
    const std::string program =
        "program p\ntype t\ninteger i\nend type\ntype o\ninteger i\nend type\n"
        "type(t) y(3), z(3), y4(4), g(2, 3)\ntype(o) x(3)\ninteger i3(3)\nlogical m(3)\n"
        "character(2) c(3)\ncharacter(3) c3(3)\n";
    const std::string functions =
        "\ncontains\nfunction rev(a)\ntype(t) a(3), rev(3)\nrev = a\nend function\n"
        "function crev(a)\ncharacter(2) a(3)\ncharacter(3) crev(3)\ncrev = a\nend function\nend\n";
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"z = merge(cshift(y, 1), y, m)", {}},
        {"z = merge(y, eoshift(y, 1, y(1)), m)", {}},
        {"z = merge(cshift(y, 1), pack(y, m), m)", {}},
        {"z = merge(rev(y), cshift(y, -1), m)", {}},
        {"z = merge(merge(y, rev(y), m), reshape(g, (/ 3 /)), m)", {}},
        {"g = merge(spread(y, 1, 2), transpose(reshape(y4, (/ 3, 2 /), y)), .true.)", {}},
        {"y(1) = merge(rev(y), y, m)", {2317}},
        {"c = merge(cshift(c, 1), eoshift(c, 1, 'zz'), m)", {}},
        {"c3 = merge(crev(c), cshift(c3, 1), m)", {}},
        {"z = merge(cshift(y, 1), x, m)", {2268}},
        {"z = merge(x, rev(y), m)", {2268}},
        {"z = merge(cshift(y, 1), cshift(x, 1), m)", {2268}},
        {"z = merge(cshift(y, 1), i3, m)", {2268}},
        {"z = merge(cshift(y, 1), y4, m)", {2255}},
        {"z = merge(cshift(y, 1), y, m(1:2))", {2255}},
        {"z = merge(cshift(y, 1), g, .true.)", {2255}},
        {"c = merge(cshift(c, 1), c3, m)", {2268}},
        {"c = merge(fsource=c3, tsource=eoshift(c, 1), mask=m)", {2268}},
        {"c = merge(crev(c), c, m)", {2268}},
        {"c = merge(adjustl(c3), reshape(c, (/ 3 /)), m)", {2268}},
        {"c = merge(transfer(c3, c3), c, m)", {2268}},
    };
    for (const auto& c : cases) {
        compile(program + c.statement + functions);
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(ArrayFormTest, AssumedSizeAndOptionalArguments) {
    const struct {
        const char* statement;
        std::vector<int> messages;
    } cases[] = {
        {"i = size(as)", {2265}},      {"i = size(as, 1)", {}}, {"i = size(as, 2)", {2265}},
        {"i = ubound(as, 2)", {2265}}, {"i = lbound(as, 2)", {}}, {"x = sum(a, n)", {2256}},
        {"x = sum(a, k)", {}},         {"i = size(a, n)", {}},   {"j = lbound(a, n)", {2256}},
    };
    for (const auto& c : cases) {
        compile(std::string("subroutine s(as, a, n, k)\nreal as(2, *), a(3)\ninteger, optional :: n\n"
                            "integer k, i, j\nreal x\n") +
                c.statement + "\nend\n");
        EXPECT_EQ(numbers(), c.messages) << c.statement;
    }
}

TEST_F(ArrayFormTest, ResultShapes) {
    const struct {
        const char* reference;
        std::vector<std::int64_t> extents;  // -1: not constant
        std::int64_t elements;              // -1 not constant, -2 scalar
    } cases[] = {
        {"sum(a, 2)", {3, 5}, 15},
        {"sum(a, n)", {-1, -1}, -1},
        {"sum(a)", {}, -2},
        {"product(v, 1)", {}, -2},
        {"maxloc(a)", {3}, 3},
        {"minval(a, 3)", {3, 4}, 12},
        {"transfer(x, 1.0, 10)", {10}, 10},
        {"transfer(x, (/ 1.0 /))", {-1}, -1},
        {"transfer(x, 1.0, -2)", {0}, 0},
        {"transfer(v, 1)", {}, -2},
        {"matmul(i34, d42)", {3, 2}, 6},
        {"matmul(v(1:3), m34)", {4}, 4},
        {"matmul(m34, w)", {3}, 3},
        {"spread((/ 1, 2 /), 2, 3)", {2, 3}, 6},
        {"spread(5, 1, 4)", {4}, 4},
        {"spread(m34, 1, n)", {-1, 3, 4}, -1},
        {"lbound(m34)", {2}, 2},
        {"lbound(m34, 1)", {}, -2},
        {"shape(a)", {3}, 3},
        {"shape(x)", {0}, 0},
        {"transpose(b2)", {5, 2}, 10},
        {"cshift(m34, 1)", {3, 4}, 12},
        {"eoshift(m34, (/ 1, 2, 3, 4 /), dim=1)", {3, 4}, 12},
        {"pack(v, v > 0.0, w)", {4}, 4},
        {"pack(v, v > 0.0)", {-1}, -1},
        {"unpack(v, l345, 0.0)", {3, 4, 5}, 60},
        {"reshape(v, (/ 2, 5 /))", {2, 5}, 10},
        {"reshape(v, (/ 2, n /))", {-1, -1}, -1},
        {"merge(m34, 0.0, l)", {3, 4}, 12},
        {"int(m34, kind=2)", {3, 4}, 12},
        {"size(a)", {}, -2},
        {"count(l345, 1)", {4, 5}, 20},
    };
    for (const auto& c : cases) {
        const scan::ProcedureReference* r = printed(c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        EXPECT_EQ(extents(r), c.extents) << c.reference;
        EXPECT_EQ(elements(r), c.elements) << c.reference;
    }
}

TEST_F(ArrayFormTest, ResultTypesAndRecords) {
    const struct {
        const char* reference;
        int type;
        int record;  // the callee's record kind
        int code;    // DIT code or IND key, LBD key
    } cases[] = {
        {"matmul(i34, d42)", front::kReal8, il::kind::kLbd, 823},
        {"dot_product(v, v)", front::kReal4, il::kind::kLbd, 821},
        {"transfer(x, 1)", front::kInteger4, il::kind::kLbd, 820},
        {"size(a)", front::kInteger4, il::kind::kLbd, 812},
        {"lbound(a, 1)", front::kInteger4, il::kind::kLbd, 810},
        {"count(l345)", front::kInteger4, il::kind::kLbd, 830},
        {"maxval(v)", front::kReal4, il::kind::kLbd, 837},
        {"huge(x)", front::kReal4, il::kind::kLbd, 815},
        {"int(x, kind=8)", front::kInteger8, kDitKind, 1},
        {"real(i, 8)", front::kReal8, kDitKind, 6},
        {"logical(l, 1)", front::kLogical1, kDitKind, 238},
        {"cmplx(x, kind=8)", front::kComplex8, kDitKind, 18},
        {"char(i, kind=1)", front::kCharacter, kDitKind, 163},
        {"loc(x)", front::kInteger4, kDitKind, 601},
        {"merge(x, y, l)", front::kReal4, kDitKind, 241},
        {"index(substring='b', string=s)", front::kInteger4, il::kind::kInd, 166},
        {"index(s, 'b', .true.)", front::kInteger4, il::kind::kInd, 166},
        {"scan(s, 'ab', .true.)", front::kInteger4, il::kind::kInd, 173},
        {"len_trim(s)", front::kInteger4, il::kind::kInd, 169},
        {"modulo(i, j)", front::kInteger4, il::kind::kInd, 230},
        {"modulo(i2, i2)", front::kInteger2, il::kind::kInd, 229},
        {"amax0(i, j)", front::kReal4, kDitKind, 56},
        {"dfloat(i)", front::kReal8, kDitKind, 11},
        {"isign(i, j)", front::kInteger4, kDitKind, 42},
        {"modulo(x, y)", front::kReal4, il::kind::kInd, 232},
        {"floor(d42(1, 1))", front::kInteger4, il::kind::kInd, 226},
        {"associated(pp)", front::kLogical4, kDitKind, 256},
    };
    for (const auto& c : cases) {
        const scan::ProcedureReference* r = printed(c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        EXPECT_EQ(result(r)->type, c.type) << c.reference;
        ASSERT_EQ(scan::record_kind(r->callee), c.record) << c.reference;
        int code = 0;
        if (c.record == kDitKind) code = static_cast<const InternalFunction*>(r->callee)->code;
        else if (c.record == il::kind::kInd)
            code = static_cast<std::int16_t>(static_cast<const il::Ind*>(r->callee)->key);
        else code = static_cast<std::int16_t>(static_cast<const il::Lbd*>(r->callee)->key);
        EXPECT_EQ(code, c.code) << c.reference;
    }
}

TEST_F(ArrayFormTest, KeywordsPutTheArgumentsInOrder) {
    const scan::ProcedureReference* r = printed("index(substring='b', back=l, string=s)");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->arguments->count, 3);
    EXPECT_EQ(r->arguments->first->value, variable("s"));
    EXPECT_EQ(r->arguments->first->next->next->value, variable("l"));
    // An omitted DIM stays an empty entry between ARRAY and MASK.
    r = printed("sum(a, mask=l345)");
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->arguments->count, 3);
    EXPECT_EQ(r->arguments->first->next->value, nullptr);
    EXPECT_EQ(result(r)->shape, nullptr);
}

TEST_F(ArrayFormTest, KindArgumentsLeaveTheList) {
    const scan::ProcedureReference* r = printed("cmplx(x, kind=8)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->arguments->count, 1);
    EXPECT_EQ(r->arguments->first->next, nullptr);
    r = printed("cmplx(x, y, 8)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->arguments->count, 2);
    EXPECT_EQ(r->arguments->first->next->next, nullptr);
    r = printed("int(x, 8)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->arguments->count, 1);
}

TEST_F(ArrayFormTest, KindMappingOptions) {
    const struct {
        const char* reference;
        std::uint8_t driver::OptionBlock::* field;
        std::uint8_t value;
        int type;  // 0: message 2261
    } cases[] = {
        {"int(x, kind=8)", &driver::OptionBlock::integer8_mapping, 2, 0},
        {"int(x, kind=8)", &driver::OptionBlock::integer8_mapping, 1, front::kInteger4},
        {"real(i, 16)", &driver::OptionBlock::real16_mapping, 1, front::kReal8},
        {"real(i, 16)", &driver::OptionBlock::real16_mapping, 2, 0},
        {"logical(l, 2)", &driver::OptionBlock::logical2_mapping, 1, front::kLogical1},
        {"logical(l, 2)", &driver::OptionBlock::logical2_mapping, 2, front::kLogical4},
        {"logical(l, 2)", &driver::OptionBlock::logical2_mapping, 0, front::kLogical2},
    };
    for (const auto& c : cases) {
        block_ = driver::OptionBlock{};
        block_.fixed_form = 0;
        block_.language_level = '9';
        block_.*c.field = c.value;
        const scan::ProcedureReference* r = printed(c.reference);
        if (!c.type) {
            EXPECT_EQ(numbers(), std::vector<int>{2261}) << c.reference;
            continue;
        }
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        EXPECT_EQ(result(r)->type, c.type) << c.reference;
    }
}

TEST_F(ArrayFormTest, SelectedRealKindWithKeywords) {
    const struct {
        const char* item;
        std::int32_t value;
    } cases[] = {{"selected_real_kind(r=308)", 16}, {"selected_real_kind(r=5000)", -2},
                 {"selected_real_kind(p=6)", 4}, {"selected_real_kind(r=30, p=10)", 8}};
    for (const auto& c : cases) {
        const void* item = printed_item(kArrays, c.item);
        EXPECT_TRUE(numbers().empty()) << c.item;
        ASSERT_EQ(scan::record_kind(item), il::kind::kCnt) << c.item;
        EXPECT_EQ(static_cast<std::int32_t>(static_cast<const il::Cnt*>(item)->word(0)), c.value) << c.item;
    }
    printed("selected_real_kind(r=(/ 1 /))");
    EXPECT_EQ(numbers(), std::vector<int>{2255});
}

TEST_F(ArrayFormTest, ConformanceMessages) {
    const struct {
        const char* reference;
        bool standard;   // -v95s
        bool features;   // -v95e
        std::vector<int> messages;
    } cases[] = {
        {"loc(x)", true, false, {3205}},
        {"loc(x)", false, false, {}},
        {"arsin(x)", true, false, {3205}},
        {"asin(x)", true, false, {}},
        {"dcmplx(x)", true, false, {3205}},
        {"ichar('ab')", true, false, {3202}},
        {"max(i, i2)", true, false, {3202}},
        {"max(i, j)", true, false, {}},
        {"null()", false, true, {3608}},
        {"ceiling(x, kind=8)", false, true, {3610}},
        {"ceiling(x)", false, true, {}},
        {"maxloc(v, 1)", false, true, {3609}},
        {"maxloc(v)", false, true, {}},
    };
    for (const auto& c : cases) {
        block_.f95_standard_level = c.standard ? 4 : 0;
        block_.f95_extension_check = c.features;
        if (std::string(c.reference) == "null()") {
            compile(std::string("program p\n") + kArrays + "\npp => null()\nend\n");
        } else {
            printed(c.reference);
        }
        EXPECT_EQ(numbers(), c.messages) << c.reference;
    }
}

TEST_F(ArrayFormTest, RealPromotionOfTheConversions) {
    const struct {
        const char* reference;
        int code;
        int type;
    } cases[] = {
        {"real(i)", 10, front::kReal8},
        {"float(i)", 11, front::kReal8},
        {"cmplx(i)", 19, front::kComplex8},
    };
    for (const auto& c : cases) {
        block_.double_switch = 1;
        const scan::ProcedureReference* r = printed(c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        ASSERT_EQ(scan::record_kind(r->callee), kDitKind) << c.reference;
        EXPECT_EQ(static_cast<const InternalFunction*>(r->callee)->code, c.code) << c.reference;
        EXPECT_EQ(result(r)->type, c.type) << c.reference;
        EXPECT_TRUE(r->flags & kDfrPrecision) << c.reference;
    }
    block_.double_switch = 0;
    const scan::ProcedureReference* r = printed("real(i)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(static_cast<const InternalFunction*>(r->callee)->code, 6);
}

TEST_F(ArrayFormTest, DefaultIntegerEightVariants) {
    const struct {
        const char* reference;
        int record;
        int code;
    } cases[] = {
        {"index(s, 'b')", il::kind::kInd, 716}, {"len_trim(s)", il::kind::kInd, 717},
        {"scan(s, 'b')", il::kind::kInd, 718},  {"size(a)", il::kind::kLbd, 812},
        {"floor(x)", il::kind::kInd, 723},      {"count(l345)", il::kind::kLbd, 830},
    };
    for (const auto& c : cases) {
        block_.integer4_to_integer8 = 1;
        const scan::ProcedureReference* r = printed(c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        ASSERT_EQ(scan::record_kind(r->callee), c.record) << c.reference;
        const std::uint32_t key = c.record == il::kind::kInd
                                      ? static_cast<const il::Ind*>(r->callee)->key
                                      : static_cast<std::uint32_t>(static_cast<const il::Lbd*>(r->callee)->key);
        EXPECT_EQ(static_cast<std::int16_t>(key), c.code) << c.reference;
        EXPECT_EQ(result(r)->type, front::kInteger8) << c.reference;
    }
}

TEST_F(ArrayFormTest, LogicalEightAndRealSixteenVariants) {
    const struct {
        const char* reference;
        std::uint8_t driver::OptionBlock::* field;
        int code;
        int type;
    } cases[] = {
        {"btest(i, 3)", &driver::OptionBlock::default_logical_to_l8, 738, front::kLogical8},
        {"lge(s, s)", &driver::OptionBlock::default_logical_to_l8, 732, front::kLogical8},
        {"llt(s, s)", &driver::OptionBlock::default_logical_to_l8, 735, front::kLogical8},
        {"associated(pp)", &driver::OptionBlock::default_logical_to_l8, 740, front::kLogical8},
        {"present(o)", &driver::OptionBlock::default_logical_to_l8, 240, front::kLogical8},
        {"qext(x)", &driver::OptionBlock::real16_mapping, 10, front::kReal8},
        {"qext(z)", &driver::OptionBlock::real16_mapping, 10, front::kReal8},  // COMPLEX(4): DBLE
        {"qfloat(i)", &driver::OptionBlock::real16_mapping, 11, front::kReal8},
    };
    for (const auto& c : cases) {
        block_ = driver::OptionBlock{};
        block_.fixed_form = 0;
        block_.language_level = '9';
        block_.*c.field = 1;
        const void* v = nullptr;
        if (std::string(c.reference) == "present(o)") {
            compile("subroutine q(o)\nreal, optional :: o\nprint *, present(o)\nend\n");
            for (scan::StatementItem* i : items())
                if (fe2_dispatch_case(i->code) == 17) {
                    auto* s = static_cast<IoStatement*>(i);
                    il::Record* first = s->control ? s->control->first_item : s->first_item;
                    v = reinterpret_cast<const Dio*>(first)->item;
                }
        } else {
            v = printed_item(kArrays, c.reference);
        }
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_EQ(scan::record_kind(v), scan::kProcedureReferenceKind) << c.reference;
        const auto* r = static_cast<const scan::ProcedureReference*>(v);
        ASSERT_EQ(scan::record_kind(r->callee), kDitKind) << c.reference;
        EXPECT_EQ(static_cast<const InternalFunction*>(r->callee)->code, c.code) << c.reference;
        EXPECT_EQ(result(r)->type, c.type) << c.reference;
    }
}

TEST_F(ArrayFormTest, AddressAndPresenceForms) {
    compile("subroutine s(o)\nreal, optional :: o\nreal x\nreal, allocatable :: v(:)\ninteger i\nlogical l\n"
            "i = loc(x)\nl = present(o)\nl = allocated(v)\nend\n");
    EXPECT_TRUE(numbers().empty());
    EXPECT_TRUE(variable("x")->flags1 & 0x4);  // the address-taken mark
}

}  // namespace
}  // namespace rzq::sema
