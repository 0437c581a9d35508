// Intrinsic function references: argument counts and checks, the specific
// row by argument type, shift counts and bit positions, compile-time KIND
// values and the record FE3 evaluates the reference by.
#include "front/sema/intrinsic_references.h"
#include "front/const/literals.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/sema_test_util.h"

namespace rzq::sema {
namespace {

class IntrinsicCheckTest : public testing::Fe2Fixture {
protected:
    // y = <reference> in a main program with the declarations.
    const scan::ProcedureReference* reference(const std::string& declarations, const std::string& ref) {
        const char* target = ref.rfind("btest", 0) == 0 ? "b" : "y";
        compile("program p\n" + declarations + "\n" + target + " = " + ref + "\nend\n");
        const void* v = assigned();
        return scan::record_kind(v) == scan::kProcedureReferenceKind
                   ? static_cast<const scan::ProcedureReference*>(v)
                   : nullptr;
    }
    static int result_type(const scan::ProcedureReference* r) {
        return r && r->result ? static_cast<const Dco*>(r->result)->type : -1;
    }
    static const InternalFunction* dit(const scan::ProcedureReference* r) {
        return r && scan::record_kind(r->callee) == kDitKind ? static_cast<const InternalFunction*>(r->callee)
                                                              : nullptr;
    }
};

const char* const kDeclarations =
    "real x, z, y\nreal(8) d\ninteger i, j, k, l\ninteger(1) i1\ninteger(2) i2\ninteger(8) k8\nlogical b";

TEST_F(IntrinsicCheckTest, MessagesOfTheArguments) {
    const struct {
        const char* reference;
        std::vector<int> messages;
    } cases[] = {
        {"abs(x, x)", {2210}},       {"mod(j)", {2210}},          {"btest(i, 32)", {2206}},
        {"btest(i, -1)", {2206}},    {"btest(k8, 63)", {}},       {"btest(i, 31)", {}},
        {"ishft(i1, 9)", {2237}},    {"ishft(i1, -8)", {}},       {"ishft(i, 33)", {2237}},
        {"iabs(k8)", {2207}},        {"int(x, k)", {2261}},       {"int(x, 3)", {2261}},
        {"sqrt(b)", {2206}},         {"max(j, x)", {}},           {"dabs(x)", {2207}},
        {"ibset(i, x)", {2206}},     {"iand(z'ff', i2)", {}},     {"ior(i, b'101')", {}},
        {"ibits(i, 30, 3)", {2206}}, {"ibits(i, 30, 2)", {}},     {"ibits(i, -1, j)", {2206}},
        {"ibits(i, 33, j)", {2206}}, {"ibits(i, j, -1)", {2206}}, {"ishftc(i2, 20, 17)", {2237, 2237}},
        {"ishftc(i, 40)", {2237}},   {"ishftc(i, 3, x)", {2206}}, {"ishftc(i, -3, 2)", {2237}},
        {"ichar('')", {2206}},       {"ichar('ab')", {}},
        {"float(i2)", {}},           {"dfloat(i2)", {}},          {"qfloat(i2)", {}},
        {"isign(i2, i2)", {}},       {"idim(i2, i2)", {}},        {"min0(i2, i2)", {}},
        {"amax0(i2, i2)", {}},       {"amin0(i2, i2)", {}},       {"float(k8)", {2207}},
        {"amax0(k8, k8)", {2207}},   {"float(i1)", {2207}},
    };
    for (const auto& c : cases) {
        reference(kDeclarations, c.reference);
        EXPECT_EQ(numbers(), c.messages) << c.reference;
    }
}

TEST_F(IntrinsicCheckTest, RotateSizeAndShiftAreCutToTheBitSize) {
    const scan::ProcedureReference* r = reference(kDeclarations, "ishftc(i2, 20, 17)");
    ASSERT_NE(r, nullptr);
    const scan::ActualArgument* shift = r->arguments->first->next;
    EXPECT_EQ(static_cast<const il::Cnt*>(shift->value)->word(0), 16u);
    EXPECT_EQ(static_cast<const il::Cnt*>(shift->next->value)->word(0), 16u);
    block_.f95_standard_level = 4;
    reference(kDeclarations, "ichar('ab')");
    EXPECT_EQ(numbers(), std::vector<int>{3202});
}

TEST_F(IntrinsicCheckTest, TypelessConstantsTakeTheOtherArgumentsType) {
    const scan::ProcedureReference* r = reference(kDeclarations, "iand(z'ff', i2)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(static_cast<const il::Cnt*>(r->arguments->first->value)->type, front::kInteger2);
    EXPECT_EQ(result_type(r), front::kInteger2);
}

TEST_F(IntrinsicCheckTest, MaxAndMinTakeAnyNumberOfArguments) {
    std::string many = "max(j";
    for (int n = 1; n < 40; ++n) many += ", k";
    const scan::ProcedureReference* r = reference(kDeclarations, many + ")");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(result_type(r), front::kInteger4);
}

TEST_F(IntrinsicCheckTest, ShiftCountIsReplacedByTheBitSize) {
    const scan::ProcedureReference* r = reference(kDeclarations, "ishft(i1, 9)");
    ASSERT_NE(r, nullptr);
    const scan::ActualArgument* count = r->arguments->first->next;
    ASSERT_EQ(scan::record_kind(count->value), il::kind::kCnt);
    EXPECT_EQ(static_cast<const il::Cnt*>(count->value)->word(0), 8u);
    EXPECT_EQ(result_type(r), front::kInteger1);
    EXPECT_TRUE(r->flags & kDfrInlineExpansion);
}

TEST_F(IntrinsicCheckTest, ResultTypesOfTheSpecificRows) {
    const struct {
        const char* reference;
        int type;
    } cases[] = {
        {"abs(x)", front::kReal4},   {"abs(d)", front::kReal8},    {"abs(i2)", front::kInteger2},
        {"mod(j, k)", front::kInteger4}, {"mod(x, z)", front::kReal4}, {"max(1, 2.0d0)", front::kReal8},
        {"sign(x, z)", front::kReal4},   {"int(d)", front::kInteger4}, {"int(x, 8)", front::kInteger8},
        {"nint(x)", front::kInteger4},   {"real(j)", front::kReal4},   {"dble(x)", front::kReal8},
        {"len('abc')", front::kInteger4}, {"btest(i, 3)", front::kLogical4}, {"cos(d)", front::kReal8},
        {"amax0(i2, i2)", front::kReal4}, {"amin0(i2, i2)", front::kReal4}, {"float(i2)", front::kReal4},
        {"dfloat(i2)", front::kReal8},   {"isign(i2, i2)", front::kInteger2}, {"min0(j, k)", front::kInteger4},
        {"idim(i, i2)", front::kInteger4}, {"isign(i2, i)", front::kInteger4}, {"amax0(i, i2)", front::kReal4},
    };
    for (const auto& c : cases) {
        const scan::ProcedureReference* r = reference(kDeclarations, c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        EXPECT_EQ(result_type(r), c.type) << c.reference;
    }
}

TEST_F(IntrinsicCheckTest, MixedConstantArgumentsTakeTheCommonType) {
    const scan::ProcedureReference* r = reference(kDeclarations, "max(1, 2.0d0)");
    ASSERT_NE(r, nullptr);
    const auto* first = static_cast<const il::Cnt*>(r->arguments->first->value);
    ASSERT_EQ(scan::record_kind(first), il::kind::kCnt);
    EXPECT_EQ(first->type, front::kReal8);
}

TEST_F(IntrinsicCheckTest, IntegerTwoResultsByDialect) {
    EXPECT_EQ(result_type(reference(kDeclarations, "abs(i2)")), front::kInteger2);
    block_.source_dialect = 'F';
    block_.language_level = '7';
    EXPECT_EQ(result_type(reference(kDeclarations, "abs(i2)")), front::kInteger4);
}

TEST_F(IntrinsicCheckTest, DefaultIntegerEightAcceptsAndWidens) {
    block_.integer4_to_integer8 = 1;
    const scan::ProcedureReference* r = reference(kDeclarations, "iabs(k8)");
    EXPECT_TRUE(numbers().empty());
    EXPECT_EQ(result_type(r), front::kInteger8);
    EXPECT_EQ(result_type(reference(kDeclarations, "int(x)")), front::kInteger8);
    for (const char* ref : {"float(k8)", "dfloat(k8)", "isign(k8, k8)", "amax0(k8, k8)"}) {
        r = reference(kDeclarations, ref);
        EXPECT_TRUE(numbers().empty()) << ref;
        EXPECT_EQ(result_type(r), ref[0] == 'f' || ref[0] == 'a' ? front::kReal4
                                  : ref[0] == 'd'                ? front::kReal8
                                                                 : front::kInteger8)
            << ref;
    }
}

TEST_F(IntrinsicCheckTest, InlineFormsShareTheirNote) {
    compile(std::string("program p\n") + kDeclarations + "\ny = abs(x)\nz = abs(z)\nd = abs(d)\nend\n");
    EXPECT_TRUE(numbers().empty());
    std::vector<const scan::ProcedureReference*> refs;
    for (scan::StatementItem* i : items())
        if (i->code == scan::code::kAssignment) {
            const void* e = static_cast<AnalysedAssignment*>(i)->expression;
            if (scan::record_kind(e) == scan::kProcedureReferenceKind)
                refs.push_back(static_cast<const scan::ProcedureReference*>(e));
        }
    ASSERT_EQ(refs.size(), 3u);
    ASSERT_NE(dit(refs[0]), nullptr);
    EXPECT_EQ(dit(refs[0]), dit(refs[1]));
    EXPECT_NE(dit(refs[0]), dit(refs[2]));
    EXPECT_EQ(dit(refs[0])->code, 21);
    EXPECT_EQ(dit(refs[0])->type, front::kReal4);
    EXPECT_EQ(dit(refs[2])->type, front::kReal8);
    EXPECT_TRUE(refs[0]->flags & kDfrInlineOperation);
    EXPECT_EQ(refs[0]->intrinsic_code, 21);
}

TEST_F(IntrinsicCheckTest, NotesAreOrderedByDescendingCode) {
    clear_internal_functions();
    InternalFunction* a = nullptr;
    note_internal_function(&a, 21, front::kReal4);
    InternalFunction* b = nullptr;
    note_internal_function(&b, 51, front::kInteger4);
    InternalFunction* c = nullptr;
    note_internal_function(&c, 1006, front::kInteger4);
    InternalFunction* d = nullptr;
    EXPECT_EQ(note_internal_function(&d, 601, front::kInteger4), c);
    EXPECT_EQ(c->code, 601);
    std::vector<int> codes;
    for (const InternalFunction* n = internal_functions(); n; n = n->next) codes.push_back(n->code);
    EXPECT_EQ(codes, (std::vector<int>{601, 51, 21}));
}

// FE2 of the next compile group starts with no notes: the last group's
// were in its closed work areas, and its CUD may have the same address.
TEST_F(IntrinsicCheckTest, NotesEndWithTheirCompileGroup) {
    InternalFunction* a = nullptr;
    note_internal_function(&a, 21, front::kReal4);
    ASSERT_NE(internal_functions(), nullptr);
    fe2_open_work_areas();
    EXPECT_EQ(internal_functions(), nullptr);
}

TEST_F(IntrinsicCheckTest, CompileTimeKinds) {
    const struct {
        const char* item;
        std::int32_t value;
    } cases[] = {
        {"kind(1.0d0)", 8}, {"kind(i2)", 2}, {"kind('a')", 1}, {"selected_int_kind(9)", 4},
        {"selected_int_kind(10)", 8}, {"selected_int_kind(19)", -1}, {"selected_int_kind(-3)", 1},
        {"selected_real_kind(6)", 4}, {"selected_real_kind(7)", 8}, {"selected_real_kind(34)", -1},
        {"selected_real_kind(6, 300)", 8}, {"selected_real_kind(1, 5000)", -2}, {"selected_real_kind(40, 5000)", -3},
    };
    for (const auto& c : cases) {
        compile(std::string("program p\n") + kDeclarations + "\nj = " + c.item + "\nend\n");
        const void* item = assigned();
        EXPECT_TRUE(numbers().empty()) << c.item;
        ASSERT_EQ(scan::record_kind(item), il::kind::kCnt) << c.item;
        EXPECT_EQ(static_cast<std::int32_t>(static_cast<const il::Cnt*>(item)->word(0)), c.value) << c.item;
    }
}

TEST_F(IntrinsicCheckTest, ArrayAndSelectorForms) {
    const struct {
        const char* reference;
        std::vector<int> messages;
    } cases[] = {
        {"sum(a, 3)", {2206}}, {"sum(a, 2)", {2317}} /* a rank-1 result assigned to a scalar */, {"sum(a, b)", {2206}}, {"sum(x)", {2255}},
        {"merge('AB', 'ABC', b)", {2268}}, {"merge(x, z, b)", {}}, {"merge(x, j, b)", {2268}},
        {"merge(x, z, j)", {2206}},
    };
    for (const auto& c : cases) {
        reference(std::string(kDeclarations) + "\nreal a(2, 3)\ncharacter(3) c", c.reference);
        EXPECT_EQ(numbers(), c.messages) << c.reference;
    }
    const scan::ProcedureReference* r = reference(std::string(kDeclarations) + "\nreal a(2, 3)", "sum(a)");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(scan::record_kind(r->callee), il::kind::kLbd);
    EXPECT_EQ(result_type(r), front::kReal4);
    EXPECT_EQ(static_cast<const Dco*>(r->result)->shape, nullptr);
}

TEST_F(IntrinsicCheckTest, RunTimeRoutines) {
    const struct {
        const char* reference;
        int code;
        int type;
        bool integer8;
    } cases[] = {
        {"sqrt(x)", 138, front::kReal4, false},
        {"sqrt(d)", 139, front::kReal8, false},
        {"cos(d)", 79, front::kReal8, false},
        {"log(x)", 124, front::kReal4, false},
        {"sin(x)", 72, front::kReal4, false},
        {"floor(d)", 226, front::kInteger4, false},
        {"modulo(j, k)", 230, front::kInteger4, false},
        {"ceiling(x)", 720, front::kInteger8, true},
        {"ceiling(x, 8)", 720, front::kInteger8, false},
        {"ceiling(x, 4)", 222, front::kInteger4, false},
        {"ceiling(x)", 222, front::kInteger4, false},
    };
    for (const auto& c : cases) {
        block_.integer4_to_integer8 = c.integer8;
        const scan::ProcedureReference* r = reference(kDeclarations, c.reference);
        EXPECT_TRUE(numbers().empty()) << c.reference;
        ASSERT_NE(r, nullptr) << c.reference;
        ASSERT_EQ(scan::record_kind(r->callee), il::kind::kInd) << c.reference;
        const auto* ind = static_cast<const il::Ind*>(r->callee);
        EXPECT_EQ(static_cast<std::int16_t>(ind->key), c.code) << c.reference;
        EXPECT_EQ(ind->type, c.type) << c.reference;
        EXPECT_EQ(r->flags & 0xFF, kDfrRuntimeRoutine) << c.reference;
    }
}

TEST_F(IntrinsicCheckTest, ElementalArgumentsConform) {
    const std::string arrays = std::string(kDeclarations) + "\nreal a(3, 4), c(4, 3), e(3, 4), v(12), w(3, 4)";
    for (const char* bad : {"mod(a, c)", "max(a, v)"}) {
        compile("program p\n" + arrays + "\nw = " + bad + "\nend\n");
        EXPECT_EQ(numbers(), std::vector<int>{2255}) << bad;
    }
    compile("program p\n" + arrays + "\nw = mod(a, e) + abs(x)\nend\n");
    EXPECT_TRUE(numbers().empty());
    const scan::ProcedureReference* r = reference(arrays, "sum(abs(a))");
    ASSERT_NE(r, nullptr);
    const auto* inner = static_cast<const scan::ProcedureReference*>(r->arguments->first->value);
    ASSERT_EQ(scan::record_kind(inner), scan::kProcedureReferenceKind);
    EXPECT_TRUE(inner->flags & kDfrElementalArrayResult);
    ASSERT_NE(static_cast<const Dco*>(inner->result)->shape, nullptr);
    EXPECT_EQ(static_cast<const Dco*>(inner->result)->shape->rank, 2u);
}

TEST_F(IntrinsicCheckTest, CommonArgumentTypes) {
    const struct {
        int a, b;
        char dialect;
        int common;
    } cases[] = {
        {front::kInteger8, front::kReal4, 'S', front::kReal4},
        {front::kReal4, front::kInteger8, 'F', front::kReal8},
        {front::kComplex4, front::kReal8, 'S', front::kComplex8},
        {front::kInteger8, front::kComplex4, 'F', front::kComplex8},
        {front::kReal16, front::kComplex8, 'S', front::kComplex16},
        {front::kInteger2, front::kReal8, 'S', front::kReal8},
        {front::kInteger1, front::kInteger4, 'S', front::kInteger4},
    };
    for (const auto& c : cases) {
        block_.source_dialect = c.dialect;
        std::uint8_t out = 0;
        EXPECT_EQ(combine_argument_types(&out, c.a, c.b), 0);
        EXPECT_EQ(out, c.common) << c.a << " " << c.b;
    }
    std::uint8_t out = 0;
    EXPECT_EQ(combine_argument_types(&out, front::kLogical4, front::kInteger4), 1);
}

}  // namespace
}  // namespace rzq::sema
