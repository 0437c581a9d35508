// The older record form: STRUCTURE definitions (named, or unnamed and
// nested), UNION and MAP blocks and the RECORD statement. A structure is a
// derived type; its UNION and MAP blocks are marker records in its
// component list, which the layout overlays.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/declaration_services.h"
#include "front/scan/fe1.h"
#include "front/scan/name_checks.h"
#include "front/scan/names.h"
#include "front/scan/type_layout.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

// The flags a definition takes from the structure of its fields.
constexpr std::uint32_t kFieldFlags = kTypeFlagUnion | kTypeFlagSlashInitial | kTypeFlagDefaultInitial |
                                      kTypeFlagPointerComponent | kTypeFlagPrivateComponents |
                                      kTypeFlagAllocatableComponent;

bool punctuation(const Lexer& lx, std::uint8_t op) { return lx.token_class == tok::kNone && lx.op == op; }

// The declaration services' statement state for entities of a derived type.
void declare_fields_of(decl::WorkArea& w, TypeNameBinding& b) {
    w.attribute_set = 0;
    w.dimension = nullptr;
    w.statement_not_constant = false;
    w.type_class = decl::keyword::kType;
    w.selector_state = w.statement_selector_state = decl::kSelectorNone;
    w.selector_value = w.statement_selector_value = 0;
    w.selector_constant = w.statement_selector_constant = nullptr;
    il::Ted* type = b.type;
    for (DerivedTypeDef* a = b.definition; a && (a->type_flags & kTypeFlagAlias) && a->alias_target;
         a = a->alias_target)
        type = a->alias_target->type;
    w.statement_type = type;
    w.statement_derived = b.definition;
    w.statement_resolved_type = type ? type->type : 0;
}

void clear_declared_type(decl::WorkArea& w, ScopeContext& scopes) {
    w.attribute_set = 0;
    w.statement_type = nullptr;
    w.statement_derived = nullptr;
    scopes.pending_type = nullptr;
    scopes.pending_derived = nullptr;
}

}  // namespace

void Fe1Unit::fe1_structure_statement() {
    lexer.read_keyword_text(9);
    const int keyword = lexer.token_start;
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    if (in_derived_type()) {
        expression_message(1130, keyword, "STRUCTURE");
        return;
    }
    const bool joined = blank_missing_after_keyword();
    const LexerMark after_keyword = mark_lexer();
    lexer.next_token();
    ScopeEntry* e = nullptr;
    bool named = false;
    if (punctuation(lexer, opc::kSlash)) {
        lexer.next_token();
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return;
        }
        if (lexer.op != opc::kSlash) {
            expression_message(1162, lexer.operator_start, nullptr);
            return;
        }
        named = true;
    } else if (structure_depth_ == 0) {
        expression_message(1162, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    } else {
        if (joined && lexer.token_class == tok::kName) expression_message(3137, lexer.token_start, nullptr);
        restore_lexer(after_keyword);
    }
    TypeNameBinding* b = nullptr;
    if (named) {
        if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, kStructureDefinitionClassMask,
                          {}, kLookupNormal)
                    .status != 0 ||
            !e)
            return;
        // The unit's own name: from here on it names the structure.
        if (record_kind(e->object) == kReferenceNodeKind &&
            static_cast<const ReferenceNode*>(e->object)->procedure == scopes.scope)
            e->object = nullptr;
        TypeNameBinding* found = nullptr;
        const bool beside_result = record_kind(e->object) == il::kind::kVar &&
                                   (static_cast<const il::Var*>(e->object)->flags2 & kVar2FunctionResult);
        b = beside_result ? define_structure_beside_result(*e, &found) : binding_to_define(*e, &found);
        if (!b) return;
        if (found) {
            if (found->state & (kBindingComplete | kBindingBeingDefined)) {
                expression_message(1496, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
                return;
            }
            DerivedTypeDef* t = b->definition;
            t->level = scopes.scope ? scopes.scope->nesting_level : 0;
            t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
        }
    } else {
        auto* t = permanent_.make<DerivedTypeDef>(kDerivedTypeKind);
        t->type = make_type_record(types, permanent_, 18, t);
        t->level = scopes.scope ? scopes.scope->nesting_level : 0;
        t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
        t->anonymous = anonymous_structures_++;
        append_derived_type(*t);
        b = scope_area_.make<TypeNameBinding>(kTypeNameBindingKind);
        b->type = t->type;
        b->definition = t;
        b->next = scopes.state.type_bindings;
        scopes.state.type_bindings = b;
    }
    DerivedTypeDef* t = b->definition;
    t->type_flags |= kTypeFlagDefinedHere | kTypeFlagSequence | kTypeFlagStructure;
    b->state |= kBindingBeingDefined;
    b->enclosing = open_definition_;
    b->map_base = open_map_;
    b->position = current_->node;
    if (structure_depth_ > 0) {
        const LexerMark fields = mark_lexer();
        lexer.next_token();
        if (!punctuation(lexer, opc::kEnd)) {
            // The fields of the enclosing structure that have this type.
            restore_lexer(fields);
            decl::WorkArea& w = decl::work_area(*this);
            declare_fields_of(w, *b);
            for (;;) {
                const int before = lexer.position();
                decl::parse_entity_declaration(*this, false);
                if (lexer.op != opc::kComma || lexer.position() == before) break;
            }
            clear_declared_type(w, scopes);
            b->state |= kBindingNestedFields;
        }
    } else {
        lexer.next_token();
        if (!punctuation(lexer, opc::kEnd))
            expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    }
    open_definition_ = b;
    scopes.state.open_derived_type = t;
    ++structure_depth_;
    note_use(t, kOccurrenceDefinition, front::xref_usage::kTypeName);
}

