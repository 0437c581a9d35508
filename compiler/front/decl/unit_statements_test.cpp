// The records SELECT CASE, WHERE, CALL, the unit headers, unit-start
// processing, derived types, their layout and statement functions leave
// on parsed units.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "front/const/declaration_records.h"
#include "front/scan/decl_standins.h"
#include "front/scan/fe1.h"
#include "front/scan/references.h"
#include "front/scan/statement_items.h"
#include "front/scan/type_layout.h"
#include "front/scan/type_records.h"
#include "front/scan/unit_statement_items.h"
#include "front/scan/symbol_test_util.h"
#include "front/scan/unit_test_util.h"

namespace rzq::scan {
namespace {

class UnitStatementsTest : public ::testing::Test, public Fe1Sink {
protected:
    void fe1_message(const Fe1Message& m) override {
        numbers.push_back(m.number);
        inserts.push_back(m.insert);
    }
    void listing_line(const std::string&) override {}

    std::unique_ptr<Fe1Unit> run(const std::string& source, bool fixed = false) {
        numbers.clear();
        inserts.clear();
        block_ = driver::OptionBlock{};
        block_.language_level = '9';
        block_.fixed_form = fixed ? 1 : 0;
        block_.xref = xref_ ? 1 : 0;
        // Declared bounds fold into the compile unit's constants.
        unit_context_ = std::make_unique<testing::CompileUnitContext>();
        unit_context_->start(block_);
        unit_ = store_.scan({{"main.f", source}}, block_);
        auto fe1 = std::make_unique<Fe1Unit>(*unit_, block_, file_name_record("main.f", 6), *this);
        fe1->run();
        return fe1;
    }
    template <class T>
    static std::vector<const T*> items_of(const Fe1Unit& fe1, int code) {
        std::vector<const T*> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next)
            if (i->code == code) v.push_back(static_cast<const T*>(i));
        return v;
    }
    static std::vector<int> codes(const Fe1Unit& fe1) {
        std::vector<int> v;
        for (const StatementItem* i = fe1.first_item; i; i = i->next) v.push_back(i->code);
        return v;
    }
    il::Pud* unit_scope() const { return static_cast<il::Pud*>(unit_->scope->descriptor); }
    static const ScopeEntry* entry(const il::Pud& scope, const char* name) {
        const auto length = static_cast<std::uint32_t>(std::strlen(name));
        for (const ScopeEntry* e = scope.info->scope_table->buckets[hash_name(name, length)]; e; e = e->next)
            if (e->name && e->name->length == length && std::memcmp(e->name->text(), name, length) == 0) return e;
        return nullptr;
    }

