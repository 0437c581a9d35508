// The expression parser over single expressions in a parsed unit's scope.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "front/scan/fe1.h"
#include "front/const/declaration_records.h"
#include "front/scan/names.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class ExpressionTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override { messages.push_back(m.number); }
    void listing_line(const std::string&) override {}

    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_ = store_.scan({{"main.f", "program p\nend\n"}}, block_);
        fe1_ = std::make_unique<Fe1Unit>(*unit_, block_, file_name_record("main.f", 6), *this);
        fe1_->run();
        messages.clear();
        node_.position.head.line = 7;
    }
    void text(const std::string& t) {
        statement_.text = t;
        statement_.pieces = {{nullptr, 0, static_cast<int>(t.size())}};
        statement_.node = &node_;
        fe1_->start_lexer(statement_);
    }
    Dex* parse(const std::string& t, Dex** last = nullptr) {
        text(t);
        Dex* end = nullptr;
        Dex* first = fe1_->parse_expression(&end);
        if (last) *last = end;
        return first;
    }
    // A variable of the scope, made an array when asked.
    il::Var* declare(const std::string& name, bool array) {
        text(name);
        fe1_->lexer.next_token();
        ScopeEntry* e = nullptr;
        EXPECT_EQ(lookup_symbol(fe1_->scopes, &e, 0, fe1_->scopes.scope, symclass::kDataEntity, 0, {}, 0).status, 0);
        il::Var* v = nullptr;
        make_symbol_entry(fe1_->scopes, &v, e->name, false);
        e->object = v;
        if (array) v->shape_flags |= kShapeArray;
        return v;
    }
    // The name's entry bound to the object.
    void bind(const std::string& name, void* object) {
        text(name);
        fe1_->lexer.next_token();
        ScopeEntry* e = nullptr;
        ASSERT_EQ(lookup_symbol(fe1_->scopes, &e, 0, fe1_->scopes.scope, symclass::kDataEntity, 0, {}, 0).status, 0);
        e->object = object;
    }
    static std::vector<Dex*> chain(Dex* first) {
        std::vector<Dex*> v;
        for (Dex* d = first; d; d = d->next) v.push_back(d);
        return v;
    }
    static std::vector<int> codes(Dex* first) {
        std::vector<int> v;
        for (Dex* d = first; d; d = d->next) v.push_back(d->op);
        return v;
    }

    std::vector<int> messages;
    driver::OptionBlock block_{};
    testing::RecordStore store_;
    driver::UnitEntry* unit_ = nullptr;
    std::unique_ptr<Fe1Unit> fe1_;
    AssembledStatement statement_;
    StatementNode node_;
};

TEST_F(ExpressionTest, OperatorsStayInSourceOrder) {
    Dex* last = nullptr;
    Dex* first = parse("A + B * C", &last);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(codes(first), (std::vector<int>{3, 5, 48}));
    for (Dex* d : chain(first)) {
        EXPECT_EQ(d->form, 0);
        EXPECT_NE(d->operand, nullptr);
    }
    EXPECT_EQ(last, chain(first).back());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ExpressionTest, SubscriptListIsACountedGroup) {
    il::Var* a = declare("A", true);
    Dex* first = parse("A(I, J:K) + 1");
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(chain(first).size(), 2u);
    EXPECT_EQ(first->form, 1);
    EXPECT_EQ(first->op, 3);
    Dex* head = static_cast<Dex*>(first->operand);
    EXPECT_EQ(head->operand, a);
    EXPECT_EQ(head->item_count, 2u);
    EXPECT_EQ(codes(head), (std::vector<int>{29, 21, 22, 37}));
    EXPECT_EQ(first->next->op, 48);
}

TEST_F(ExpressionTest, UndeclaredNameWithParenthesesIsDecidedByColon) {
    struct Case {
        const char* text;
        int form;
        int head_code;
    } cases[] = {{"F(2)", 2, 31}, {"S(2:3)", 4, 30}, {"G(1, 2)", 2, 31}, {"(A + B) * C", 4, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Dex* first = parse(c.text);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(first->form, c.form);
        EXPECT_EQ(static_cast<Dex*>(first->operand)->op, c.head_code);
    }
    EXPECT_TRUE(messages.empty());
    Dex* f = parse("F(2)");
    auto* ref = static_cast<ProcedureReference*>(static_cast<Dex*>(f->operand)->operand);
    EXPECT_EQ(ref->kind, kProcedureReferenceKind);
    EXPECT_EQ(static_cast<Dex*>(f->operand)->item_count, 1u);
    Dex* empty = parse("H()");
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(static_cast<Dex*>(empty->operand)->item_count, 0u);
}

TEST_F(ExpressionTest, ArrayConstructorWithImpliedDo) {
    Dex* first = parse("(/ 1, 2, (I, I = 1, 3) /)");
    ASSERT_NE(first, nullptr) << (messages.empty() ? 0 : messages.front());
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(first->form, 5);
    EXPECT_EQ(first->op, 48);
    Dex* head = static_cast<Dex*>(first->operand);
    EXPECT_EQ(head->op, 40);
    EXPECT_EQ(head->item_count, 3u);
    std::vector<Dex*> items = chain(head);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[3]->form, 8);
    Dex* implied = static_cast<Dex*>(items[3]->operand);
    EXPECT_EQ(implied->op, 63);
    EXPECT_EQ(implied->item_count, 1u);
    EXPECT_EQ(codes(implied), (std::vector<int>{63, 64}));
    auto* control = static_cast<ImpliedDoControl*>(implied->operand);
    EXPECT_EQ(control->kind, kImpliedDoControlKind);
    ASSERT_NE(control->do_variable, nullptr);
    EXPECT_EQ(codes(control->start), std::vector<int>{48});
    EXPECT_EQ(codes(control->end), std::vector<int>{48});
    EXPECT_EQ(control->flags & 1, 0);
    ASSERT_NE(control->step, nullptr);
}

