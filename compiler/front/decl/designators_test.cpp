// Designators, DATA items and initial values, dummy-argument lists and
// calling-convention keywords.
#include "front/decl/decl_test_util.h"
#include "front/decl/declaration_statements.h"

namespace rzq::decl {
namespace {

using Designator = testing::DeclFixture;

TEST_F(Designator, SubscriptsAndSubstrings) {
    il::Var* a = declare("A", true);
    declare("C")->flags3 |= scan::kVar3ExplicitType;
    struct Case {
        const char* text;
        std::vector<int> numbers;
        int form;
    } cases[] = {
        {"A(1:2:3:4) = 0", {1619}, -1},
        {"A(1:2:3) = 0", {}, 1},
        {"A(:) = 0", {}, 1},
        {"A(1,,2) = 0", {1619}, -1},
        {"A(1:2:) = 0", {1619}, -1},
        {"A(2) = 0", {}, 1},
        {"A(2)(1:2) = 0", {}, 4},
        {"A = 0", {}, 0},
        {"A + 1", {1104}, -1},
        {"C(1:2) = 0", {}, 4},
        {"C(1:) = 0", {}, 4},
        {"C(1) = 0", {1104}, -1},
        {"C(1,2) = 0", {1619}, -1},
        {"C(1:2:3) = 0", {1619}, -1},
        {"1 = 0", {1110}, -1},
        {"G(1) = 0", {}, 2},   // not declared: a function reference
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text(c.text);
        messages.clear();
        scan::Dex* out = nullptr;
        scan::Dex* d = fe1_->read_designator(&out);
        EXPECT_EQ(numbers(), c.numbers);
        if (c.form < 0) {
            EXPECT_EQ(d, nullptr);
            EXPECT_EQ(out, nullptr);
            continue;
        }
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(out, d);
        EXPECT_EQ(d->form, c.form);
        EXPECT_EQ(d->op, scan::opc::kAssign);
        EXPECT_EQ(fe1_->lexer.op, scan::opc::kAssign);
    }
    text("A(1:2:3:4) = 0");
    messages.clear();
    fe1_->read_designator(nullptr);
    ASSERT_EQ(numbers(), std::vector<int>{1619});
    EXPECT_EQ(messages[0].insert, "A");
    EXPECT_TRUE(a->flags3 & scan::kVar3SectionUse);
}

TEST_F(Designator, ComponentSelectors) {
    declare("I");
    text("I%J = 0");
    EXPECT_EQ(fe1_->read_designator(nullptr), nullptr);
    ASSERT_EQ(numbers(), std::vector<int>{1400});
    EXPECT_EQ(messages[0].column, 1);
    // After a function reference's argument list: 1400 at the designator's start.
    il::Var* f = declare("F");
    scan::attributes_of(f)->attributes |= scan::kAttrFunction;
    messages.clear();
    text("F(1)%C = 0");
    EXPECT_EQ(fe1_->read_designator(nullptr), nullptr);
    ASSERT_EQ(numbers(), std::vector<int>{1400});
    EXPECT_EQ(messages[0].column, 1);
}

TEST_F(Designator, ComponentOfADerivedType) {
    // TYPE T with the components X and Y, and a variable V of it.
    il::Var* v = declare("V");
    il::Var* x = declare("X");
    il::Var* y = declare("Y");
    auto* t = fe1_->permanent_area().make<scan::DerivedTypeDef>(scan::kDerivedTypeKind);
    t->first_component = x;
    x->link = y;
    y->link = nullptr;
    v->type = 18;
    scan::attributes_of(v)->derived_type = t;
    text("V%Y = 1");
    scan::Dex* d = fe1_->read_designator(nullptr);
    ASSERT_NE(d, nullptr) << (messages.empty() ? 0 : messages[0].number);
    EXPECT_EQ(d->form, 7);
    EXPECT_EQ(d->op, scan::opc::kAssign);
    auto* base = static_cast<scan::Dex*>(d->operand);
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->op, 51);
    EXPECT_EQ(base->operand, v);
    ASSERT_NE(base->next, nullptr);
    EXPECT_EQ(base->next->op, scan::opc::kEnd);
    EXPECT_EQ(base->next->operand, y);
    text("V%Z = 1");
    messages.clear();
    EXPECT_EQ(fe1_->read_designator(nullptr), nullptr);
    ASSERT_EQ(numbers(), std::vector<int>{1497});
    EXPECT_EQ(messages[0].insert, "Z");
}

using DataTest = testing::DeclFixture;

TEST_F(DataTest, ValueListWithRepeatFactors) {
    text("/3*0, 1/");
    fe1_->lexer.next_token();
    scan::ValueItem* v = read_initial_values(*fe1_);
    ASSERT_NE(v, nullptr) << (messages.empty() ? 0 : messages[0].number);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(value_of(v->repeat), 3);
    EXPECT_EQ(value_of(v->value), 0);
    EXPECT_EQ(v->flags & scan::kValueWithoutRepeatFactor, 0);
    ASSERT_NE(v->next, nullptr);
    EXPECT_EQ(value_of(v->next->repeat), 1);
    EXPECT_EQ(value_of(v->next->value), 1);
    EXPECT_NE(v->next->flags & scan::kValueWithoutRepeatFactor, 0);  // the 1 stands for no factor
    EXPECT_EQ(v->next->next, nullptr);
    for (const char* bad : {"/2.5*1/", "/1, X/", "/1, 2"}) {
        SCOPED_TRACE(bad);
        text(bad);
        fe1_->lexer.next_token();
        messages.clear();
        EXPECT_EQ(read_initial_values(*fe1_), nullptr);
        EXPECT_FALSE(messages.empty());
    }
    text("/2.5*1/");
    fe1_->lexer.next_token();
    messages.clear();
    read_initial_values(*fe1_);
    EXPECT_EQ(numbers(), std::vector<int>{1113});
    text("= 5");
    fe1_->lexer.next_token();
    scan::ValueItem* one = read_initial_values(*fe1_);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(value_of(one->value), 5);
    EXPECT_EQ(one->repeat, nullptr);  // an initialization has no repeat count
    EXPECT_EQ(one->flags & scan::kValueWithoutRepeatFactor, 0);
    text("X");
    fe1_->lexer.next_token();
    EXPECT_EQ(read_initial_values(*fe1_), nullptr);
}

TEST_F(DataTest, ImpliedDoLevels) {
    auto nested = [](int levels) {
        // The outermost "(" is the DATA handler's.
        std::string s(static_cast<std::size_t>(levels - 1), '(');
        s += "A(I)";
        for (int i = 0; i < levels; ++i) s += ", I=1,2)";
        return s + " /1/";
    };
    declare("A", true);
    text(nested(25));
    scan::Dex* tail = nullptr;
    scan::Dex* chain = read_data_implied_do(*fe1_, &tail);
    ASSERT_NE(chain, nullptr) << (messages.empty() ? 0 : messages[0].number);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(work_area(*fe1_).deepest_implied_do, 25);
    EXPECT_EQ(chain->op, 33);
    ASSERT_NE(chain->operand, nullptr);
    EXPECT_EQ(scan::record_kind(chain->operand), scan::kImpliedDoControlKind);
    EXPECT_EQ(tail->op, scan::opc::kEnd);
    EXPECT_EQ(fe1_->lexer.op, scan::opc::kSlash);
    text(nested(26));
    EXPECT_EQ(read_data_implied_do(*fe1_, &tail), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1539});
}