    std::vector<int> numbers;
    std::vector<std::string> inserts;
    driver::OptionBlock block_{};
    driver::UnitEntry* unit_ = nullptr;
    bool xref_ = false;
    std::unique_ptr<testing::CompileUnitContext> unit_context_;
    testing::RecordStore store_;
};

// ---- SELECT CASE ----------------------------------------------------------------------------

TEST_F(UnitStatementsTest, CaseValuesChainFromTheDefaultRecord) {
    auto fe1 = run("integer i\nselect case (i)\ncase (1)\ncase (2:5, 7:)\ncase (:0)\nend select\nend\n");
    // (1, 2) is a list of two values, not a complex constant.
    run("integer i\nselect case (i)\ncase (1, 2)\nend select\nend\n");
    EXPECT_TRUE(numbers.empty());
    fe1 = run("integer i\nselect case (i)\ncase (1)\ncase (2:5, 7:)\ncase (:0)\nend select\nend\n");
    EXPECT_TRUE(numbers.empty());
    auto selects = items_of<SelectCaseItem>(*fe1, code::kSelectCase);
    ASSERT_EQ(selects.size(), 1u);
    const SelectCaseItem& s = *selects[0];
    EXPECT_EQ(s.flags & kSelectHasDefault, 0);
    ASSERT_NE(s.selector, nullptr);
    EXPECT_EQ(s.selector->op, opc::kEnd);
    // The default record, 1, 2:5, 7:, :0.
    std::vector<const CaseValue*> chain;
    for (const CaseValue* v = s.default_value; v; v = v->next) chain.push_back(v);
    ASSERT_EQ(chain.size(), 5u);
    EXPECT_EQ(chain[0]->value, nullptr);
    EXPECT_EQ(record_kind(chain[1]->value), kExpressionKind);
    auto range = [&](int i) { return static_cast<const CaseRange*>(chain[static_cast<std::size_t>(i)]->value); };
    for (int i = 2; i <= 4; ++i) ASSERT_EQ(record_kind(chain[static_cast<std::size_t>(i)]->value), kCaseRangeKind);
    EXPECT_NE(range(2)->lower, nullptr);
    EXPECT_NE(range(2)->upper, nullptr);
    EXPECT_NE(range(3)->lower, nullptr);
    EXPECT_EQ(range(3)->upper, nullptr);
    EXPECT_EQ(range(4)->lower, nullptr);
    EXPECT_NE(range(4)->upper, nullptr);
    // Each CASE names its own first value; the parts end in GO TOs to the
    // end, and the default part is one more, just before END SELECT.
    auto cases = items_of<CaseItem>(*fe1, code::kCase);
    ASSERT_EQ(cases.size(), 3u);
    EXPECT_EQ(cases[0]->values, chain[1]);
    EXPECT_EQ(cases[1]->values, chain[2]);
    EXPECT_EQ(cases[2]->values, chain[4]);
    for (const CaseItem* c : cases) EXPECT_EQ(c->construct, &s);
    EXPECT_EQ(codes(*fe1), (std::vector<int>{19, 20, 3, 20, 3, 20, 3, 3, 22}));
    for (const GotoItem* g : items_of<GotoItem>(*fe1, code::kGoto)) EXPECT_EQ(g->construct, &s);
}

// With a compile unit the labels and constants exist.
class UnitStatementsContextTest : public UnitStatementsTest {
protected:
    void SetUp() override { unit_context_.start(block_); }
    testing::CompileUnitContext unit_context_;
};

TEST_F(UnitStatementsContextTest, CasePartsAndTheDefaultPartHaveTheirTargets) {
    auto fe1 = run("integer i\nselect case (i)\ncase (1)\nx = 1\ncase (2)\nx = 2\nend select\nend\n");
    EXPECT_TRUE(numbers.empty());
    const SelectCaseItem& s = *items_of<SelectCaseItem>(*fe1, code::kSelectCase)[0];
    const CaseValue* fallback = s.default_value;
    ASSERT_NE(fallback->target, nullptr);
    EXPECT_EQ(fallback->target, fallback->default_end);
    ASSERT_NE(s.end_target, nullptr);
    EXPECT_NE(s.end_target, fallback->target);
    ASSERT_NE(fallback->next, nullptr);
    ASSERT_NE(fallback->next->next, nullptr);
    EXPECT_NE(fallback->next->target, nullptr);
    EXPECT_NE(fallback->next->target, fallback->next->next->target);
    // The default part is the last GO TO, to the construct's end.
    auto gotos = items_of<GotoItem>(*fe1, code::kGoto);
    ASSERT_EQ(gotos.size(), 3u);
    EXPECT_EQ(gotos.back()->construct, &s);
}

TEST_F(UnitStatementsContextTest, CaseDefaultInTheMiddleEndsAtTheNextCase) {
    auto fe1 = run("integer i\nselect case (i)\ncase default\nx = 1\ncase (2)\nend select\nend\n");
    EXPECT_TRUE(numbers.empty());
    const SelectCaseItem& s = *items_of<SelectCaseItem>(*fe1, code::kSelectCase)[0];
    EXPECT_EQ(s.flags & kSelectHasDefault, kSelectHasDefault);
    ASSERT_NE(s.default_value->target, nullptr);
    // The default range ends in the label record its part ran in, at the
    // next CASE; that part starts a record of its own.
    EXPECT_EQ(s.default_value->default_end, s.default_value->target);
    ASSERT_NE(s.default_value->next, nullptr);
    EXPECT_NE(s.default_value->next->target, s.default_value->target);
    EXPECT_EQ(codes(*fe1), (std::vector<int>{19, 21, 1, 3, 20, 3, 22}));
}

TEST_F(UnitStatementsContextTest, AlternateReturnsAreLabelRecords) {
    auto fe1 = run("call s(x, *10)\n10 continue\nend\n");
    EXPECT_TRUE(numbers.empty());
    const ArgumentList* list = items_of<CallItem>(*fe1, code::kCall)[0]->arguments;
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->first->next, nullptr);
    EXPECT_EQ(record_kind(list->first->next->value), il::kind::kOud);
}

TEST_F(UnitStatementsContextTest, CharacterPrefixWithALengthAndKindOne) {
    run("character(5, 1) function h()\nend\n");
    EXPECT_TRUE(numbers.empty());
    run("character(len=5, kind=1) function h()\nend\n");
    EXPECT_TRUE(numbers.empty());
    run("character(kind=1, 5) function h()\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1326});
}

TEST_F(UnitStatementsTest, SecondCaseDefaultOpensNoPart) {
    auto fe1 = run("integer i\nselect case (i)\ncase default\ncase default\ncase (1)\nend select\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1126});
    // The rejected CASE DEFAULT keeps its item (code 0); the default part
    // goes on to the next CASE.
    EXPECT_EQ(codes(*fe1), (std::vector<int>{19, 21, 3, 0, 3, 20, 3, 22}));
    auto selects = items_of<SelectCaseItem>(*fe1, code::kSelectCase);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(selects[0]->flags & kSelectHasDefault, kSelectHasDefault);
    EXPECT_EQ(items_of<CaseItem>(*fe1, 21)[0]->values, selects[0]->default_value);
}

TEST_F(UnitStatementsTest, CaseMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    } const cases[] = {
        {"integer i\nselect case (i)\ncase (:1:2)\nend select\nend\n", {1116}, {""}},
        {"integer i\nselect case (i)\ncase (1:2:3)\nend select\nend\n", {1104}, {""}},
        {"case (1)\nend\n", {1130}, {"CASE"}},
        {"end select\nend\n", {1130}, {"END SELECT"}},
        {"integer i\nselect case i\nend\n", {1117}, {""}},
        {"integer i\nn: select case (i)\ncase (1) m\nend select n\nend\n", {1438}, {"m"}},
        {"integer i\nselect case (i)\ncase (1)\nend select n\nend\n", {1441}, {"N"}},
        {"integer i\nselect case (i)\ncase (1\nend select\nend\n", {1034}, {""}},
        {"integer i\nselect case (i)\ncase (1)\nend\n", {1131}, {""}},
    };
    for (const Case& c : cases) {
        run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
        EXPECT_EQ(inserts, c.inserts) << c.source;
    }
}

TEST_F(UnitStatementsTest, OpenSelectCaseClosedAtEnd) {
    auto fe1 = run("integer i\nselect case (i)\ncase (1)\nx = 1\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1131});
    // The default part's GO TO and an END SELECT item close the construct.
    auto c = codes(*fe1);
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c[c.size() - 2], code::kGoto);
    EXPECT_EQ(c.back(), code::kEndSelect);
}

// ---- WHERE ---------------------------------------------------------------------------------

TEST_F(UnitStatementsTest, WhereStatementLeavesThreeItems) {
    auto fe1 = run("logical m(3)\nreal a(3), b(3)\nwhere (m) a = b\nend\n");
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), (std::vector<int>{23, 1, 25}));
    const auto* where = items_of<WhereItem>(*fe1, code::kWhere)[0];
    const auto* end = items_of<WhereItem>(*fe1, code::kEndWhere)[0];
    EXPECT_EQ(where->flags & kWhereStatementForm, kWhereStatementForm);
    EXPECT_NE(where->mask, nullptr);
    EXPECT_EQ(where->head, where);
    EXPECT_EQ(where->next_part, end);
    EXPECT_EQ(end->previous, where);
    EXPECT_EQ(end->head, where);
}

