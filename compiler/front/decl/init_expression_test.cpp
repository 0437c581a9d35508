// Initialization expressions parsed by FE1 and evaluated.
#include "front/const/init_expression.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/const/convert.h"
#include "front/const/eval_test_util.h"
#include "front/const/references.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/unit_test_util.h"

namespace rzq::front {
namespace {

using scan::Dex;

class InitExpressionTest : public testing::EvalFixture, public scan::Fe1Sink {
protected:
    void fe1_message(const scan::Fe1Message& m) override { parse_messages.push_back(m.number); }
    void listing_line(const std::string&) override {}

    void SetUp() override {
        EvalFixture::SetUp();
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_entry_ = store_.scan({{"main.f", "program p\nend\n"}}, block_);
        fe1_ = std::make_unique<scan::Fe1Unit>(*unit_entry_, block_, scan::file_name_record("main.f", 6), *this);
        fe1_->run();
        parse_messages.clear();
        node_.position.head.line = 7;
    }
    void text(const std::string& t) {
        statement_.text = t;
        statement_.pieces = {{nullptr, 0, static_cast<int>(t.size())}};
        statement_.node = &node_;
        fe1_->start_lexer(statement_);
    }
    Dex* parse(const std::string& t) {
        text(t);
        Dex* end = nullptr;
        return fe1_->parse_expression(&end);
    }
    il::Var* declare(const std::string& name, bool array, int type = kInteger4) {
        text(name);
        fe1_->lexer.next_token();
        scan::ScopeEntry* e = nullptr;
        EXPECT_EQ(scan::lookup_symbol(fe1_->scopes, &e, 0, fe1_->scopes.scope, scan::symclass::kDataEntity, 0, {}, 0)
                      .status,
                  0);
        il::Var* v = nullptr;
        scan::make_symbol_entry(fe1_->scopes, &v, e->name, false);
        e->object = v;
        v->type = static_cast<std::uint8_t>(type);
        if (array) v->shape_flags |= scan::kShapeArray;
        return v;
    }
    // A named constant with the value.
    il::Var* parameter(const std::string& name, void* value, bool array = false) {
        il::Var* v = declare(name, array, type_of(value));
        v->flags2 |= scan::kVar2NamedConstant;
        scan::attributes_of(v)->value = make_value_run(bound_constant(1), value);
        return v;
    }
    // 0 with the value of the text, or 1.
    int eval(const std::string& t, void** value) {
        Dex* first = parse(t);
        EXPECT_NE(first, nullptr) << t << " " << (parse_messages.empty() ? 0 : parse_messages.front());
        if (!first) return -1;
        Dex* next = nullptr;
        return evaluate_constant_expression(first, &next, value, at());
    }
    Cnt* constant(const std::string& t) {
        void* v = nullptr;
        EXPECT_EQ(eval(t, &v), 0) << t;
        return v && static_cast<il::Record*>(v)->kind == il::kind::kCnt ? static_cast<Cnt*>(v) : nullptr;
    }
    il::Var* array(const std::string& t) {
        void* v = nullptr;
        EXPECT_EQ(eval(t, &v), 0) << t;
        return is_array_object(v) ? static_cast<il::Var*>(v) : nullptr;
    }
    // The runs of an array object as (count, integer value) pairs.
    static std::vector<std::pair<std::int64_t, std::int64_t>> runs(const il::Var* a) {
        std::vector<std::pair<std::int64_t, std::int64_t>> r;
        for (auto* run = reinterpret_cast<const ValueItem*>(a->value_list); run; run = run->next)
            r.emplace_back(integer_value(static_cast<const Cnt*>(run->repeat)),
                           integer_value(static_cast<const Cnt*>(run->value)));
        return r;
    }
    // A failing evaluation and the messages it queued.
    std::vector<int> failure(const std::string& t) {
        void* v = nullptr;
        EXPECT_EQ(eval(t, &v), 1) << t;
        return messages();
    }

