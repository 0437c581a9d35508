// The records IMPLICIT, the attribute statements, EQUIVALENCE, DATA,
// INTERFACE and MODULE leave on parsed units.
#include "front/decl/declaration_statements.h"
#include "front/decl/decl_test_util.h"
#include "front/scan/names.h"

namespace rzq::decl {
namespace {

class DeclarationStatementsTest : public testing::DeclFixture {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
    }
    scan::ScopeEntry* binding(const std::string& name) {
        text(name);
        fe1_->lexer.next_token();
        fe1_->lexer.hash_token_name();
        scan::ScopeEntry* e = nullptr;
        scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
        return e;
    }
    il::Var* entity(const std::string& name) {
        scan::ScopeEntry* e = binding(name);
        return e && scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    }
    scan::ProcedureName* procedure_name(const std::string& name) {
        const scan::UnitInfo* info = fe1_->scopes.scope->info;
        for (scan::ProcedureName* d = info ? info->procedure_references : nullptr; d; d = d->next)
            if (scan::name_equals(d->name, name.c_str(), static_cast<std::uint32_t>(name.size()))) return d;
        return nullptr;
    }
    void expect_clean() {
        for (const Message& m : messages) ADD_FAILURE() << "message " << m.number << " line " << m.line;
    }
};

TEST_F(DeclarationStatementsTest, ImplicitRetypesWhatTheHeaderTyped) {
    start("function b(x)\nimplicit integer (a-h)\nb = x\nend\n", true);
    expect_clean();
    ASSERT_NE(fe1_->scopes.scope->result, nullptr);
    EXPECT_EQ(fe1_->scopes.scope->result->type, 3);
    ASSERT_NE(entity("X"), nullptr);
    EXPECT_EQ(entity("X")->type, 9);

    start("real function g(x)\nimplicit integer (a-z)\ng = x\nend\n", true);
    expect_clean();
    ASSERT_NE(fe1_->scopes.scope->result, nullptr);
    EXPECT_EQ(fe1_->scopes.scope->result->type, 9);
    EXPECT_EQ(entity("X")->type, 3);
}

TEST_F(DeclarationStatementsTest, ImplicitSelectorsAndNone) {
    start("program p\nimplicit integer(2) (a), integer*2 (c), integer (d-e)\na = 1\nc = 1\nd = 1\ne = 1\nend\n",
          true);
    expect_clean();
    EXPECT_EQ(entity("A")->type, 2);
    EXPECT_EQ(entity("C")->type, 2);
    EXPECT_EQ(entity("D")->type, 3);
    EXPECT_EQ(entity("E")->type, 3);

    start("program p\nimplicit none\nx = 1\nend\n", true);
    expect_clean();
    ASSERT_NE(entity("X"), nullptr);
    EXPECT_EQ(entity("X")->type, 0);
    EXPECT_TRUE(fe1_->scopes.scope->info->implicit->flags & scan::kImplicitNoTyping);

    start("program p\nimplicit real (a)\nimplicit real (a)\nimplicit integer (a)\na = 1\nend\n", true);
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].number, 1602);
    EXPECT_EQ(messages[1].number, 1356);
    EXPECT_EQ(entity("A")->type, 9);
}

TEST_F(DeclarationStatementsTest, ResultClauseNamesTheResult) {
    start("function f(x) result(r)\nr = x\nend\n", true);
    expect_clean();
    il::Var* r = entity("R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(fe1_->scopes.scope->result, r);
    EXPECT_TRUE(r->flags2 & scan::kVar2FunctionResult);
    scan::ScopeEntry* f = binding("F");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(scan::record_kind(f->object), scan::kReferenceNodeKind);
    EXPECT_EQ(static_cast<scan::ReferenceNode*>(f->object)->type, r->descriptor);

    start("function f(x) result(r)\nimplicit integer (r)\nr = x\nend\n", true);
    expect_clean();
    r = entity("R");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->type, 3);
    f = binding("F");
    ASSERT_EQ(scan::record_kind(f->object), scan::kReferenceNodeKind);
    EXPECT_EQ(static_cast<scan::ReferenceNode*>(f->object)->type, r->descriptor);
}