TEST_F(UnitStatementsTest, WhereConstructChainsItsParts) {
    auto fe1 = run("logical m(3), n(3)\nreal a(3)\nwhere (m)\na = 1\nelsewhere (n)\nelsewhere\nend where\nend\n");
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), (std::vector<int>{23, 1, 24, 24, 25}));
    const auto* head = items_of<WhereItem>(*fe1, code::kWhere)[0];
    auto middles = items_of<WhereItem>(*fe1, code::kElseWhere);
    const auto* end = items_of<WhereItem>(*fe1, code::kEndWhere)[0];
    EXPECT_EQ(head->flags, kWhereUnmaskedSeen);
    EXPECT_EQ(head->next_part, middles[0]);
    EXPECT_EQ(middles[0]->next_part, middles[1]);
    EXPECT_EQ(middles[1]->next_part, end);
    EXPECT_EQ(end->previous, middles[1]);
    EXPECT_NE(middles[0]->mask, nullptr);
    EXPECT_EQ(middles[1]->mask, nullptr);
    for (const WhereItem* w : {middles[0], middles[1], end}) EXPECT_EQ(w->head, head);
}

TEST_F(UnitStatementsTest, WhereAndCallAsActionsOfALogicalIf) {
    auto fe1 = run("logical l, m(3)\nreal a(3), b(3)\nif (l) where (m) a = b\nif (l) call s\nend\n");
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(codes(*fe1), (std::vector<int>{7, 23, 1, 25, 7, 28}));
    EXPECT_TRUE(items_of<WhereItem>(*fe1, code::kWhere)[0]->flags & kWhereStatementForm);
}

TEST_F(UnitStatementsTest, WhereMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<int> codes;
    } const cases[] = {
        {"logical m(3)\nwhere (m) call s\nend\n", {1391}, {0}},
        {"logical m(3)\nwhere (m)\ncall s\nend where\nend\n", {1391}, {23, 25}},
        {"elsewhere\nend\n", {1392}, {0}},
        {"logical m(3)\nwhere (m)\nelsewhere\nelsewhere (m)\nend where\nend\n", {1389}, {23, 24, 0, 25}},
        {"logical m(3)\nwhere (m)\nend\n", {1390}, {23, 25}},
        {"logical m(3)\nw: where (m)\nend where\nend\n", {1605}, {23, 25}},
        {"logical m(3)\nwhere (m)\nend where w\nend\n", {1606}, {23, 25}},
    };
    for (const Case& c : cases) {
        auto fe1 = run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
        EXPECT_EQ(codes(*fe1), c.codes) << c.source;
    }
}

// ---- CALL ----------------------------------------------------------------------------------

TEST_F(UnitStatementsTest, CallArgumentList) {
    auto fe1 = run("call s(x, 2*y, k=3)\nend\n");
    EXPECT_TRUE(numbers.empty());
    auto calls = items_of<CallItem>(*fe1, code::kCall);
    ASSERT_EQ(calls.size(), 1u);
    ASSERT_NE(calls[0]->reference, nullptr);
    const ArgumentList* list = calls[0]->arguments;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 3);
    EXPECT_EQ(fe1->argument_lists, list);
    const ActualArgument* a = list->first;
    ASSERT_NE(a, nullptr);
    const auto* x = static_cast<const Dex*>(a->value);
    ASSERT_EQ(record_kind(x), kExpressionKind);
    EXPECT_EQ(x->form, 0);
    EXPECT_EQ(record_kind(x->operand), il::kind::kVar);
    EXPECT_EQ(a->keyword, nullptr);
    ASSERT_NE(a->next, nullptr);
    EXPECT_EQ(record_kind(a->next->value), kExpressionKind);
    const ActualArgument* k = a->next->next;
    ASSERT_NE(k, nullptr);
    ASSERT_NE(k->keyword, nullptr);
    EXPECT_EQ(std::string(k->keyword->text(), k->keyword->length), "K");
    EXPECT_EQ(k->next, nullptr);
    for (const ActualArgument* e = list->first; e; e = e->next) EXPECT_EQ(e->owner, list);
}

TEST_F(UnitStatementsTest, CallValArgument) {
    auto fe1 = run("call s(%val(n))\nend\n");
    EXPECT_TRUE(numbers.empty());
    const ArgumentList* list = items_of<CallItem>(*fe1, code::kCall)[0]->arguments;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count, 1);
    const auto* node = static_cast<const Dex*>(list->first->value);
    EXPECT_EQ(node->form, kFormValArgument);
    EXPECT_EQ(node->flags, kNodeByValue);
    EXPECT_EQ(list->first->flags & kArgumentByValue, kArgumentByValue);
    EXPECT_NE(node->operand, nullptr);
}