void Fe1Unit::fe1_union_statement() {
    lexer.read_keyword_text(5);
    const int keyword = lexer.token_start;
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    if (!open_definition_) {
        expression_message(1130, keyword, "UNION");
        return;
    }
    lexer.next_token();
    if (!punctuation(lexer, opc::kEnd))
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    BlockMarker* m = make_block_marker(kMarkUnion, open_union_);
    open_union_ = m;
    open_definition_->definition->type_flags |= kTypeFlagUnion;
    open_definition_->open_union = m;
    directly_in_union_ = true;
}

void Fe1Unit::fe1_map_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    if (!open_definition_ || !directly_in_union_) {
        expression_message(1130, keyword, "MAP");
        return;
    }
    lexer.next_token();
    if (!punctuation(lexer, opc::kEnd))
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    BlockMarker* m = make_block_marker(kMarkMap, open_map_);
    open_map_ = m;
    open_definition_->open_map = m;
    directly_in_union_ = false;
}

void Fe1Unit::fe1_end_map_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(3);
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    TypeNameBinding* b = open_definition_;
    if (!b || !open_map_ || open_map_ == b->map_base) {
        expression_message(1130, keyword, "END MAP");
        return;
    }
    lexer.next_token();
    if (!punctuation(lexer, opc::kEnd))
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    BlockMarker* opening = open_map_;
    open_map_ = opening->pairing;
    make_block_marker(kMarkEndMap, opening);
    b->open_map = open_map_ != b->map_base ? open_map_ : nullptr;
    directly_in_union_ = true;
}

void Fe1Unit::fe1_end_union_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(5);
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    TypeNameBinding* b = open_definition_;
    if (!b || !directly_in_union_ || !open_union_) {
        expression_message(1130, keyword, "END UNION");
        return;
    }
    lexer.next_token();
    if (!punctuation(lexer, opc::kEnd))
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    BlockMarker* opening = open_union_;
    open_union_ = opening->pairing;
    make_block_marker(kMarkEndUnion, opening);
    b->open_union = open_map_ != b->map_base ? open_union_ : nullptr;
    directly_in_union_ = false;
}