TEST_F(DeclarationStatementsTest, ProcedureNameRecords) {
    start("program p\ninteger f\nexternal f\nintrinsic sin\nend\n", true);
    expect_clean();
    const scan::ProcedureName* f = procedure_name("F");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->flags & (scan::kDonExternal | scan::kDonFunction), scan::kDonExternal | scan::kDonFunction);
    EXPECT_FALSE(f->flags & scan::kDonIntrinsic);
    EXPECT_EQ(binding("F")->symbol_class, scan::symclass::kFunction);
    const scan::ProcedureName* sin = procedure_name("SIN");
    ASSERT_NE(sin, nullptr);
    EXPECT_EQ(sin->flags & (scan::kDonIntrinsic | scan::kDonExternal), scan::kDonIntrinsic);
    EXPECT_EQ(sin->calling_convention, 4);

    block_.language_level = '6';
    block_.fixed_form = 1;
    start("      PROGRAM P\n      EXTERNAL &G\n      END\n", true);
    const scan::ProcedureName* g = procedure_name("G");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->flags & (scan::kDonExternal | scan::kDonAmpersand), scan::kDonExternal | scan::kDonAmpersand);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1040);
    messages.clear();
    block_.language_level = '9';
    block_.fixed_form = 0;

    start("subroutine s(x, y)\nintent(in) x\nintent(out) y\noptional y\nend\n", true);
    expect_clean();
    EXPECT_TRUE(entity("X")->flags1 & scan::kVar1IntentIn);
    EXPECT_TRUE(entity("Y")->flags1 & scan::kVar1IntentOut);
    EXPECT_TRUE(entity("Y")->flags2 & scan::kVar2Optional);
}

TEST_F(DeclarationStatementsTest, EquivalenceSets) {
    start("program p\nreal b(4)\ncharacter*8 c\nequivalence (a, b(2)), (c(1:4), d)\nend\n", true);
    expect_clean();
    const EquivalenceSet* s = equivalence_sets(*fe1_->scopes.scope);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->next->next, nullptr);
    const EquivalenceObject* a = s->first;
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->variable, entity("A"));
    EXPECT_EQ(a->form, 0);
    const EquivalenceObject* b = a->next;
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->form, kEquivalenceSubscripted);
    ASSERT_EQ(b->subscript_count, 1);
    EXPECT_EQ(value_of(b->subscripts[0]), 2);
    const EquivalenceObject* c = s->next->first;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->form, kEquivalenceSubstring);
    EXPECT_EQ(value_of(c->substring_start), 1);
    EXPECT_TRUE(entity("B")->flags2 & scan::kVar2Equivalenced);

    start("program p\ncharacter*8 a, b\nequivalence (a(:3), b), (a(2:), b)\nend\n", true);
    expect_clean();
    s = equivalence_sets(*fe1_->scopes.scope);
    ASSERT_NE(s, nullptr);
    ASSERT_NE(s->next, nullptr);
    EXPECT_EQ(s->first->form, kEquivalenceSubstring | kEquivalenceStartOmitted);
    EXPECT_EQ(s->first->substring_start, nullptr);
    EXPECT_EQ(s->next->first->form, kEquivalenceSubstring | kEquivalenceEndOmitted);
    EXPECT_EQ(value_of(s->next->first->substring_start), 2);

    start("program p\nequivalence (a, b) c\nend\n", true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1116);
    EXPECT_EQ(equivalence_sets(*fe1_->scopes.scope), nullptr);
}