TEST_F(UnitStatementsTest, CallAlternateReturns) {
    auto fe1 = run("call s(*10, &20)\n10 continue\n20 continue\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1040});
    EXPECT_TRUE(fe1->may_branch);
    const ArgumentList* list = items_of<CallItem>(*fe1, code::kCall)[0]->arguments;
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->count, 2);
}

TEST_F(UnitStatementsTest, CallMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
    } const cases[] = {
        {"call s(x\nend\n", {1034}},
        {"call 1\nend\n", {1110}},
        {"call s + x\nend\n", {1104}},
        {"call s(*x)\nend\n", {1213}},
        {"call s(%loc(n))\nend\n", {1035}},
        {"call s() x\nend\n", {1121}},
        {"integer v\nv = 1\ncall v\nend\n", {1723}},
        {"call s\ncall s()\nend\n", {}},
    };
    for (const Case& c : cases) {
        auto fe1 = run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
    }
}

// ---- headers and unit start ------------------------------------------------------------

TEST_F(UnitStatementsTest, ContainedProcedureIsDeclaredBeforeTheExecutablePart) {
    auto fe1 = run("program p\ncall s\ncontains\nsubroutine s\nend subroutine\nend\n");
    EXPECT_TRUE(numbers.empty());
    const ScopeEntry* e = entry(*unit_scope(), "S");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->symbol_class, symclass::kInternalSubroutine);
    ASSERT_EQ(record_kind(e->object), kReferenceNodeKind);
    const auto* node = static_cast<const ReferenceNode*>(e->object);
    ASSERT_NE(unit_->scope->contained, nullptr);
    EXPECT_EQ(node->procedure, unit_->scope->contained->descriptor);
    ASSERT_NE(node->procedure, nullptr);
    // CALL S calls that procedure.
    EXPECT_EQ(items_of<CallItem>(*fe1, code::kCall)[0]->reference->callee, node->procedure);
}

TEST_F(UnitStatementsTest, InterfaceBodyNamedLikeADummyMakesItADummyProcedure) {
    auto fe1 = run("subroutine s(f)\ninterface\nfunction f(x)\nend function\nend interface\nx = 1\nend\n");
    EXPECT_TRUE(numbers.empty());
    const ScopeEntry* e = entry(*unit_scope(), "F");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->symbol_class, symclass::kFunction);
    ASSERT_EQ(record_kind(e->object), kReferenceNodeKind);
    const auto* node = static_cast<const ReferenceNode*>(e->object);
    ASSERT_NE(node->var, nullptr);
    EXPECT_TRUE(node->var->flags1 & kVar1Dummy);
    EXPECT_TRUE(node->var->flags2 & kVar2DummyProcedure);
    EXPECT_TRUE(node->var->flags2 & kVar2DummyFunction);
    EXPECT_EQ(node->procedure, unit_->scope->interface_bodies->descriptor);
}

// The prefix's type is bound forward and completed by its definition (the
// result variable comes with the FUNCTION statement's handler).
TEST_F(UnitStatementsTest, TypePrefixNamesATypeDefinedLater) {
    auto fe1 = run("type(t) function f()\ntype t\nend type\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1600});
    ASSERT_NE(unit_scope()->info->derived_types, nullptr);
    EXPECT_EQ(unit_scope()->info->derived_types->next, nullptr);
    EXPECT_TRUE(unit_scope()->info->derived_types->type_flags & kTypeFlagComplete);
    const ScopeEntry* t = entry(*unit_scope(), "T");
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(record_kind(t->object), kTypeNameBindingKind);
    EXPECT_EQ(static_cast<const TypeNameBinding*>(t->object)->definition, unit_scope()->info->derived_types);
}

TEST_F(UnitStatementsTest, BlockDataNames) {
    auto fe1 = run("      BLOCKDATA INIT\n      END\n", true);
    EXPECT_TRUE(numbers.empty());
    il::Pud* u = unit_scope();
    EXPECT_EQ(u->unit_kind, 2);
    ASSERT_NE(u->name, nullptr);
    EXPECT_EQ(std::string(u->name->text(), u->name->length), "INIT");
    EXPECT_EQ(u->entry_label, nullptr);
    EXPECT_EQ(u->exit_label, nullptr);
    // Unnamed: the unit keeps the name FE0 gave it, and no name is entered.
    fe1 = run("block data\nend\n");
    EXPECT_TRUE(numbers.empty());
    EXPECT_EQ(unit_scope()->unit_kind, 2);
    EXPECT_EQ(unit_scope()->entry_label, nullptr);
    ASSERT_NE(unit_scope()->name, nullptr);
    EXPECT_EQ(entry(*unit_scope(), unit_scope()->name->text()), nullptr);
}

TEST_F(UnitStatementsTest, HeaderMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
    } const cases[] = {
        {"recursive elemental subroutine s\nend\n", {1655}},
        {"pure pure subroutine t\nend\n", {1091}},
        {"interface\nsubroutine q(a)\nend subroutine\nsubroutine q(b)\nend subroutine\nend interface\nend\n", {1711}},
        {"pure subroutine h\ncontains\nsubroutine s\nend subroutine\nend\n", {1087}},
        {"pure subroutine h\ncontains\npure subroutine s\nend subroutine\nend\n", {}},
        {"subroutine h\nx = 1\nsubroutine s\nend\n", {1130}},
        {"block data init, x\nend\n", {1121}},
        {"block data 10\nend\n", {1333}},
        {"program\nend\n", {1333}},
        {"subroutine s(a, b) x\nend\n", {1121}},
        {"subroutine s(a, *, c)\nend\n", {}},
        {"subroutine s(a, 1)\nend\n", {1110}},
        {"character(kind=2) function h()\nend\n", {1326}},
        {"character(len=3, len=4) function h()\nend\n", {1326}},
        {"character(kind=1, 5) function h()\nend\n", {1326}},
    };
    for (const Case& c : cases) {
        run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
    }
}