void Fe1Unit::fe1_end_structure_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(9);
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    TypeNameBinding* b = open_definition_;
    if (structure_depth_ == 0 || !b || !(b->definition->type_flags & kTypeFlagStructure)) {
        expression_message(1130, keyword, "END STRUCTURE");
        return;
    }
    close_definition(*b);
    lexer.next_token();
    if (!punctuation(lexer, opc::kEnd))
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    DerivedTypeDef* t = b->definition;
    b->state = static_cast<std::uint8_t>((b->state & ~kBindingBeingDefined) | kBindingComplete);
    t->type_flags |= kTypeFlagComplete;
    layout_type(*t, b->position);
    TypeNameBinding* outer = b->enclosing;
    if (outer && (b->state & kBindingNestedFields)) {
        DerivedTypeDef* o = outer->definition;
        o->type_flags |= t->type_flags & kFieldFlags;
        // Fields with pointer or allocatable components cannot overlay others.
        const std::uint32_t descriptors = t->type_flags & (kTypeFlagPointerComponent | kTypeFlagAllocatableComponent);
        if (descriptors && outer->open_union && outer->open_union == open_union_) {
            if (b->position) reject(descriptors & kTypeFlagPointerComponent ? 1191 : 1645, *b->position);
            il::Record* previous = nullptr;
            for (il::Record* r = o->first_component; r; previous = r, r = r->link) {
                if (r->kind != il::kind::kVar) continue;
                const Attributes* d = attributes_of(*static_cast<il::Var*>(r));
                if (!d || d->derived_type != t) continue;
                int dropped = 0;
                for (il::Record* x = r; x; x = x->link)
                    if (x->kind == il::kind::kVar) ++dropped;
                if (previous) previous->link = nullptr;
                else o->first_component = nullptr;
                outer->tail = static_cast<il::Var*>(previous);
                o->member_count -= dropped;
                o->instance_components -= dropped;
                break;
            }
        }
    }
    --structure_depth_;
    open_definition_ = outer;
    scopes.state.open_derived_type = outer ? outer->definition : nullptr;
}

void Fe1Unit::fe1_record_statement() {
    lexer.read_keyword_text(6);
    const int keyword = lexer.token_start;
    if (options_.f95_standard_level == 4) expression_message(3100, keyword, nullptr);
    decl::WorkArea& w = decl::work_area(*this);
    lexer.next_token();
    if (!punctuation(lexer, opc::kSlash)) {
        expression_message(1162, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
        return;
    }
    TypeNameBinding* definition = open_definition_;
    for (;;) {
        lexer.next_token();
        if (lexer.token_class != tok::kName) {
            expression_message(1110, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
            return clear_declared_type(w, scopes);
        }
        bool forward = false;
        ScopeEntry* entry = nullptr;
        TypeNameBinding* b = declared_type_binding(false, &forward, &entry);
        if (!b) return clear_declared_type(w, scopes);
        if (record_kind(b->definition) != kDerivedTypeKind) driver::report_fatal_error(101, 1999);
        note_use(b->definition, kOccurrenceUse, front::xref_usage::kTypeName);
        if (lexer.op != opc::kSlash) {
            expression_message(1162, lexer.operator_start, nullptr);
            return clear_declared_type(w, scopes);
        }
        const DerivedTypeDef* t = b->definition;
        if (definition && definition->open_union && definition->open_union == open_union_) {
            if (t->type_flags & kTypeFlagPointerComponent) {
                expression_message(1191, keyword, nullptr);
                return clear_declared_type(w, scopes);
            }
            if (t->type_flags & kTypeFlagAllocatableComponent) {
                expression_message(1645, keyword, nullptr);
                return clear_declared_type(w, scopes);
            }
        }
        declare_fields_of(w, *b);
        bool next_group = false;
        for (;;) {
            const int before = lexer.position();
            decl::parse_entity_declaration(*this, false);
            if (lexer.op == opc::kComma && lexer.position() != before) {
                const LexerMark mark = mark_lexer();
                lexer.next_token();
                if (punctuation(lexer, opc::kSlash)) {
                    next_group = true;
                    break;
                }
                restore_lexer(mark);
                continue;
            }
            if (lexer.op != opc::kEnd) expression_message(1104, lexer.operator_start, nullptr);
            break;
        }
        if (definition) definition->definition->type_flags |= t->type_flags & kFieldFlags;
        clear_declared_type(w, scopes);
        if (!next_group) return;
    }
}

// The blocks and definitions an END finds open.
void Fe1Unit::report_open_definitions() {
    while (TypeNameBinding* b = open_definition_) {
        close_definition(*b);
        const bool structure = (b->definition->type_flags & kTypeFlagStructure) != 0;
        if (b->position) reject(structure ? 1424 : 1425, *b->position);
        b->state = static_cast<std::uint8_t>((b->state & ~kBindingBeingDefined) | kBindingComplete);
        b->definition->type_flags |= kTypeFlagComplete;
        layout_type(*b->definition, b->position);
        open_definition_ = b->enclosing;
    }
    scopes.state.open_derived_type = nullptr;
    structure_depth_ = 0;
    open_union_ = open_map_ = nullptr;
    directly_in_union_ = false;
}

}  // namespace rzq::scan
