// Type declaration statements over parsed units.
#include "front/decl/decl_test_util.h"
#include "front/decl/declaration_statements.h"
#include "front/scan/decl_standins.h"

namespace rzq::decl {
namespace {

class TypeDeclarationTest : public testing::DeclFixture {
protected:
    void SetUp() override {
        block_.fixed_form = 0;
        block_.language_level = '9';
        unit_context_.start(block_);
    }
    il::Var* entity(const std::string& name) {
        text(name);
        fe1_->lexer.next_token();
        fe1_->lexer.hash_token_name();
        scan::ScopeEntry* e = nullptr;
        scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
        return e && scan::record_kind(e->object) == il::kind::kVar ? static_cast<il::Var*>(e->object) : nullptr;
    }
    static std::int64_t length_of(const il::Var* v) { return value_of(v->descriptor->size); }
};

// The TARGET attribute marks the entity for the optimizer as the TARGET
// statement does: pointers may reach it.
TEST_F(TypeDeclarationTest, TargetAttributeMarksLikeTheStatement) {
    start("program p\nreal, target :: u(4)\ninteger, target :: k\nreal w\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    for (const char* name : {"U", "K"}) {
        const il::Var* v = entity(name);
        ASSERT_NE(v, nullptr) << name;
        EXPECT_TRUE(v->flags1 & scan::kVar1Target) << name;
        EXPECT_TRUE(v->flags & il::var_flag::kTarget) << name;
    }
    const il::Var* w = entity("W");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->flags & il::var_flag::kTarget);
}

TEST_F(TypeDeclarationTest, LengthsAndBounds) {
    start("program p\ncharacter*8 a(10), b*4(2)\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    il::Var* a = entity("A");
    il::Var* b = entity("B");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(a->type, 17);
    EXPECT_EQ(length_of(a), 8);
    EXPECT_EQ(length_of(b), 4);
    ASSERT_TRUE(a->shape_flags & scan::kShapeArray);
    const auto* spec = static_cast<const ArraySpec*>(scan::attributes_of(a)->dimension);
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->rank, 1u);
    EXPECT_EQ(bound_value(spec->bounds->lower(0)), 1);
    EXPECT_EQ(bound_value(spec->bounds->upper(0)), 10);
    EXPECT_TRUE(a->flags3 & scan::kVar3ExplicitType);
}

TEST_F(TypeDeclarationTest, InitializationItems) {
    start("program p\ninteger :: i = 1, j\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    il::Var* i = entity("I");
    il::Var* j = entity("J");
    ASSERT_NE(i, nullptr);
    ASSERT_NE(j, nullptr);
    EXPECT_TRUE(i->flags1 & scan::kVar1Initialised);
    EXPECT_EQ(i->storage_class, 3);
    EXPECT_EQ(j->storage_class, 8);
    EXPECT_FALSE(j->flags1 & scan::kVar1Initialised);
    EXPECT_EQ(initialization_items(*fe1_->scopes.scope), nullptr);
    const DataItem* item = fe1_->scopes.scope->data_list;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->next, nullptr);
    ASSERT_NE(item->objects, nullptr);
    EXPECT_EQ(item->objects->operand, i);
    ASSERT_NE(item->values, nullptr);
    EXPECT_EQ(value_of(item->values->value), 1);
    EXPECT_EQ(item->values->repeat, nullptr);
}

TEST_F(TypeDeclarationTest, AttributesMarkTheEntities) {
    start("subroutine s(x, y, z)\nreal, intent(in out) :: x\ninteger, dimension(3), save :: k, l(2, 2)\n"
          "real, value :: y\nreal, optional :: z\ninteger, parameter :: n = 4\nend\n",
          true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    il::Var* x = entity("X");
    EXPECT_TRUE(x->flags1 & scan::kVar1IntentInout);
    il::Var* k = entity("K");
    il::Var* l = entity("L");
    EXPECT_TRUE(k->flags3 & scan::kVar3Saved);
    EXPECT_EQ(k->storage_class, 3);
    EXPECT_EQ(static_cast<const ArraySpec*>(scan::attributes_of(k)->dimension)->rank, 1u);
    EXPECT_EQ(static_cast<const ArraySpec*>(scan::attributes_of(l)->dimension)->rank, 2u);
    il::Var* y = entity("Y");
    EXPECT_TRUE(y->flags2 & scan::kVar2Value);
    EXPECT_TRUE(y->flags1 & scan::kVar1IntentIn);
    EXPECT_TRUE(entity("Z")->flags2 & scan::kVar2Optional);
    std::int64_t v = 0;
    ASSERT_TRUE(integer_value(*entity("N"), &v));
    EXPECT_EQ(v, 4);
    EXPECT_EQ(entity("N")->type, 3);
}

TEST_F(TypeDeclarationTest, CommonMembers) {
    start("subroutine s\nreal a(10)\ncommon /c/ a\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    il::Var* a = entity("A");
    const scan::CommonBlock* c = fe1_->scopes.scope->common_blocks;
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(scan::name_equals(c->name, "C", 1));
    ASSERT_NE(c->members, nullptr);
    EXPECT_EQ(c->members->symbol, a);
    EXPECT_EQ(a->storage_class, 1);
    EXPECT_TRUE(a->flags2 & scan::kVar2CommonMember);
    EXPECT_EQ(a->common_block, c);
    const auto* spec = static_cast<const ArraySpec*>(scan::attributes_of(a)->dimension);
    ASSERT_NE(spec, nullptr);
    EXPECT_EQ(spec->rank, 1u);
    EXPECT_EQ(bound_value(spec->bounds->lower(0)), 1);
    EXPECT_EQ(bound_value(spec->bounds->upper(0)), 10);
}

TEST_F(TypeDeclarationTest, BlankAndNamedCommon) {
    start("program p\ncommon a, b /x/ c\ncommon /x/ d\nend\n", true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    std::vector<const scan::CommonBlock*> blocks;
    for (const scan::CommonBlock* b = fe1_->scopes.scope->common_blocks; b; b = b->next) blocks.push_back(b);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[0]->name, nullptr);
    auto members = [](const scan::CommonBlock* b) {
        std::vector<il::Var*> v;
        for (const scan::CommonMember* m = b->members; m; m = m->next) v.push_back(m->symbol);
        return v;
    };
    EXPECT_EQ(members(blocks[0]), (std::vector<il::Var*>{entity("A"), entity("B")}));
    EXPECT_EQ(members(blocks[1]), (std::vector<il::Var*>{entity("C"), entity("D")}));
    EXPECT_TRUE(entity("A")->flags3 & scan::kVar3BlankCommon);
    EXPECT_TRUE(entity("B")->flags3 & scan::kVar3BlankCommon);
    EXPECT_FALSE(entity("C")->flags3 & scan::kVar3BlankCommon);
}

// A dummy procedure typed after EXTERNAL is called with that type, as when
// the type comes first.
TEST_F(TypeDeclarationTest, DummyProcedureTypedAfterExternal) {
    struct Case {
        const char* source;
        int type;
    } const cases[] = {
        {"subroutine s(proc)\nexternal proc\ninteger proc\nend\n", 3},
        {"subroutine s(proc)\ninteger proc\nexternal proc\nend\n", 3},
        {"subroutine s(qroc)\nexternal qroc\ndouble precision qroc\nend\n", 10},
    };
    for (const Case& c : cases) {
        start(c.source, true);
        EXPECT_TRUE(messages.empty()) << c.source;
        const char* name = c.source[13] == 'p' ? "PROC" : "QROC";
        text(name);
        fe1_->lexer.next_token();
        fe1_->lexer.hash_token_name();
        scan::ScopeEntry* e = nullptr;
        scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
        ASSERT_NE(e, nullptr) << c.source;
        ASSERT_EQ(scan::record_kind(e->object), scan::kReferenceNodeKind) << c.source;
        const il::Var* dummy = static_cast<const scan::ReferenceNode*>(e->object)->var;
        ASSERT_NE(dummy, nullptr) << c.source;
        EXPECT_EQ(dummy->type, c.type) << c.source;
        EXPECT_TRUE(dummy->flags3 & scan::kVar3ExplicitType) << c.source;
    }
}

// The INTRINSIC attribute makes the entity an intrinsic procedure name, as
// the INTRINSIC statement does, recorded at its declaration.
TEST_F(TypeDeclarationTest, IntrinsicAttributeMakesAnIntrinsicProcedureName) {
    start("program p\nreal x\nreal, intrinsic :: nosuch\nend\n", true);
    EXPECT_TRUE(messages.empty());
    text("NOSUCH");
    fe1_->lexer.next_token();
    fe1_->lexer.hash_token_name();
    scan::ScopeEntry* e = nullptr;
    scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(scan::record_kind(e->object), scan::kReferenceNodeKind);
    const auto* node = static_cast<const scan::ReferenceNode*>(e->object);
    const auto* don = static_cast<const scan::ProcedureName*>(node->procedure_reference);
    ASSERT_NE(don, nullptr);
    EXPECT_TRUE(don->flags & scan::kDonIntrinsic);
    ASSERT_NE(don->var, nullptr);
    EXPECT_EQ(don->var->type, 9);
    ASSERT_NE(don->statement, nullptr);
    EXPECT_EQ(static_cast<const scan::StatementNode*>(don->statement)->position.head.line, 3);
}

TEST_F(TypeDeclarationTest, PassByValueMarksScalarIntegerDummies) {
    block_.value_switch = 1;
    start("subroutine s(k, m, n)\ninteger k, m(3)\ninteger, intent(out) :: n\nreal*8 d\ncharacter c\n"
          "entry e(d, c)\nend\n",
          true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    il::Var* k = entity("K");
    il::Var* m = entity("M");
    il::Var* n = entity("N");
    il::Var* d = entity("D");
    il::Var* c = entity("C");
    EXPECT_TRUE(k->flags2 & scan::kVar2Value);
    EXPECT_TRUE(k->flags1 & scan::kVar1IntentIn);
    EXPECT_TRUE(d->flags2 & scan::kVar2Value);
    for (il::Var* v : {m, n, c}) {
        EXPECT_FALSE(v->flags2 & scan::kVar2Value);
        EXPECT_FALSE(v->flags1 & scan::kVar1IntentIn);
    }
}


// The components a TYPE definition's declarations give it, in order.
TEST_F(TypeDeclarationTest, ComponentsJoinTheOpenDefinition) {
    start("module m\ntype, private :: u\ninteger :: k\nend type\ntype v\ninteger :: k\nend type\n"
          "type t\ninteger :: i, j = 2\nreal, dimension(3) :: x\nreal, pointer :: p(:)\ntype(v) :: w\nend type t\ntype(t), pointer :: q\n"
          "end module m\n",
          true);
    EXPECT_TRUE(messages.empty()) << messages[0].number;
    auto definition = [&](const char* name) -> const scan::DerivedTypeDef* {
        text(name);
        fe1_->lexer.next_token();
        fe1_->lexer.hash_token_name();
        scan::ScopeEntry* e = nullptr;
        scan::find_name_in_scope(fe1_->scopes, &e, fe1_->scopes.scope, 0);
        if (!e || scan::record_kind(e->object) != scan::kTypeNameBindingKind) return nullptr;
        return static_cast<const scan::TypeNameBinding*>(e->object)->definition;
    };
    const scan::DerivedTypeDef* t = definition("T");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->member_count, 5);
    EXPECT_EQ(t->instance_components, 5);
    std::vector<std::string> names;
    for (const il::Record* c = t->first_component; c; c = c->link) {
        const auto* v = static_cast<const il::Var*>(c);
        names.emplace_back(v->name.spelling->text(), v->name.spelling->length);
        EXPECT_EQ(scan::attributes_of(v)->owning_type, t);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"I", "J", "X", "P", "W"}));
    const il::Var* x = static_cast<const il::Var*>(t->first_component->link->link);
    ASSERT_TRUE(x->shape_flags & scan::kShapeArray);
    EXPECT_EQ(static_cast<const ArraySpec*>(scan::attributes_of(x)->dimension)->rank, 1u);
    // The layout sized the array component by its shape: three elements.
    const auto* shape = static_cast<const scan::ComponentShape*>(scan::attributes_of(x)->shape);
    ASSERT_NE(shape, nullptr);
    EXPECT_EQ(shape->rank, 1);
    EXPECT_EQ(shape->extent[0], 3);
    EXPECT_EQ(shape->total_size, 12);
    EXPECT_TRUE(t->type_flags & scan::kTypeFlagPointerComponent);
    EXPECT_TRUE(t->type_flags & scan::kTypeFlagComplete);
    // The component's initial value is an item of the initialization list, not the DATA list.
    EXPECT_EQ(fe1_->scopes.scope->data_list, nullptr);
    EXPECT_NE(initialization_items(*fe1_->scopes.scope), nullptr);
    // Components are not entities of the scope; the PRIVATE attribute of TYPE marks the type.
    EXPECT_EQ(entity("I"), nullptr);
    const scan::DerivedTypeDef* u = definition("U");
    ASSERT_NE(u, nullptr);
    EXPECT_TRUE(u->type_flags & scan::kTypeFlagPrivate);
    EXPECT_FALSE(t->type_flags & scan::kTypeFlagPrivate);
    il::Var* q = entity("Q");
    ASSERT_NE(q, nullptr);
    EXPECT_EQ(q->type, 18);
    EXPECT_TRUE(q->flags2 & scan::kVar2Pointer);
    EXPECT_EQ(scan::attributes_of(q)->derived_type, t);
}

}  // namespace
}  // namespace rzq::decl