TEST_F(UnitStatementsTest, SubroutineHeaderSetsPrefixesAndDummies) {
    auto fe1 = run("recursive pure subroutine s(a, b)\nreal, intent(in) :: a, b\nend\n");
    EXPECT_TRUE(numbers.empty());
    il::Pud* u = unit_scope();
    EXPECT_EQ(u->unit_kind, 5);
    EXPECT_TRUE(u->frame_flags & il::pud_frame::kRecursive);
    EXPECT_TRUE(u->unit_attributes & il::pud_attr::kPure);
    int dummies = 0;
    for (const Der* d = u->dummy_list; d; d = d->next) {
        ++dummies;
        EXPECT_TRUE(static_cast<const il::Var*>(d->object)->flags1 & kVar1Dummy);
    }
    EXPECT_EQ(dummies, 2);
}

// ---- derived types -----------------------------------------------------------------------

TEST_F(UnitStatementsTest, ForwardTypeIsCompletedByItsDefinition) {
    auto fe1 = run("type(undef) x\ntype undef\nend type\nend\n");
    EXPECT_EQ(numbers, (std::vector<int>{1498, 1600}));
    EXPECT_EQ(inserts[0], "undef");
    ASSERT_NE(unit_scope()->info->derived_types, nullptr);
    EXPECT_EQ(unit_scope()->info->derived_types->next, nullptr);
    EXPECT_TRUE(unit_scope()->info->derived_types->type_flags & kTypeFlagComplete);
    EXPECT_TRUE(unit_scope()->info->derived_types->type_flags & kTypeFlagDefinedHere);
}

TEST_F(UnitStatementsTest, DerivedTypeMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    } const cases[] = {
        {"type t\nend type\nend\n", {1600}, {"t"}},
        {"type t\nend type u\nend\n", {1499, 1600}, {"", "t"}},
        {"type :: real\nend\n", {1174}, {"REAL"}},
        {"type t\nx = 1\nend type\nend\n", {1401, 1600}, {"", "t"}},
        {"type t\nend type\ntype t\nend type\nend\n", {1600, 1496, 1130}, {"t", "t", "END TYPE"}},
        {"type t\ntype u\nend type\nend\n", {1401, 1600}, {"", "t"}},
    };
    for (const Case& c : cases) {
        run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
        EXPECT_EQ(inserts, c.inserts) << c.source;
    }
}

// A contained procedure's own definition of a type it first took from its
// host: the entities it declared with the host's type take the local one.
TEST_F(UnitStatementsTest, LocalDefinitionTakesOverTheHostsType) {
    auto fe1 = run("module m\ntype t\nend type\ncontains\nsubroutine s\ntype(t) x\ntype t\nend type\n"
                   "end subroutine\nend module\n");
    EXPECT_EQ(numbers, (std::vector<int>{1600, 1600}));
    const DerivedTypeDef* host = unit_scope()->info->derived_types;
    ASSERT_NE(host, nullptr);
    const auto* s_scope = static_cast<const il::Pud*>(unit_->scope->contained->descriptor);
    ASSERT_NE(s_scope, nullptr);
    const DerivedTypeDef* local = s_scope->info->derived_types;
    ASSERT_NE(local, nullptr);
    EXPECT_NE(local, host);
    EXPECT_EQ(host->next, nullptr);
    const ScopeEntry* x = entry(*s_scope, "X");
    ASSERT_NE(x, nullptr);
    const auto* v = static_cast<const il::Var*>(x->object);
    EXPECT_EQ(attributes_of(v)->derived_type, local);
    EXPECT_EQ(v->descriptor, local->type);
}

