// The TYPE statement of a derived-type definition and the TYPE(name) and
// CLASS(name) declarations: FE1's members that read the declaration
// services.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/declaration_services.h"
#include "front/scan/fe1.h"
#include "front/scan/name_checks.h"
#include "front/scan/names.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// The flags a containing type takes from a component's type.
constexpr std::uint32_t kContentFlags = kTypeFlagSlashInitial | kTypeFlagDefaultInitial | kTypeFlagPrivateComponents |
                                        kTypeFlagPointerComponent | kTypeFlagAllocatableComponent;

bool same_folded(const char* a, std::uint32_t length, const char* word) {
    if (std::strlen(word) != length) return false;
    for (std::uint32_t i = 0; i < length; ++i) {
        const char c = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
        if (c != word[i]) return false;
    }
    return true;
}

}  // namespace

void Fe1Unit::fe1_type_definition() {
    lexer.read_keyword_text(4);
    const int keyword = lexer.token_start;
    if (open_definition_) {
        expression_message(1130, keyword, "TYPE");
        return;
    }
    const bool joined = blank_missing_after_keyword();
    lexer.next_token();
    if (joined && lexer.token_class == tok::kName) expression_message(3137, lexer.token_start, nullptr);
    decl::WorkArea& w = decl::work_area(*this);
    w.attribute_set = 0;
    std::uint32_t attributes = 0;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kComma) {
        const int failed = decl::parse_attribute_list(*this, 3);
        attributes = w.attribute_set;
        w.attribute_set = 0;
        if (failed == 1) return;
        lexer.next_token();
    } else if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) {
        lexer.next_token();
    }
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    }
    for (const char* word : {"REAL", "INTEGER", "COMPLEX", "LOGICAL", "CHARACTER", "DOUBLEPRECISION"})
        if (same_folded(lexer.token, lexer.length, word)) {
            expression_message(1174, lexer.token_start, std::string(lexer.token, lexer.length).c_str());
            return;
        }
    ScopeEntry* e = nullptr;
    // A generic interface of the name in this scope is taken over by the type.
    ScopeEntry* generic_entry = nullptr;
    if (find_name_in_scope(scopes, &generic_entry, scopes.scope, 0) == 0 || !generic_entry ||
        generic_entry->symbol_class != symclass::kGenericInterface ||
        record_kind(generic_entry->object) != kReferenceNodeKind ||
        record_kind(static_cast<ReferenceNode*>(generic_entry->object)->generic) != kGenericBlockKind)
        generic_entry = nullptr;
    // A dummy argument (1760) or function result (1782) cannot name a type.
    if (generic_entry) {
        e = generic_entry;
    } else if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, kTypeDefinitionClassMask,
                             {0x4, 0, 0x2000}, kLookupNormal)
                       .status != 0 ||
               !e) {
        return;
    }
    TypeNameBinding* found = nullptr;
    TypeNameBinding* b = nullptr;
    auto* interface_node = e->symbol_class == symclass::kGenericInterface &&
                                   record_kind(e->object) == kReferenceNodeKind
                               ? static_cast<ReferenceNode*>(e->object)
                               : nullptr;
    if (interface_node && record_kind(interface_node->generic) == kGenericBlockKind) {
        // A generic interface of the type's name in the same scope: the name
        // becomes the type's and the generic is bound to it (an overloaded
        // structure constructor).
        auto* generic = static_cast<GenericBlock*>(interface_node->generic);
        e->object = interface_node->var;
        b = make_type_binding(*e);
        b->definition->constructor_generic = generic;
    } else if (e->symbol_class == symclass::kGenericInterface) {
        // A generic interface of the type's name in the same scope: the
        // definition is read to its END TYPE, but the name stays the
        // interface's.
        expression_message(1729, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
        void* const interface_object = e->object;
        const auto interface_class = e->symbol_class;
        e->object = nullptr;
        b = make_type_binding(*e);
        e->object = interface_object;
        e->symbol_class = interface_class;
    } else {
        b = binding_to_define(*e, &found);
        if (!b) return;
    }
    if (found) {
        if (found->state & kBindingComplete) {
            expression_message(1496, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
            return;
        }
        DerivedTypeDef* t = b->definition;
        t->level = scopes.scope ? scopes.scope->nesting_level : 0;
        t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
    }
    b->definition->type_flags |= kTypeFlagDefinedHere;
    if (attributes & decl::attr::kPrivate) b->definition->type_flags |= kTypeFlagPrivate;
    // PUBLIC on the statement keeps the type out of a PRIVATE default.
    if (attributes & decl::attr::kPublic) e->flags |= kEntryPassedOver;
    b->position = current_->node;
    open_definition_ = b;
    scopes.state.open_derived_type = b->definition;
    note_use(b->definition, kOccurrenceDefinition, front::xref_usage::kTypeName);
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
}

// The type named in TYPE(name) or CLASS(name): its binding, found or made
// forward; null after a message (the statement is abandoned).
TypeNameBinding* Fe1Unit::declared_type_binding(bool pointer_component, bool* made_forward, ScopeEntry** entry) {
    *made_forward = false;
    const std::string written(lexer.written, lexer.length);
    const int at = lexer.token_start;
    ScopeEntry*& e = *entry;
    e = nullptr;
    if (pointer_component) {
        const LexerMark mark = mark_lexer();
        const bool quiet = lexer.suppress;
        lexer.suppress = true;
        const bool found = lookup_symbol(scopes, &e, kLookupHostDeclaration, scopes.scope, symclass::kDerivedType,
                                         0, {}, kLookupQuiet).status == 0 && e;
        lexer.suppress = quiet;
        if (!found) {
            restore_lexer(mark);
            if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, 0, {}, kLookupNormal)
                        .status != 0 || !e)
                return nullptr;
        }
    } else if (lookup_symbol(scopes, &e, kLookupHostDeclaration, scopes.scope, symclass::kDerivedType, 0, {},
                             kLookupNormal).status != 0 || !e) {
        return nullptr;
    }
    TypeNameBinding* beside = structure_beside_result(*e);
    if (!beside && (!e->object || record_kind(e->object) == il::kind::kVar)) {
        TypeNameBinding* b = make_type_binding(*e);
        *made_forward = true;
        if (pointer_component) {
            b->state |= kBindingForwardComponent;
            return b;
        }
        expression_message(1498, at, written.c_str());
        return nullptr;
    }
    if (!beside && record_kind(e->object) != kTypeNameBindingKind) {
        expression_message(1498, at, written.c_str());
        return nullptr;
    }
    auto* b = beside ? beside : static_cast<TypeNameBinding*>(e->object);
    if (!pointer_component && !(b->state & kBindingComplete) && !(b->definition->type_flags & kTypeFlagAlias)) {
        bool enclosing = false;
        for (const TypeNameBinding* open = open_definition_; open && !enclosing; open = open->enclosing)
            enclosing = open == b;
        expression_message(enclosing ? 1492 : 1498, at, written.c_str());
        return nullptr;
    }
    return b;
}