    std::vector<int> parse_messages;
    scan::testing::RecordStore store_;
    driver::UnitEntry* unit_entry_ = nullptr;
    std::unique_ptr<scan::Fe1Unit> fe1_;
    scan::AssembledStatement statement_;
    scan::StatementNode node_;
};

TEST_F(InitExpressionTest, PrecedenceAndAssociation) {
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {{"2+3*4", 14}, {"2**3**2", 512}, {"-2**2", -4}, {"10-4-3", 3}, {"(2+3)*4", 20},
                 {"-2+3", 1},   {"2*(3+4)-1", 13}, {"7/2*2", 6}};
    for (const Case& c : cases) {
        Cnt* v = constant(c.text);
        ASSERT_NE(v, nullptr) << c.text;
        EXPECT_EQ(v->type, kInteger4) << c.text;
        EXPECT_EQ(integer_value(v), c.value) << c.text;
    }
    EXPECT_TRUE(messages().empty());
}

TEST_F(InitExpressionTest, NamedConstantsInExpressions) {
    Cnt* j = constant("2**3**2");
    parameter("J", j);
    Cnt* m = constant("J*2");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(integer_value(m), 1024);
    // The bounds of REAL A(N, N+1) with N = 10.
    parameter("N", constant("10"));
    EXPECT_EQ(integer_value(constant("N")), 10);
    EXPECT_EQ(integer_value(constant("N+1")), 11);
}

TEST_F(InitExpressionTest, LogicalAndCharacterOperations) {
    Cnt* v = constant(".NOT. .TRUE. .AND. .FALSE.");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, kLogical4);
    EXPECT_EQ(v->word(0), 0u);
    v = constant("'AB' // 'CD'");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(chars(v), "ABCD");
    v = constant("1 .LT. 2 .AND. 'A' .EQ. 'A '");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->word(0), 1u);
    v = constant("1 + 2.5");
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->type, kReal4);
    EXPECT_EQ(as_real4(v), 3.5f);
}

TEST_F(InitExpressionTest, FailuresGiveTheirMessages) {
    EXPECT_EQ(failure("2147483647 + 1"), std::vector<int>{1049});
}

TEST_F(InitExpressionTest, MoreFailures) {
    struct Case {
        const char* text;
        int message;
    } cases[] = {{"65536 * 65536", 1049}, {"1.0 / (-0.0)", 1049}, {"2**0.5", 1439}, {"(Z'1F')", 1439}};
    for (const Case& c : cases) {
        unit_.message_groups = nullptr;
        EXPECT_EQ(failure(c.text), std::vector<int>{c.message}) << c.text;
    }
}

TEST_F(InitExpressionTest, AVariableIsNoConstant) {
    declare("M", false);
    EXPECT_EQ(failure("M + 1"), std::vector<int>{1185});
    EXPECT_EQ(insert_of(1185), "M");
}