TEST_F(DeclarationStatementsTest, DataItems) {
    start("program p\ndata a, b /1, 2/ c /3/\nend\n", true);
    expect_clean();
    const DataItem* item = fe1_->scopes.scope->data_list;
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->next, nullptr);
    EXPECT_EQ(item->next->next, nullptr);
    ASSERT_NE(item->objects, nullptr);
    EXPECT_EQ(item->objects->operand, entity("A"));
    ASSERT_NE(item->objects->next, nullptr);
    EXPECT_EQ(item->objects->next->operand, entity("B"));
    EXPECT_EQ(item->next->objects->operand, entity("C"));
    EXPECT_EQ(value_of(item->next->values->value), 3);

    start("program p\ncharacter*4 s\ndata s(2:3) /'AB'/\nend\n", true);
    expect_clean();
    item = fe1_->scopes.scope->data_list;
    ASSERT_NE(item, nullptr);
    const scan::Dex* top = item->objects;
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->form, 4);
    const auto* substring = static_cast<const scan::Dex*>(top->operand);
    ASSERT_NE(substring, nullptr);
    EXPECT_EQ(substring->op, 32);
    il::Var* s = entity("S");
    EXPECT_EQ(substring->operand, s);
    ASSERT_NE(substring->next, nullptr);
    EXPECT_EQ(value_of(substring->next->operand), 2);
    ASSERT_NE(substring->next->next, nullptr);
    EXPECT_EQ(value_of(substring->next->next->operand), 3);
    EXPECT_TRUE(scan::attributes_of(s)->size_flags & scan::kSizeDataObject);
    EXPECT_TRUE(s->flags1 & scan::kVar1Initialised);
    EXPECT_EQ(s->storage_class, 3);

    start("program p\nreal a(4)\ndata a(1:2:1) /2*0.0/, a(:2) /2*1.0/\nend\n", true);
    expect_clean();
    item = fe1_->scopes.scope->data_list;
    ASSERT_NE(item, nullptr);
    const auto* subscripts = static_cast<const scan::Dex*>(item->objects->operand);
    ASSERT_EQ(item->objects->form, 1);
    EXPECT_EQ(subscripts->op, 29);
    EXPECT_EQ(subscripts->item_count, 1u);
    const scan::Dex* part = subscripts->next;
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(value_of(part->operand), 1);
    ASSERT_NE(part->next, nullptr);
    EXPECT_EQ(value_of(part->next->operand), 2);
    ASSERT_NE(part->next->next, nullptr);
    EXPECT_EQ(value_of(part->next->next->operand), 1);
    ASSERT_NE(item->next, nullptr);
    const auto* second = static_cast<const scan::Dex*>(item->next->objects->operand);
    ASSERT_NE(second->next, nullptr);
    EXPECT_EQ(second->next->operand, nullptr);

    start("program p\nreal a(10)\ndata a(n) /1.0/, b /2.0/\nend\n", true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1458);
    EXPECT_EQ(messages[0].insert, "a");
    item = fe1_->scopes.scope->data_list;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->objects->operand, entity("B"));
}

TEST_F(DeclarationStatementsTest, InterfaceBlocks) {
    start("program p\ninterface swap\nsubroutine s1(a)\nend subroutine\nend interface\n"
          "interface swap\nsubroutine s2(a)\nend subroutine\nend interface swap\nend\n",
          true);
    expect_clean();
    int named = 0;
    for (auto* b = static_cast<scan::GenericBlock*>(fe1_->scopes.scope->defined_operators); b; b = b->next)
        if (b->flags & scan::kGenericName) ++named;
    EXPECT_EQ(named, 1);
    EXPECT_EQ(binding("SWAP")->symbol_class, scan::symclass::kGenericInterface);

    start("program p\nintrinsic sin\ninterface sin\nfunction mysin(a)\nend function\nend interface\nend\n", true);
    expect_clean();
    auto* b = static_cast<scan::GenericBlock*>(fe1_->scopes.scope->defined_operators);
    ASSERT_NE(b, nullptr);
    EXPECT_TRUE(b->flags & scan::kGenericExtendsIntrinsic);
    EXPECT_EQ(procedure_name("SIN"), nullptr);

    start("program p\ninterface operator(+)\nend interface\ninterface operator(.plus.)\nend interface\n"
          "interface assignment(=)\nend interface\nend\n",
          true);
    expect_clean();
    int intrinsic = 0, defined = 0, assignment = 0;
    for (auto* g = static_cast<scan::GenericBlock*>(fe1_->scopes.scope->defined_operators); g; g = g->next) {
        if (g->generic_kind == 3) ++intrinsic;
        if (g->generic_kind == scan::kGenericKindDefinedOperator && scan::name_equals(g->name, "PLUS", 4))
            ++defined;
        if (g->flags & scan::kGenericAssignment) ++assignment;
    }
    EXPECT_EQ(intrinsic, 1);
    EXPECT_EQ(defined, 1);
    EXPECT_EQ(assignment, 1);
}