TEST_F(UnitStatementsTest, TypeDeclarationOfACompleteTypeHasNoMessage) {
    // The definition's own component comes with the declaration statements;
    // a complete (empty) type still declares its entities.
    auto fe1 = run("type t\nend type\ntype(t) :: a, b\nend\n");
    EXPECT_EQ(numbers, std::vector<int>{1600});
    const ScopeEntry* a = entry(*unit_scope(), "A");
    const ScopeEntry* b = entry(*unit_scope(), "B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(record_kind(a->object), il::kind::kVar);
    EXPECT_EQ(static_cast<const il::Var*>(a->object)->type, 18);
    EXPECT_EQ(attributes_of(static_cast<const il::Var*>(b->object))->derived_type, unit_scope()->info->derived_types);
}

// ---- layout --------------------------------------------------------------------------------

class LayoutTest : public ::testing::Test, public LayoutSink {
protected:
    void SetUp() override { setup_standard_types(tables_, arena_, false, false); }
    void layout_message(int number, const il::Spl* insert, const StatementNode*) override {
        numbers.push_back(number);
        names.push_back(insert ? std::string(insert->text(), insert->length) : std::string());
    }
    il::Spl* name(const char* text) {
        const std::size_t n = std::strlen(text);
        auto* s = static_cast<il::Spl*>(arena_.raw(sizeof(il::Spl) + n + 1));
        s->length = static_cast<std::uint32_t>(n);
        std::memcpy(s->text(), text, n);
        return s;
    }
    DerivedTypeDef& type(const char* type_name) {
        auto* t = arena_.make<DerivedTypeDef>(kDerivedTypeKind);
        t->name = name(type_name);
        t->type = make_type_record(tables_, arena_, 18, t);
        return *t;
    }
    il::Var& component(DerivedTypeDef& t, const char* component_name, il::Ted* ted) {
        auto* v = arena_.make<il::Var>(il::kind::kVar);
        v->attributes = arena_.make<Attributes>(kAttributesKind);
        v->name.spelling = name(component_name);
        v->descriptor = ted;
        v->type = ted ? ted->type : 0;
        il::Var** at = &t.first_component;
        while (*at) at = reinterpret_cast<il::Var**>(&(*at)->link);
        *at = v;
        ++t.member_count;
        ++t.instance_components;
        return *v;
    }
    void make_pointer(DerivedTypeDef& t, il::Var& v, int rank) {
        v.flags2 |= kVar2Pointer;
        t.type_flags |= kTypeFlagPointerComponent;
        if (rank) {
            v.shape_flags |= kShapeArray;
            auto* s = arena_.make<ComponentShape>(0);
            s->rank = static_cast<std::int16_t>(rank);
            attributes_of(v)->shape = s;
        }
    }
    BlockMarker& marker(DerivedTypeDef& t, std::uint8_t code) {
        auto* m = arena_.make<BlockMarker>(kBlockMarkerKind);
        m->code = code;
        il::Var** at = &t.first_component;
        while (*at) at = reinterpret_cast<il::Var**>(&(*at)->link);
        *at = reinterpret_cast<il::Var*>(m);
        return *m;
    }
    il::Ted* character1() {
        il::Ted* t = make_type_record(tables_, arena_, 17, nullptr);
        t->size_bytes = 1;
        return t;
    }

    std::vector<int> numbers;
    std::vector<std::string> names;
    TypeTables tables_;
    RecordArena arena_;
};

TEST_F(LayoutTest, PaddingBeforeAnInteger) {
    DerivedTypeDef& t = type("T");
    il::Var& c = component(t, "C", character1());
    il::Var& i = component(t, "I", tables_.get(3));
    EXPECT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 0);
    EXPECT_EQ(c.offset, 0);
    EXPECT_EQ(i.offset, 4);
    EXPECT_EQ(numbers, std::vector<int>{2023});
    EXPECT_EQ(names, std::vector<std::string>{"I"});
    EXPECT_EQ(t.type->size_bytes, 8u);
    EXPECT_EQ(t.type->alignment, 4);
    EXPECT_TRUE(t.type_flags & kTypeFlagLaidOut);
}

TEST_F(LayoutTest, MapsOfAUnionOverlay) {
    DerivedTypeDef& t = type("S");
    t.type_flags |= kTypeFlagStructure;
    component(t, "D", tables_.get(10));
    BlockMarker& u = marker(t, kMarkUnion);
    BlockMarker& m1 = marker(t, kMarkMap);
    il::Var& i = component(t, "I", tables_.get(3));
    BlockMarker& e1 = marker(t, kMarkEndMap);
    BlockMarker& m2 = marker(t, kMarkMap);
    il::Var& a = component(t, "A", tables_.get(3));
    component(t, "B", tables_.get(3));
    il::Var& c = component(t, "C", tables_.get(3));
    BlockMarker& e2 = marker(t, kMarkEndMap);
    BlockMarker& eu = marker(t, kMarkEndUnion);
    // A UNION without a MAP leaves the offset alone.
    BlockMarker& empty = marker(t, kMarkUnion);
    BlockMarker& empty_end = marker(t, kMarkEndUnion);
    il::Var& after = component(t, "AFTER", tables_.get(3));
    EXPECT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 0);
    EXPECT_EQ(i.offset, 8);
    EXPECT_EQ(a.offset, 8);
    EXPECT_EQ(c.offset, 16);
    EXPECT_EQ(m1.value, 4);
    EXPECT_EQ(e1.value, 12);
    EXPECT_EQ(m2.value, 12);
    EXPECT_EQ(e2.value, 20);
    EXPECT_EQ(u.value, 12);
    EXPECT_EQ(eu.value, 20);
    EXPECT_EQ(empty.value, 20);
    EXPECT_EQ(empty_end.value, 20);
    EXPECT_EQ(after.offset, 20);
    EXPECT_EQ(t.type->size_bytes, 24u);
    EXPECT_EQ(t.type->alignment, 8);
    EXPECT_TRUE(numbers.empty());
}

// Every MAP starts where the UNION starts, aligned for all the MAPs'
// components (else the INTEGER(2) map would start before the INTEGER(4) one).
TEST_F(LayoutTest, UnionStartAlignedForAllItsMaps) {
    DerivedTypeDef& t = type("S");
    t.type_flags |= kTypeFlagStructure;
    component(t, "TAG", character1());
    marker(t, kMarkUnion);
    marker(t, kMarkMap);
    il::Var& h = component(t, "H", tables_.get(2));
    marker(t, kMarkEndMap);
    marker(t, kMarkMap);
    il::Var& i = component(t, "I", tables_.get(3));
    marker(t, kMarkEndMap);
    marker(t, kMarkEndUnion);
    EXPECT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 0);
    EXPECT_EQ(h.offset, 4);
    EXPECT_EQ(i.offset, 4);
    EXPECT_EQ(numbers, std::vector<int>{2023});
    EXPECT_EQ(names, std::vector<std::string>{"H"});
    EXPECT_EQ(t.type->size_bytes, 8u);
}

