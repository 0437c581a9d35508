// Derived-type definitions (TYPE ... END TYPE), TYPE(name) and CLASS(name)
// declarations, and the forward types they make.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/decl/declaration_services.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/type_layout.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

class LayoutMessages : public LayoutSink {
public:
    explicit LayoutMessages(Fe1Sink& sink) : sink_(sink) {}
    void layout_message(int number, const il::Spl* insert, const StatementNode* at) override {
        const il::Spl* shown = insert && insert->twin() ? insert->twin() : insert;
        if (!at) return;
        sink_.fe1_message({number, at, at->position.file, at->position.head.line, 0,
                           shown ? std::string(shown->text(), shown->length) : std::string()});
    }

private:
    Fe1Sink& sink_;
};

// The flags a containing type takes from a component's type.
// Cross-reference usage kind of a derived type.
constexpr std::uint8_t kUsageType = 3;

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

void Fe1Unit::append_derived_type(DerivedTypeDef& t) {
    auto*& tail = reinterpret_cast<DerivedTypeDef*&>(scopes.state.derived_type_tail);
    UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
    if (tail) tail->next = &t;
    else if (info) info->derived_types = &t;
    tail = &t;
}

// A new DDT with its type record and binding, first on the unit's list of
// bindings; the entry is bound to it.
TypeNameBinding* Fe1Unit::make_type_binding(ScopeEntry& e) {
    auto* t = permanent_.make<DerivedTypeDef>(kDerivedTypeKind);
    t->name = t->full_name = t->name_copy = e.name;
    t->type = make_type_record(types, permanent_, 18, t);
    t->level = scopes.scope ? scopes.scope->nesting_level : 0;
    t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
    append_derived_type(*t);
    auto* b = scope_area_.make<TypeNameBinding>(kTypeNameBindingKind);
    b->type = t->type;
    b->definition = t;
    b->name = e.name;
    b->position = current_ ? current_->node : nullptr;
    b->next = scopes.state.type_bindings;
    scopes.state.type_bindings = b;
    if (record_kind(e.object) == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(e.object);
        if (v->flags2 & kVar2Private) t->type_flags |= kTypeFlagPrivate;
        if (const Attributes* d = attributes_of(v)) t->earlier_access = d->attributes;
    }
    e.object = b;
    e.symbol_class = symclass::kDerivedType;
    return b;
}

void Fe1Unit::layout_type(DerivedTypeDef& t, const StatementNode* at) {
    LayoutMessages messages(sink_);
    LayoutOptions o;
    o.align_components = options_.alignc != 0;
    o.wide = scopes.address_mode == 2;
    layout_derived_type(t, at, o, messages);
}

// The component joins the open definition's list and counts.
void Fe1Unit::append_component(TypeNameBinding& b, il::Var& v) {
    DerivedTypeDef* t = b.definition;
    if (b.tail) b.tail->link = &v;
    else t->first_component = &v;
    b.tail = &v;
    ++t->member_count;
    ++t->instance_components;
    if (Attributes* d = attributes_of(v)) d->owning_type = t;
    if (v.flags2 & kVar2Pointer) t->type_flags |= kTypeFlagPointerComponent;
    if (v.flags2 & kVar2Allocatable) t->type_flags |= kTypeFlagAllocatableComponent;
}