TEST_F(DataTest, ImpliedDoObjectsAndControl) {
    declare("A", true);
    text("A(I), B, I=1,3) /4*0/");
    scan::Dex* tail = nullptr;
    scan::Dex* chain = read_data_implied_do(*fe1_, &tail);
    ASSERT_NE(chain, nullptr) << (messages.empty() ? 0 : messages[0].number);
    std::vector<int> ops;
    for (scan::Dex* d = chain; d; d = d->next) ops.push_back(d->op);
    EXPECT_EQ(ops, (std::vector<int>{33, 48, 48, 38, 48}));
    EXPECT_EQ(chain->next->form, 0);
    EXPECT_EQ(static_cast<scan::Dex*>(chain->next->operand)->form, 1);
    auto* b = static_cast<il::Var*>(chain->next->next->operand);
    EXPECT_TRUE(b->flags1 & scan::kVar1Initialised);
    EXPECT_EQ(b->storage_class, il::storage_class::kStatic);
    auto* control = static_cast<scan::ImpliedDoControl*>(chain->operand);
    EXPECT_TRUE(control->do_variable->flags & scan::kEntryImpliedDo);
    EXPECT_EQ(control->step, nullptr);
    messages.clear();
    text("I=1,2) /1/");
    EXPECT_EQ(read_data_implied_do(*fe1_, &tail), nullptr);
    EXPECT_EQ(numbers(), std::vector<int>{1140});
}

TEST_F(DataTest, ImpliedDoObjectWithListMustBeAnArray) {
    declare("A", true);
    declare("S");
    struct Case {
        const char* text;
        std::vector<int> numbers;
    } cases[] = {
        {"A(I), I=1,3) /3*0/", {}},
        {"S(I), I=1,3) /3*0/", {503}},   // a scalar
        {"T(I), I=1,3) /3*0/", {503}},   // undeclared: no array either
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        messages.clear();
        text(c.text);
        scan::Dex* tail = nullptr;
        scan::Dex* chain = read_data_implied_do(*fe1_, &tail);
        EXPECT_EQ(numbers(), c.numbers);
        EXPECT_EQ(chain == nullptr, !c.numbers.empty());
    }
    EXPECT_EQ(messages[0].insert, "T");
}