TEST_F(LayoutTest, UnalignedUnderMinusAA) {
    DerivedTypeDef& t = type("T");
    component(t, "C", character1());
    il::Var& i = component(t, "I", tables_.get(3));
    LayoutOptions o;
    o.align_components = false;
    EXPECT_EQ(layout_derived_type(t, nullptr, o, *this), 0);
    EXPECT_EQ(i.offset, 1);
    EXPECT_EQ(numbers, (std::vector<int>{2472, 2473}));
    EXPECT_EQ(names, (std::vector<std::string>{"I", "T"}));
    EXPECT_EQ(t.type->size_bytes, 5u);
    EXPECT_EQ(t.type->alignment, 4);
}

TEST_F(LayoutTest, PointerComponentsTakeTheirDescriptors) {
    struct Case {
        int rank;
        bool wide;
        std::uint32_t size;
        int alignment;
    } const cases[] = {
        {0, false, 8, 4},
        {2, false, 44, 4},
        {0, true, 16, 8},
        {2, true, 88, 8},
    };
    for (const Case& c : cases) {
        numbers.clear();
        DerivedTypeDef& t = type("T");
        il::Var& p = component(t, "P", tables_.get(9));
        make_pointer(t, p, c.rank);
        LayoutOptions o;
        o.wide = c.wide;
        EXPECT_EQ(layout_derived_type(t, nullptr, o, *this), 0);
        EXPECT_EQ(t.type->size_bytes, c.size) << c.rank << c.wide;
        EXPECT_EQ(t.type->alignment, c.alignment) << c.rank << c.wide;
        EXPECT_TRUE(numbers.empty());
    }
}

TEST_F(LayoutTest, PointerAndCharacterPadWithoutNotes) {
    DerivedTypeDef& t = type("T");
    component(t, "C", character1());
    il::Var& p = component(t, "P", tables_.get(3));
    make_pointer(t, p, 0);
    EXPECT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 0);
    EXPECT_EQ(p.offset, 4);
    EXPECT_EQ(t.type->size_bytes, 12u);
    EXPECT_TRUE(numbers.empty());
}

TEST_F(LayoutTest, ArrayComponentsTakeTheirFoldedShape) {
    struct Case {
        std::vector<std::pair<std::int64_t, std::int64_t>> bounds;
        std::int64_t size;
    } const cases[] = {
        {{{1, 10}}, 40},
        {{{0, -1}}, 0},
        {{{1, 3}, {-1, 1}}, 36},
    };
    auto constant = [this](std::int64_t value) {
        auto* node = static_cast<il::Cnt*>(arena_.raw(sizeof(il::Cnt) + 8));
        node->kind = il::kind::kCnt;
        node->type = 4;
        std::memcpy(node->value(), &value, 8);
        return node;
    };
    for (const Case& c : cases) {
        numbers.clear();
        DerivedTypeDef& t = type("T");
        il::Var& a = component(t, "A", tables_.get(3));
        a.shape_flags |= kShapeArray;
        auto* shape = arena_.make<ComponentShape>(0);
        shape->rank = static_cast<std::int16_t>(c.bounds.size());
        for (std::size_t i = 0; i < c.bounds.size(); ++i) {
            shape->lower[i] = constant(c.bounds[i].first);
            shape->upper[i] = constant(c.bounds[i].second);
        }
        attributes_of(a)->shape = shape;
        ASSERT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 0);
        EXPECT_EQ(shape->total_size, c.size);
        EXPECT_EQ(t.type->size_bytes, static_cast<std::uint32_t>(c.size));
        EXPECT_EQ(t.composite, 1);
        EXPECT_TRUE(numbers.empty());
    }
    // A bound that is not a constant fails the layout with 2021.
    DerivedTypeDef& t = type("T");
    il::Var& a = component(t, "A", tables_.get(3));
    a.shape_flags |= kShapeArray;
    auto* shape = arena_.make<ComponentShape>(0);
    shape->rank = 1;
    shape->upper[0] = arena_.make<Dex>(kExpressionKind);
    attributes_of(a)->shape = shape;
    EXPECT_EQ(layout_derived_type(t, nullptr, LayoutOptions{}, *this), 1);
    EXPECT_EQ(numbers, std::vector<int>{2021});
    EXPECT_EQ(names, std::vector<std::string>{"A"});
    EXPECT_TRUE(t.type_flags & kTypeFlagLayoutFailed);
}

TEST_F(LayoutTest, EmptyTypeAndFailedComponentType) {
    DerivedTypeDef& empty = type("E");
    EXPECT_EQ(layout_derived_type(empty, nullptr, LayoutOptions{}, *this), 1);
    EXPECT_EQ(numbers, std::vector<int>{1600});
    EXPECT_TRUE(empty.type_flags & kTypeFlagLayoutFailed);
    EXPECT_EQ(empty.type->size_bytes, 0u);
    // A component of a failed type fails the enclosing type silently.
    numbers.clear();
    DerivedTypeDef& outer = type("O");
    il::Var& c = component(outer, "C", empty.type);
    attributes_of(c)->derived_type = &empty;
    EXPECT_EQ(layout_derived_type(outer, nullptr, LayoutOptions{}, *this), 1);
    EXPECT_TRUE(numbers.empty());
    EXPECT_TRUE(outer.type_flags & kTypeFlagLayoutFailed);
}