TEST_F(InitExpressionTest, ArrayConstructors) {
    il::Var* a = array("(/10, 20, 30/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(element_count(a), 3);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 10}, {1, 20}, {1, 30}}));
    a = array("(/1, 2.0/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kReal4);
    EXPECT_EQ(element_count(a), 2);
    EXPECT_EQ(messages(), std::vector<int>{2123});
    a = array("(/(7, I = 1, 3)/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 7}}));
    a = array("(/(I, I = 5, 1)/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(element_count(a), 0);
    EXPECT_EQ(a->type, kInteger4);
    EXPECT_TRUE(runs(a).empty());
    a = array("(/(I, I = 1, 5, 0)/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(element_count(a), 0);
    a = array("(/(I*I, I = 1, 3), 0/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 4}, {1, 9}, {1, 0}}));
    a = array("(/((I+J, I = 1, 2), J = 10, 20, 10)/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 11}, {1, 12}, {1, 21}, {1, 22}}));
}

TEST_F(InitExpressionTest, HugeConstructorsAreRefused) {
    EXPECT_EQ(failure("(/(0, I = 1, 2000000000)/)"), std::vector<int>{520});
}

TEST_F(InitExpressionTest, ImpliedDoReusingItsVariable) {
    unit_.message_groups = nullptr;
    EXPECT_EQ(failure("(/((I, I = 1, 2), I = 1, 3)/)"), std::vector<int>{2320});
    EXPECT_EQ(insert_of(2320), "I");
}

TEST_F(InitExpressionTest, ImpliedDoOverANamedConstant) {
    unit_.message_groups = nullptr;
    parameter("K", constant("2"));
    EXPECT_EQ(failure("(/(K, K = 1, 3)/)"), std::vector<int>{1503});
    EXPECT_EQ(insert_of(1503), "K");
}

TEST_F(InitExpressionTest, CharacterConstructorLengths) {
    il::Var* a = array("(/'AB', 'CDE'/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(character_length_of(a), 3u);
    EXPECT_EQ(messages(), std::vector<int>{2137});
    const auto* run = reinterpret_cast<const ValueItem*>(a->value_list);
    EXPECT_EQ(chars(static_cast<const Cnt*>(run->value)), "AB ");
}

TEST_F(InitExpressionTest, ElementByElementOperations) {
    il::Var* a = array("(/1, 2, 3/) + 10");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 11}, {1, 12}, {1, 13}}));
    a = array("(/1, 2, 3/) .GT. (/0, 5, 0/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->type, kLogical4);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 0}, {1, 1}}));
    a = array("(/1, 1, 2/) .EQ. (/1, 1, 3/)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}, {1, 0}}));
    EXPECT_EQ(failure("(/1, 2/) + (/1, 2, 3/)"), std::vector<int>{2105});
}

TEST_F(InitExpressionTest, ElementsAndSectionsOfANamedConstant) {
    il::Var* value = array("(/10, 20, 30/)");
    ASSERT_NE(value, nullptr);
    parameter("A", value, true);
    Cnt* e = constant("A(2)");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(integer_value(e), 20);
    il::Var* s = array("A(3:1:-1)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(runs(s), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 30}, {1, 20}, {1, 10}}));
    s = array("A(2:)");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(runs(s), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 20}, {1, 30}}));
    e = constant("A(2.0)");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(integer_value(e), 20);
    unit_.message_groups = nullptr;
    EXPECT_EQ(failure("A(1:3:0)"), std::vector<int>{2240});
    unit_.message_groups = nullptr;
    EXPECT_EQ(failure("A(4)"), std::vector<int>{530});
    unit_.message_groups = nullptr;
    EXPECT_EQ(failure("A(1, 1)"), std::vector<int>{2219});
}

TEST_F(InitExpressionTest, SubstringsOfANamedConstant) {
    parameter("C", constant("'HELLO'"));
    Cnt* c = constant("C(2:3)");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(chars(c), "EL");
    c = constant("C(4:2)");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->char_length(), 0u);
    c = constant("C(:2) // C(5:)");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(chars(c), "HEO");
    EXPECT_EQ(failure("C(0:2)"), std::vector<int>{508});
}

TEST_F(InitExpressionTest, CopiesReplaceTheVariable) {
    il::Var* i = declare("I", false);
    Dex* first = parse("I * 2 + I, 5");
    ASSERT_NE(first, nullptr);
    Dex* next = nullptr;
    Dex* copy = copy_expression_list(first, &next, i, bound_constant(4));
    EXPECT_EQ(next, nullptr);  // the parser's expression ends at the comma
    void* v = nullptr;
    Dex* after = nullptr;
    int terminator = 0;
    ASSERT_EQ(eval_init_expression(copy, &after, &v, &terminator, at()), 0);
    EXPECT_EQ(terminator, init_op::kComma);
    EXPECT_EQ(integer_value(static_cast<Cnt*>(v)), 12);
    // The parser's list is untouched.
    EXPECT_EQ(first->operand, i);
}

TEST_F(InitExpressionTest, ReferencesOfAnExpression) {
    il::Var* n = parameter("N", constant("10"));
    il::Var* x = declare("X", false);
    Dex* first = parse("(/(N + X + I, I = 1, N)/)");
    ASSERT_NE(first, nullptr);
    CrossReference* list = nullptr;
    record_expression_references(first, &node_, &list);
    int named = 0, variables = 0, definitions = 0;
    for (const CrossReference* r = list; r; r = r->next) {
        EXPECT_EQ(r->statement, &node_);
        if (r->object == n && r->usage == xref_usage::kNamedConstant) ++named;
        if (r->object == x && r->usage == xref_usage::kVar) ++variables;
        if (r->occurrence == kOccurrenceDefinition) ++definitions;
    }
    EXPECT_EQ(named, 2);
    EXPECT_EQ(variables, 1);
    EXPECT_EQ(definitions, 1);
    CrossReference* owner = nullptr;
    CrossReference* r = add_reference(&node_, x, kOccurrenceDeclaration, xref_usage::kVar, &owner);
    EXPECT_EQ(owner, r);
}

TEST_F(InitExpressionTest, IntrinsicNamesByLanguageLevel) {
    auto name = [](const char* t) {
        const std::size_t len = std::strlen(t);
        auto* s = static_cast<il::Spl*>(alloc_general(static_cast<std::uint32_t>(sizeof(il::Spl) + len + 1)));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(len);
        std::memcpy(s->text(), t, len + 1);
        return s;
    };
    block_.language_level = '7';
    EXPECT_EQ(intrinsic_name_class(name("SIZE")), 0);
    EXPECT_EQ(intrinsic_name_class(name("ABS")), 1);
    block_.language_level = '9';
    EXPECT_EQ(intrinsic_name_class(name("SIZE")), 1);
    EXPECT_EQ(intrinsic_name_class(name("NULL")), 2);
    EXPECT_EQ(intrinsic_name_class(name("FOO")), 0);
}

// Intrinsic references.
class IntrinsicReferenceTest : public InitExpressionTest {
protected:
    std::int64_t value(const std::string& t) {
        Cnt* c = constant(t);
        return c ? integer_value(c) : -999999;
    }
    // A variable with constant bounds (lower, upper) per dimension.
    il::Var* array_variable(const std::string& name, std::initializer_list<std::pair<int, int>> bounds) {
        il::Var* v = declare(name, true);
        const Cnt* lower[kMaxRank];
        const Cnt* extents[kMaxRank];
        int rank = 0;
        for (const auto& b : bounds) {
            lower[rank] = bound_constant(b.first);
            extents[rank] = bound_constant(b.second >= b.first ? b.second - b.first + 1 : 0);
            ++rank;
        }
        il::Var* shape = make_shaped_object(kInteger4, 0, nullptr, rank, lower, extents, nullptr);
        v->array_descriptor = shape->array_descriptor;
        return v;
    }
    std::vector<int> failure_of(const std::string& t) {
        unit_.message_groups = nullptr;
        return failure(t);
    }
};

TEST_F(IntrinsicReferenceTest, ValuesOfElementalAndInquiryFunctions) {
    struct Case {
        const char* text;
        std::int64_t value;
    } cases[] = {
        {"SELECTED_INT_KIND(18)", 8}, {"SELECTED_INT_KIND(19)", -1}, {"SELECTED_REAL_KIND(6, 300)", 8},
        {"SELECTED_REAL_KIND(40, 5000)", -3}, {"MODULO(-7, 3)", 2}, {"MOD(-7, 3)", -1}, {"ISHFTC(6, -1, 3)", 3},
        {"INDEX('ABCABC', 'BC', .TRUE.)", 5}, {"INDEX('ABCABC', 'BC')", 2}, {"RANGE(1.0)", 37},
        {"TRANSFER(1.0, 0)", 1065353216}, {"TRANSFER('AB', 0_2)", 16961}, {"MAX(1, 7, 3)", 7}, {"MIN(4, -2)", -2},
        {"IAND(12, 10)", 8}, {"IOR(12, 10)", 14}, {"IEOR(12, 10)", 6}, {"NOT(0)", -1}, {"IBSET(0, 3)", 8},
        {"IBITS(14, 1, 2)", 3}, {"ISHFT(1, 4)", 16}, {"ISHFT(-1, -28)", 15}, {"ABS(-5)", 5}, {"SIGN(3, -1)", -3},
        {"DIM(5, 2)", 3}, {"DIM(2, 5)", 0}, {"ICHAR('A')", 65}, {"LEN_TRIM('AB  ')", 2}, {"LEN('ABC')", 3},
        {"KIND(1.0_8)", 8}, {"BIT_SIZE(1_2)", 16}, {"DIGITS(1)", 31}, {"HUGE(1_1)", 127}, {"PRECISION(1.0)", 6},
        {"SCAN('FORTRAN', 'TR')", 3}, {"VERIFY('AAB', 'A')", 3}, {"INT(7, 8)", 7},
        {"INT(-7_2)", -7},
    };
    for (const Case& c : cases) EXPECT_EQ(value(c.text), c.value) << c.text;
    EXPECT_TRUE(messages().empty()) << messages().front();
    EXPECT_EQ(chars(constant("REPEAT('AB', 3)")), "ABABAB");
    EXPECT_EQ(chars(constant("TRIM('AB  ')")), "AB");
    EXPECT_EQ(chars(constant("ADJUSTR('AB  ')")), "  AB");
    EXPECT_EQ(chars(constant("CHAR(66)")), "B");
    parameter("C", constant("REPEAT('AB', 3)"));
    EXPECT_EQ(value("LEN(C)"), 6);
    EXPECT_EQ(constant("EPSILON(1.0_8)")->word(1), 0x3CB00000u);
}

TEST_F(IntrinsicReferenceTest, RefusalsAndTheirMessages) {
    struct Case {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {
        {"MOD(5, 0)", {540}}, {"MAX(1, 2, A2=3)", {2271}}, {"ABS(-2147483647-1)", {1049}}, {"ABS(-1.5)", {567}},
        {"SIN(1.0)", {560}}, {"REPEAT('AB', 32501)", {1407}}, {"MAX(1)", {2210}}, {"IBSET(1, 40)", {2206}},
        {"ISHFTC(SHIFT=1, SIZE=3)", {2272}}, {"INT(2.5)", {567}}, {"INDEX('A', 'B', C=1)", {2270}},
    };
    for (const Case& c : cases) EXPECT_EQ(failure_of(c.text), c.numbers) << c.text;
    EXPECT_EQ(insert_of(2270), "INDEX");
    unit_.message_groups = nullptr;
    failure("SIN(1.0)");
    EXPECT_EQ(insert_of(560), "SIN");
}

TEST_F(IntrinsicReferenceTest, ShiftOutOfRangeWarnsAndGivesZero) {
    EXPECT_EQ(value("ISHFT(1, 40)"), 0);
    EXPECT_EQ(messages(), std::vector<int>{2237});
}

TEST_F(IntrinsicReferenceTest, KindWarningsOfSpecificNamesKeepTheValue) {
    struct Case {
        const char* text;
        std::int64_t value;
        bool warned;
    } cases[] = {
        {"IABS(-3_1)", 3, true}, {"IABS(-3)", 3, false}, {"IABS(-3_8)", 3, true}, {"MAX0(1_1, 2_1)", 2, true},
        {"ISIGN(3, -1)", -3, false},
    };
    for (const Case& c : cases) {
        unit_.message_groups = nullptr;
        EXPECT_EQ(value(c.text), c.value) << c.text;
        EXPECT_EQ(messages(), c.warned ? std::vector<int>{2207} : std::vector<int>{}) << c.text;
    }
    unit_.message_groups = nullptr;
    value("IABS(-3_1)");
    EXPECT_EQ(insert_of(2207), "IABS");
}

TEST_F(IntrinsicReferenceTest, MixedKindsAndLongIcharArgumentsUnderConformanceChecking) {
    EXPECT_EQ(value("MOD(7_2, 4)"), 3);
    EXPECT_EQ(value("ICHAR('AB')"), 65);
    EXPECT_TRUE(messages().empty());
    block_.f95_standard_level = 4;
    EXPECT_EQ(value("MOD(7_2, 4)"), 3);
    EXPECT_EQ(messages(), std::vector<int>{3202});
    EXPECT_EQ(insert_of(3202), "MOD");
    unit_.message_groups = nullptr;
    EXPECT_EQ(value("MAX(1, 2, 3)"), 3);
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(value("ICHAR('AB')"), 65);
    EXPECT_EQ(messages(), std::vector<int>{3202});
}

TEST_F(IntrinsicReferenceTest, LanguageLevelGatesTheFortran90Rows) {
    block_.language_level = '7';
    EXPECT_EQ(failure("MODULO(-7, 3)"), (std::vector<int>{560, 2212}));  // queued in number order
    unit_.message_groups = nullptr;
    EXPECT_EQ(value("MOD(-7, 3)"), -1);
}

TEST_F(IntrinsicReferenceTest, BoundsAndLengthsOfDesignators) {
    array_variable("A", {{1, 10}});
    EXPECT_EQ(value("SIZE(A(2:9:3))"), 3);
    EXPECT_EQ(value("SIZE(A(9:2))"), 0);
    EXPECT_EQ(value("SIZE(A(9:2:-3))"), 3);
    EXPECT_EQ(value("UBOUND(A(3:7), 1)"), 5);
    EXPECT_EQ(value("SIZE(A)"), 10);
    EXPECT_EQ(failure_of("SIZE(A(0:3))"), std::vector<int>{530});
    EXPECT_EQ(insert_of(530), "A");
    il::Var* c = declare("C", false, kCharacter);
    c->descriptor = make_temporary(nullptr, kCharacter, 0, 0, integer(kInteger4, 8), 84, 0)->descriptor;
    unit_.message_groups = nullptr;
    EXPECT_EQ(value("LEN(C(3:5))"), 3);
    EXPECT_EQ(value("LEN(C(:))"), 8);
    EXPECT_EQ(value("LEN(C)"), 8);
    EXPECT_EQ(failure_of("LEN(C(0:3))"), std::vector<int>{508});
    array_variable("B", {{2, 5}, {0, 2}});
    unit_.message_groups = nullptr;
    EXPECT_EQ(value("SIZE(B)"), 12);
    EXPECT_EQ(value("SIZE(B, 2)"), 3);
    il::Var* shape = array("SHAPE(B)");
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(runs(shape), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 4}, {1, 3}}));
    array_variable("E", {{5, 4}});
    EXPECT_EQ(value("LBOUND(E, 1)"), 1);
    EXPECT_EQ(value("UBOUND(E, 1)"), 0);
    EXPECT_EQ(value("LBOUND(ARRAY=B, DIM=2)"), 0);
}

TEST_F(IntrinsicReferenceTest, ArrayValuedResults) {
    il::Var* a = array("TRANSFER((/1_2, 2_2/), 0, 3)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{3, 131073}}));
    a = array("IAND((/1, 3/), 1)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}}));
    a = array("ABS((/-1, 1/))");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{2, 1}}));
    a = array("MAX((/1, 5/), 3)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 3}, {1, 5}}));
}

TEST_F(IntrinsicReferenceTest, Reshape) {
    il::Var* a = array("RESHAPE((/1, 2, 3, 4, 5, 6/), (/2, 3/), ORDER=(/2, 1/))");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(rank_of(a), 2);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 4}, {1, 2}, {1, 5}, {1, 3}, {1, 6}}));
    a = array("RESHAPE((/1, 2/), (/5/), PAD=(/0/))");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 2}, {3, 0}}));
    a = array("RESHAPE((/1, 2/), (/2, 3/), PAD=(/7, 8/))");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 2}, {1, 7}, {1, 8}, {1, 7}, {1, 8}}));
    EXPECT_TRUE(messages().empty());
    EXPECT_EQ(failure_of("RESHAPE((/1, 2/), (/3/))"), std::vector<int>{564});
    EXPECT_EQ(failure_of("RESHAPE((/1, 2/), (/2/), ORDER=(/2/))"), std::vector<int>{566});
    EXPECT_EQ(failure_of("RESHAPE((/1, 2/), (/-1/))"), std::vector<int>{565});
}