TEST_F(DataTest, ClassifyParenthesis) {
    struct Case {
        const char* text;
        int result;
    } cases[] = {{"(1:2)", 2}, {"(1:2:3)", 1}, {"(1,2)", 1}, {"(3)", 1}, {"(F(1,2):3)", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text(std::string("X") + c.text);
        fe1_->lexer.next_token();
        EXPECT_EQ(classify_parenthesis(*fe1_), c.result);
        EXPECT_EQ(fe1_->lexer.op, scan::opc::kLeftParen);
    }
}

TEST_F(DataTest, ItemsJoinTheirUnitsLists) {
    text("X");
    il::Pud* unit = fe1_->scopes.scope;
    ASSERT_NE(unit, nullptr);
    ASSERT_NE(unit->info, nullptr);
    DataItem* a = append_data_item(*fe1_, nullptr, nullptr, 0);
    DataItem* b = append_data_item(*fe1_, nullptr, nullptr, 0);
    DataItem* i = append_data_item(*fe1_, nullptr, nullptr, 1);
    EXPECT_EQ(unit->data_list, a);
    EXPECT_EQ(a->next, b);
    EXPECT_EQ(b->next, nullptr);
    EXPECT_EQ(initialization_items(*unit), i);
    EXPECT_EQ(a->statement, &node_);
    EXPECT_EQ(a->kind, kDataItemKind);
    // Another unit's items start its own lists; the first unit's go on at their end.
    il::Pud other{};
    scan::UnitInfo other_info{};
    other.info = &other_info;
    fe1_->scopes.scope = &other;
    DataItem* c = append_data_item(*fe1_, nullptr, nullptr, 0);
    EXPECT_EQ(other.data_list, c);
    EXPECT_EQ(initialization_items(other), nullptr);
    fe1_->scopes.scope = unit;
    DataItem* d = append_data_item(*fe1_, nullptr, nullptr, 0);
    EXPECT_EQ(b->next, d);
    EXPECT_EQ(c->next, nullptr);
}

using HeaderTest = testing::DeclFixture;

TEST_F(HeaderTest, DummyArguments) {
    text("S(A, *, B)", scan::code::kSubroutine);
    fe1_->lexer.next_token();
    DummyList* list = nullptr;
    ASSERT_EQ(read_dummy_argument_list(*fe1_, &list), 0);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(list->count, 3u);
    EXPECT_EQ(list->named, 2u);
    DummyNode* n = list->first;
    ASSERT_NE(n, nullptr);
    EXPECT_NE(n->symbol, nullptr);
    EXPECT_EQ(n->number, 1u);
    EXPECT_TRUE(n->symbol->flags1 & scan::kVar1Dummy);
    EXPECT_EQ(n->next->symbol, nullptr);
    EXPECT_EQ(n->next->flags, kDummyAlternateReturn);
    EXPECT_EQ(n->next->next, list->last);
    EXPECT_EQ(list->last->number, 2u);
    text("S()", scan::code::kSubroutine);
    fe1_->lexer.next_token();
    EXPECT_EQ(read_dummy_argument_list(*fe1_, &list), 0);
    EXPECT_EQ(list, nullptr);
}

TEST_F(HeaderTest, DummyArgumentErrors) {
    struct Case {
        const char* text;
        std::uint8_t code;
        int number;
        const char* insert;
    } cases[] = {
        {"S(D, D)", scan::code::kSubroutine, 1330, "D"},
        {"F(Q, *)", scan::code::kFunction, 1332, ""},
        {"S(1)", scan::code::kSubroutine, 1110, ""},
        {"S(R = S)", scan::code::kSubroutine, 1116, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        text(c.text, c.code);
        fe1_->lexer.next_token();
        messages.clear();
        DummyList* list = nullptr;
        read_dummy_argument_list(*fe1_, &list);
        EXPECT_EQ(list, nullptr);
        ASSERT_EQ(numbers(), std::vector<int>{c.number});
        EXPECT_EQ(messages[0].insert, c.insert);
    }
}

TEST_F(HeaderTest, CallingConventions) {
    struct Case {
        const char* keyword;
        std::uint8_t code;
        bool unknown;
    } cases[] = {{"STDCALL", 7, false}, {"STDCALL4", 8, false}, {"WINAPI", 1, false}, {"CDECL", 0, false},
                 {"QCX", 4, false},     {"STDCALL1", 4, true},  {"STDCALL5", 4, true}};
    fe1_->scopes.default_calling_convention = 4;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keyword);
        text(c.keyword);
        fe1_->lexer.next_token();
        std::uint8_t code = 99;
        EXPECT_EQ(calling_convention(*fe1_, &code, false), c.unknown);
        EXPECT_EQ(code, c.code);
    }
    block_.calling_convention = driver::kConventionCdecl;
    text("WINAPI");
    fe1_->lexer.next_token();
    std::uint8_t code = 99;
    EXPECT_FALSE(calling_convention(*fe1_, &code, false));
    EXPECT_EQ(code, 1);
    EXPECT_FALSE(calling_convention(*fe1_, &code, true));
    EXPECT_EQ(code, 0);
}

}  // namespace
}  // namespace rzq::decl