TEST_F(LayoutTest, ComponentOfADerivedTypeTakesItsAlignment) {
    DerivedTypeDef& inner = type("IN");
    component(inner, "D", tables_.get(10));
    ASSERT_EQ(layout_derived_type(inner, nullptr, LayoutOptions{}, *this), 0);
    DerivedTypeDef& outer = type("OUT");
    component(outer, "C", character1());
    il::Var& x = component(outer, "X", inner.type);
    attributes_of(x)->derived_type = &inner;
    numbers.clear();
    ASSERT_EQ(layout_derived_type(outer, nullptr, LayoutOptions{}, *this), 0);
    EXPECT_EQ(x.offset, 8);
    EXPECT_EQ(outer.type->size_bytes, 16u);
    EXPECT_EQ(outer.type->alignment, 8);
}

// ---- statement functions -------------------------------------------------------------------

TEST_F(UnitStatementsTest, StatementFunctionDummiesBecomeTheirNodes) {
    auto fe1 = run("f(x,y) = x+y\nend\n");
    EXPECT_TRUE(numbers.empty());
    const ScopeEntry* e = entry(*unit_scope(), "F");
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(record_kind(e->object), decl::kStatementFunctionKind);
    const auto* f = static_cast<const decl::StatementFunction*>(e->object);
    EXPECT_EQ(unit_scope()->info->statement_functions, f);
    // F takes its implicit type.
    ASSERT_NE(f->type, nullptr);
    EXPECT_EQ(f->type->type, 9);
    EXPECT_EQ(f->flags & (decl::kStatementFunctionBeingDefined | decl::kStatementFunctionDefective), 0u);
    ASSERT_NE(f->dummies, nullptr);
    EXPECT_EQ(f->dummies->count, 2);
    const auto* x = static_cast<const Dex*>(f->expression);
    ASSERT_NE(x, nullptr);
    ASSERT_NE(x->next, nullptr);
    ASSERT_EQ(record_kind(x->operand), decl::kStatementDummyKind);
    ASSERT_EQ(record_kind(x->next->operand), decl::kStatementDummyKind);
    EXPECT_EQ(static_cast<const decl::StatementDummy*>(x->operand)->position, 1);
    EXPECT_EQ(static_cast<const decl::StatementDummy*>(x->next->operand)->position, 2);
}

TEST_F(UnitStatementsTest, ImplicitResultTakesThePromotion) {
    block_ = driver::OptionBlock{};
    block_.language_level = '9';
    block_.double_switch = 1;
    unit_ = store_.scan({{"main.f", "f(x) = x\nend\n"}}, block_);
    Fe1Unit fe1(*unit_, block_, file_name_record("main.f", 6), *this);
    fe1.run();
    const auto* f = static_cast<const decl::StatementFunction*>(entry(*unit_scope(), "F")->object);
    ASSERT_NE(f->type, nullptr);
    EXPECT_EQ(f->type->type, 10);
    EXPECT_TRUE(f->flags & decl::kStatementFunctionPromoted);
}

TEST_F(UnitStatementsTest, StatementFunctionMessages) {
    struct Case {
        const char* source;
        std::vector<int> numbers;
        std::vector<std::string> inserts;
    } const cases[] = {
        {"f(x,x) = x\nend\n", {1330}, {"x"}},
        {"module m\nf(x) = x\nend\n", {1372}, {""}},
        {"block data\nf(x) = x\nend\n", {1306}, {""}},
        {"real a(3)\ng(a) = 1\nend\n", {1350}, {"a"}},   // an array dummy: a warning, still defined
        {"h() = 1.0\nend\n", {}, {}},
    };
    for (const Case& c : cases) {
        run(c.source);
        EXPECT_EQ(numbers, c.numbers) << c.source;
        EXPECT_EQ(inserts, c.inserts) << c.source;
    }
}

TEST_F(UnitStatementsTest, CrossReferenceRecordsOfTypesAndStatementFunctions) {
    xref_ = true;
    auto fe1 = run("type t\nend type t\ntype(t) x\nf(a) = a\nend\n");
    struct Seen {
        int kind;
        int occurrence;
        int usage;
        bool operator==(const Seen&) const = default;
    };
    std::vector<Seen> seen;
    for (const CrossReference* r = fe1->references.unit_references; r; r = r->next)
        if (r->usage == 3 || r->usage == 16 || (r->usage == 1 && r->occurrence == 1))
            seen.push_back({record_kind(r->object), r->occurrence, r->usage});
    // Newest first: the dummy's use, the statement function's declaration,
    // the type's uses by TYPE(t) and END TYPE t, its definition.
    const std::vector<Seen> expected = {{il::kind::kVar, 1, 1}, {decl::kStatementFunctionKind, 2, 16},
                                        {kDerivedTypeKind, 1, 3}, {kDerivedTypeKind, 1, 3}, {kDerivedTypeKind, 3, 3}};
    EXPECT_TRUE(seen == expected) << seen.size();
}

TEST_F(UnitStatementsTest, DefectiveStatementFunctionStaysListed) {
    auto fe1 = run("f(x,x) = x\nend\n");
    const auto* f = static_cast<const decl::StatementFunction*>(entry(*unit_scope(), "F")->object);
    EXPECT_TRUE(f->flags & decl::kStatementFunctionDefective);
    EXPECT_FALSE(f->flags & decl::kStatementFunctionBeingDefined);
}

}  // namespace
}  // namespace rzq::scan