// A local definition of a type known so far through the host: what this
// scope typed by the host's type takes the new one.
void Fe1Unit::repoint_host_type_references(ScopeEntry& e, const TypeNameBinding& host, TypeNameBinding& local) {
    if (ImplicitTable* t = scopes.implicit)
        for (ImplicitLetter& l : t->letters)
            if (l.type && l.type->type == 18 && l.derived_type == host.definition) {
                l.derived_type = local.definition;
                l.type = local.type;
            }
    for (Der* d = static_cast<Der*>(e.list); d; d = d->next) {
        switch (record_kind(d->object)) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(d->object);
            v->descriptor = local.type;
            v->type = 18;
            if (Attributes* a = attributes_of(v)) a->derived_type = local.definition;
            break;
        }
        case kReferenceNodeKind: {
            auto* n = static_cast<ReferenceNode*>(d->object);
            n->type = local.type;
            n->derived_type = local.definition;
            break;
        }
        default: driver::report_fatal_error(101, 1999);
        }
    }
}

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
        if (failed != 0) return;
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
    if (lookup_symbol(scopes, &e, kLookupLocal, scopes.scope, symclass::kDerivedType, 0, {}, kLookupNormal).status !=
            0 || !e)
        return;
    TypeNameBinding* b = nullptr;
    const std::uint8_t kind = record_kind(e->object);
    if (!e->object || kind == il::kind::kVar) {
        b = make_type_binding(*e);
    } else if (kind == kTypeNameBindingKind) {
        auto* found = static_cast<TypeNameBinding*>(e->object);
        if (e->flags & (kEntryHostReference | kEntryHostDeclaration)) {
            e->object = nullptr;
            b = make_type_binding(*e);
            repoint_host_type_references(*e, *found, *b);
            e->flags &= static_cast<std::uint16_t>(~(kEntryHostReference | kEntryHostDeclaration));
            e->list = nullptr;
        } else if (found->state & kBindingComplete) {
            expression_message(1496, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
            return;
        } else {
            b = found;
            DerivedTypeDef* t = b->definition;
            t->level = scopes.scope ? scopes.scope->nesting_level : 0;
            t->owner = static_cast<const il::Pud*>(scopes.check.top_unit);
        }
    } else {
        driver::report_fatal_error(101, 1999);
    }
    b->definition->type_flags |= kTypeFlagDefinedHere;
    if (attributes & decl::attr::kPrivate) b->definition->type_flags |= kTypeFlagPrivate;
    b->position = current_->node;
    open_definition_ = b;
    scopes.state.open_derived_type = b->definition;
    note_use(b->definition, kOccurrenceDefinition, kUsageType);
    if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
}

void Fe1Unit::fe1_end_type_statement() {
    lexer.read_keyword_text(3);
    const int keyword = lexer.token_start;
    lexer.read_keyword_text(4);
    const bool joined = blank_missing_after_keyword();
    TypeNameBinding* b = open_definition_;
    if (!b) {
        expression_message(1130, keyword, "END TYPE");
        return;
    }
    DerivedTypeDef* t = b->definition;
    // Blocks of the older record form still open end here.
    if (b->open_map) {
        b->open_map = nullptr;
        report_at_statement(1421);
    }
    if (b->open_union) {
        b->open_union = nullptr;
        report_at_statement(1422);
    }
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        if (joined) expression_message(3137, lexer.token_start, nullptr);
        if (options_.a_U) lexer.fold_token_case();
        if (!t->name || t->name->length != lexer.length || std::memcmp(t->name->text(), lexer.token, lexer.length) != 0)
            expression_message(1499, lexer.token_start, nullptr);
        else
            note_use(t, kOccurrenceUse, kUsageType);
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    }
    if ((t->type_flags & kTypeFlagSlashInitial) && (t->type_flags & kTypeFlagDefaultInitial) && b->position)
        sink_.fe1_message({1618, b->position, b->position->position.file, b->position->position.head.line, 0,
                           std::string(t->name->text(), t->name->length)});
    b->state |= kBindingComplete;
    t->type_flags |= kTypeFlagComplete;
    open_definition_ = nullptr;
    scopes.state.open_derived_type = nullptr;
    layout_type(*t, b->position);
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
    if (!e->object || record_kind(e->object) == il::kind::kVar) {
        TypeNameBinding* b = make_type_binding(*e);
        *made_forward = true;
        if (pointer_component) return b;
        expression_message(1498, at, written.c_str());
        return nullptr;
    }
    if (record_kind(e->object) != kTypeNameBindingKind) {
        expression_message(1498, at, written.c_str());
        return nullptr;
    }
    auto* b = static_cast<TypeNameBinding*>(e->object);
    if (!pointer_component && !(b->state & kBindingComplete) && !(b->definition->type_flags & kTypeFlagAlias)) {
        expression_message(1498, at, written.c_str());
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
        if (decl::parse_attribute_list(*this, open_definition_ ? 2 : 1) != 0) return leave();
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
    note_use(t, kOccurrenceUse, kUsageType);
    il::Ted* type = b->type;
    for (DerivedTypeDef* a = t; a && (a->type_flags & kTypeFlagAlias) && a->alias_target; a = a->alias_target)
        type = a->alias_target->type;
    w.statement_type = type;
    w.statement_derived = t;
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