TEST_F(IntrinsicReferenceTest, TransferRepeatsItsLastElement) {
    il::Var* a = array("TRANSFER(1_8, (/0/))");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 1}, {1, 0}}));
    a = array("TRANSFER((/1_2, 2_2, 3_2/), 0, 3)");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(runs(a), (std::vector<std::pair<std::int64_t, std::int64_t>>{{1, 131073}, {2, 3}}));
}

TEST_F(IntrinsicReferenceTest, NullIsTheRoutineRecordOfItsCode) {
    Dex* first = parse("NULL()");
    ASSERT_NE(first, nullptr);
    Dex* next = nullptr;
    void* v = nullptr;
    ASSERT_EQ(evaluate_constant_expression(first, &next, &v, at()), 0);
    ASSERT_EQ(scan::record_kind(v), il::kind::kInd);
    EXPECT_EQ(static_cast<il::Ind*>(v)->key, 254u);
    declare("P", false);
    EXPECT_EQ(failure_of("NULL(P)"), std::vector<int>{2258});
}

// T(values): a structure constructor chain as the parser builds it.
class StructureConstructorTest : public testing::EvalFixture {
protected:
    il::Var* component(const char* name, int type) {
        auto* c = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
        c->kind = il::kind::kVar;
        c->type = static_cast<std::uint8_t>(type);
        c->name.spelling = spelling(name);
        if (last_) last_->link = c;
        else type_.first_component = c;
        last_ = c;
        ++type_.member_count;
        return c;
    }
    il::Spl* spelling(const char* t) {
        const std::size_t n = std::strlen(t);
        auto* s = static_cast<il::Spl*>(alloc_general(static_cast<std::uint32_t>(sizeof(il::Spl) + n + 1)));
        s->kind = il::kind::kSpl;
        s->length = static_cast<std::uint16_t>(n);
        std::memcpy(s->text(), t, n + 1);
        return s;
    }
    Dex* node(std::uint8_t op, void* operand) {
        auto* d = static_cast<Dex*>(alloc_general(sizeof(Dex)));
        d->kind = kExpressionKind;
        d->op = op;
        d->operand = operand;
        return d;
    }
    // T(v1, ..., vn)
    Dex* constructor(std::vector<void*> values) {
        type_.kind = scan::kDerivedTypeKind;
        type_.name = spelling("T");
        binding_.kind = scan::kTypeNameBindingKind;
        binding_.definition = &type_;
        Dex* head = node(init_op::kStructureOpen, &binding_);
        head->item_count = static_cast<std::uint32_t>(values.size());
        Dex* tail = head;
        for (std::size_t i = 0; i < values.size(); ++i) {
            tail->next = node(i + 1 == values.size() ? init_op::kRightParen : init_op::kComma, values[i]);
            tail = tail->next;
        }
        Dex* group = node(init_op::kEnd, head);
        group->form = dex_form::kStructureConstructor;
        return group;
    }
    scan::DerivedTypeDef type_{};
    scan::TypeNameBinding binding_{};
    il::Var* last_ = nullptr;
};