void Fe1Unit::fe1_type_declaration() {
    const std::uint8_t c = current_->node->code;
    if (c != code::kTypeDeclaration && c != code::kClass) driver::report_fatal_error(101, 1999);
    const bool is_class = c == code::kClass;
    lexer.read_keyword_text(is_class ? 5 : 4);
    const int keyword = lexer.token_start;
    decl::WorkArea& w = decl::work_area(*this);
    w.attribute_set = 0;
    w.dimension = nullptr;
    w.statement_not_constant = false;
    w.type_class = decl::keyword::kType;
    w.selector_state = w.statement_selector_state = decl::kSelectorNone;
    w.selector_value = w.statement_selector_value = 0;
    w.selector_constant = w.statement_selector_constant = nullptr;
    auto leave = [&] {
        w.attribute_set = 0;
        w.statement_type = nullptr;
        w.statement_derived = nullptr;
        scopes.pending_type = nullptr;
        scopes.pending_derived = nullptr;
    };
    lexer.next_token();
    if (lexer.token_class != tok::kNone || lexer.op != opc::kLeftParen) {
        expression_message(1117, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return leave();
    }
    const LexerMark name_mark = mark_lexer();
    lexer.next_token();
    if (lexer.token_class != tok::kName) {
        expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return leave();
    }
    if (lexer.op != opc::kRightParen) {
        expression_message(1118, lexer.operator_start, nullptr);
        return leave();
    }
    const LexerMark after_name = mark_lexer();
    lexer.next_token();
    bool double_colon = false;
    LexerMark entities = after_name;
    if (lexer.token_class == tok::kNone && lexer.op == opc::kComma) {
        if (decl::parse_attribute_list(*this, open_definition_ ? 2 : 1) == 1) return leave();
        double_colon = true;
        entities = mark_lexer();
    } else if (lexer.token_class == tok::kNone && lexer.op == opc::kDoubleColon) {
        double_colon = true;
        entities = mark_lexer();
    }
    const bool pointer = (w.attribute_set & decl::attr::kPointer) != 0;
    const bool allocatable = (w.attribute_set & decl::attr::kAllocatable) != 0;
    if (is_class && open_definition_ && !pointer && !allocatable) {
        expression_message(1668, keyword, nullptr);
        return leave();
    }
    restore_lexer(name_mark);
    lexer.next_token();
    bool forward = false;
    ScopeEntry* type_entry = nullptr;
    TypeNameBinding* b = declared_type_binding(open_definition_ && pointer, &forward, &type_entry);
    if (!b) return leave();
    const std::string written(lexer.written, lexer.length);
    if (is_class) {
        if ((b->state & kBindingComplete) && !(b->definition->type_flags & kTypeFlagExtensible)) {
            expression_message(1299, lexer.token_start, written.c_str());
            return leave();
        }
        if (!(b->state & kBindingComplete) && !(b->state & kBindingClassUse)) {
            b->state |= kBindingClassUse;
            b->first_class_use = current_->node;
        }
    }
    DerivedTypeDef* t = b->definition;
    note_use(t, kOccurrenceUse, front::xref_usage::kTypeName);
    il::Ted* type = b->type;
    for (DerivedTypeDef* a = t; a && (a->type_flags & kTypeFlagAlias) && a->alias_target; a = a->alias_target)
        type = a->alias_target->type;
    w.statement_type = type;
    // An enumeration stands for its integer type.
    w.statement_derived = type && type->type != 18 ? nullptr : t;
    w.statement_resolved_type = type ? type->type : 0;
    restore_lexer(entities);
    const bool through_host = (type_entry->flags & kEntryHostDeclaration) != 0;
    do {
        const int before = lexer.position();
        il::Var* declared = decl::parse_entity_declaration(*this, double_colon);
        // A later local definition of the type re-points the entity.
        if (through_host && declared) {
            auto* link = permanent_.make<Der>(kDerKind);
            link->object = declared;
            link->next = static_cast<Der*>(type_entry->list);
            type_entry->list = link;
        }
        if (lexer.position() == before) break;
    } while (lexer.op == opc::kComma);
    if (open_definition_) {
        DerivedTypeDef* outer = open_definition_->definition;
        outer->type_flags |= t->type_flags & kTypeFlagUnion;
        if (!pointer && !allocatable) outer->type_flags |= t->type_flags & kContentFlags;
    }
    leave();
}

}  // namespace rzq::scan