TEST_F(ExpressionTest, Errors) {
    struct Case {
        const char* text;
        int number;   // 0: accepted
    } cases[] = {
        {"(A, B)", 1160},  {"1 .NOT.", 1035}, {".NOT. 1", 0},      {"A * -B", 1035},
        {"F(1:2:3:4)", 0}, {"(A)(1:2)", 1104}, {"(/ 1, 2 )", 1034}, {"F(1", 1034},
        {"-A + 2", 0},     {"A .AND. .NOT. B", 0}, {"W(1)(2:3)", 2203},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        Dex* first = parse(c.text);
        if (c.number == 0) {
            EXPECT_NE(first, nullptr);
            EXPECT_TRUE(messages.empty());
        } else {
            EXPECT_EQ(first, nullptr);
            EXPECT_EQ(messages, std::vector<int>{c.number});
        }
    }
}

TEST_F(ExpressionTest, ThirdColonInASubscriptIsRejected) {
    declare("A", true);
    messages.clear();
    EXPECT_EQ(parse("A(1:2:3:4)"), nullptr);
    EXPECT_EQ(messages, std::vector<int>{1116});
    messages.clear();
    EXPECT_NE(parse("A(1:2:3)"), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ExpressionTest, KeywordArgumentAndDesignator) {
    Dex* first = parse("S(X = 1)");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(codes(static_cast<Dex*>(first->operand)), (std::vector<int>{31, 52, 37}));
    declare("X", true);
    text("X(I) = 1");
    Dex* end = nullptr;
    Dex* target = fe1_->read_designator(&end);
    ASSERT_NE(target, nullptr) << (messages.empty() ? 0 : messages.front());
    EXPECT_EQ(target, end);
    EXPECT_EQ(target->op, 27);
    EXPECT_EQ(fe1_->lexer.op, 27);
}

TEST_F(ExpressionTest, ExpressionEndsAtTheOperatorThatEndsIt) {
    Dex* last = nullptr;
    ASSERT_NE(parse("A + 1, B", &last), nullptr);
    EXPECT_EQ(last->op, 21);
    EXPECT_EQ(fe1_->lexer.op, 21);
}

// Structure constructors and component references of types read from a
// module with private components, or holding a UNION; a statement function
// referenced in its own definition.
TEST_F(ExpressionTest, TypeAndStatementFunctionReferences) {
    il::Pud other{};
    DerivedTypeDef t{};
    t.kind = kDerivedTypeKind;
    TypeNameBinding binding{};
    binding.kind = kTypeNameBindingKind;
    binding.definition = &t;
    bind("T", &binding);
    struct Case {
        std::uint32_t flags;
        const il::Pud* owner;
        std::vector<int> numbers;
    } cases[] = {
        {0, nullptr, {}},
        {kTypeFlagUnion, nullptr, {1377}},
        {kTypeFlagPrivateComponents, &other, {1366}},
        {kTypeFlagPrivateComponents, fe1_->scopes.scope, {}},   // the unit's own type
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        t.type_flags = c.flags;
        t.owner = c.owner;
        messages.clear();
        Dex* first = parse("T(1)");
        EXPECT_EQ(messages, c.numbers);
        EXPECT_EQ(first == nullptr, !c.numbers.empty());
    }
    // A component of such a type.
    il::Var* x = declare("X", false);
    x->type = 18;
    Attributes a{};
    a.derived_type = &t;
    x->attributes = &a;
    t.type_flags = kTypeFlagPrivateComponents;
    t.owner = &other;
    messages.clear();
    EXPECT_EQ(parse("X%C"), nullptr);
    EXPECT_EQ(messages, std::vector<int>{1367});
    decl::StatementFunction f{};
    f.kind = decl::kStatementFunctionKind;
    bind("F", &f);
    messages.clear();
    EXPECT_NE(parse("F(1) + 1"), nullptr);
    EXPECT_TRUE(messages.empty());
    fe1_->defined_statement_function = &f;
    EXPECT_EQ(parse("F(1) + 1"), nullptr);
    EXPECT_EQ(messages, std::vector<int>{1038});
}

// Under the standard check an array constructor in a statement-function
// definition is noted, and parsing goes on.
class StandardExpressionTest : public ExpressionTest {
protected:
    void SetUp() override {
        block_.f95_standard_level = 4;
        ExpressionTest::SetUp();
    }
};

TEST_F(StandardExpressionTest, ConstructorInAStatementFunctionDefinition) {
    EXPECT_NE(parse("SUM((/ 1, 2 /))"), nullptr);
    EXPECT_TRUE(messages.empty());
    node_.code = code::kStatementFunction;
    EXPECT_NE(parse("SUM((/ 1, 2 /)) + 1"), nullptr);
    EXPECT_EQ(messages, std::vector<int>{3122});
}

}  // namespace
}  // namespace rzq::scan