TEST_F(DeclarationStatementsTest, InterfaceBodiesBecomeSpecifics) {
    start("program p\ninterface swap\nsubroutine s1(a)\nend subroutine\nsubroutine s2(a)\nend subroutine\n"
          "end interface\ninterface\nsubroutine t(a)\nend subroutine\nend interface\n"
          "interface swap\nsubroutine s3(a)\nend subroutine\nend interface swap\n"
          "interface operator(+)\nfunction plus(a, b)\nlogical a, b, plus\nend function\nend interface\nend\n",
          true);
    expect_clean();
    auto specifics = [](const scan::GenericBlock* b) {
        std::vector<std::string> names;
        for (const scan::Der* c = b->first; c; c = c->next) {
            const auto* body = static_cast<const il::Pud*>(c->object);
            names.emplace_back(body->name->text(), body->name->length);
            EXPECT_EQ(body->interface_tie->interface_block, b) << names.back();
        }
        return names;
    };
    const scan::GenericBlock *swap = nullptr, *plain = nullptr, *plus = nullptr;
    for (auto* b = static_cast<scan::GenericBlock*>(fe1_->scopes.scope->defined_operators); b; b = b->next) {
        if (b->flags & scan::kGenericName) swap = b;
        if (b->flags & scan::kGenericPlainBlock) plain = b;
        if (b->generic_kind == 3) plus = b;
    }
    ASSERT_TRUE(swap && plain && plus);
    EXPECT_EQ(specifics(swap), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(swap->last->next, nullptr);
    EXPECT_EQ(specifics(plus), std::vector<std::string>{"PLUS"});
    // A plain block lists no specifics; its body is still tied to it.
    EXPECT_EQ(plain->first, nullptr);
    int tied = 0;
    for (auto* b = static_cast<il::Pud*>(fe1_->scopes.scope->info->interface_bodies); b;
         b = static_cast<il::Pud*>(static_cast<void*>(b->link)))
        if (b->interface_tie->interface_block == plain) ++tied;
    EXPECT_EQ(tied, 1);
}

TEST_F(DeclarationStatementsTest, ModuleProcedureNamesBecomeSpecifics) {
    // Names of module procedures defined later, in either order, across two
    // statements; a name with no module procedure lists nothing and gets 1261.
    start("module m\ninterface swap\nmodule procedure swapr, swapi\nmodule procedure :: nothere\n"
          "end interface\ninterface\nend interface\ncontains\nsubroutine swapi(a)\ninteger a\nend subroutine\n"
          "subroutine swapr(a)\nreal a\nend subroutine\nend module m\n",
          true);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].number, 1261);
    EXPECT_EQ(messages[0].line, 4);
    const scan::GenericBlock* swap = nullptr;
    for (auto* b = static_cast<scan::GenericBlock*>(fe1_->scopes.scope->defined_operators); b; b = b->next)
        if (b->flags & scan::kGenericName) swap = b;
    ASSERT_NE(swap, nullptr);
    std::vector<std::string> names;
    for (const scan::Der* c = swap->first; c; c = c->next) {
        const auto* unit = static_cast<const il::Pud*>(c->object);
        EXPECT_EQ(unit->unit_kind, 8);
        names.emplace_back(unit->name->text(), unit->name->length);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"SWAPR", "SWAPI"}));
    EXPECT_TRUE(work_area(*fe1_).module_procedure_names.empty());
}

TEST_F(DeclarationStatementsTest, ModuleUnit) {
    start("module m\nend module m\n", true);
    expect_clean();
    il::Pud* unit = fe1_->scopes.scope;
    EXPECT_EQ(unit->unit_kind, 7);
    ASSERT_NE(unit->name, nullptr);
    EXPECT_TRUE(scan::name_equals(unit->name, "M", 1));
    scan::ScopeEntry* m = binding("M");
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->symbol_class, scan::symclass::kModule);
}

}  // namespace
}  // namespace rzq::decl