TEST_F(StructureConstructorTest, ValuesTakeTheirComponentsTypes) {
    component("I", kInteger4);
    component("X", kReal8);
    component("C", kCharacter)->descriptor = make_temporary(nullptr, kCharacter, 0, 0, integer(kInteger4, 3), 84, 0)->descriptor;
    void* v = nullptr;
    Dex* next = nullptr;
    ASSERT_EQ(evaluate_constant_expression(constructor({integer(kInteger4, 1), integer(kInteger4, 2), text(kCharacter, "A")}),
                                           &next, &v, at()),
              0);
    ASSERT_TRUE(is_constant_object(v));
    auto* object = static_cast<il::Var*>(v);
    EXPECT_EQ(object->type, kDerived);
    EXPECT_EQ(static_cast<const scan::Attributes*>(object->attributes)->derived_type, &type_);
    const auto* run = reinterpret_cast<const ValueItem*>(object->value_list);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(run->value)), 1);
    run = run->next;
    EXPECT_EQ(as_real8(static_cast<const Cnt*>(run->value)), 2.0);
    run = run->next;
    EXPECT_EQ(chars(static_cast<const Cnt*>(run->value)), "A  ");
    EXPECT_TRUE(messages().empty());
}

TEST_F(StructureConstructorTest, AComponentOfANamedConstant) {
    component("I", kInteger4);
    il::Var* x = component("X", kInteger4);
    void* v = nullptr;
    Dex* next = nullptr;
    ASSERT_EQ(evaluate_constant_expression(constructor({integer(kInteger4, 1), integer(kInteger4, 7)}), &next, &v, at()),
              0);
    // S%X for the named constant S of that value.
    auto* s = static_cast<il::Var*>(alloc_general(sizeof(il::Var)));
    s->kind = il::kind::kVar;
    s->type = kDerived;
    s->flags2 |= scan::kVar2NamedConstant;
    auto* dpd = static_cast<scan::Attributes*>(alloc_general(sizeof(scan::Attributes)));
    dpd->kind = scan::kAttributesKind;
    dpd->value = make_value_run(bound_constant(1), v);
    s->attributes = dpd;
    Dex* head = node(51, s);
    head->next = node(init_op::kEnd, x);
    Dex* chain = node(init_op::kEnd, head);
    chain->form = dex_form::kComponents;
    void* value = nullptr;
    ASSERT_EQ(evaluate_constant_expression(chain, &next, &value, at()), 0);
    EXPECT_EQ(integer_value(static_cast<const Cnt*>(value)), 7);
}

TEST_F(StructureConstructorTest, OneValueTooFew) {
    component("I", kInteger4);
    component("J", kInteger4);
    void* v = nullptr;
    Dex* next = nullptr;
    EXPECT_EQ(evaluate_constant_expression(constructor({integer(kInteger4, 1)}), &next, &v, at()), 1);
    EXPECT_EQ(messages(), std::vector<int>{2131});
    EXPECT_EQ(insert_of(2131), "T");
}

TEST_F(StructureConstructorTest, AValueOfAnotherClass) {
    component("L", kLogical4);
    void* v = nullptr;
    Dex* next = nullptr;
    EXPECT_EQ(evaluate_constant_expression(constructor({integer(kInteger4, 1)}), &next, &v, at()), 1);
    EXPECT_EQ(messages(), std::vector<int>{2130});
}

}  // namespace
}  // namespace rzq::front
