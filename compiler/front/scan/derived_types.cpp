// Derived-type definitions (TYPE ... END TYPE), TYPE(name) and CLASS(name)
// declarations, and the forward types they make.
#include <cstring>
#include <string>

#include "driver/base/diagnostics.h"
#include "front/scan/fe1.h"
#include "front/scan/names.h"
#include "front/scan/type_layout.h"
#include "front/scan/type_records.h"

namespace rzq::scan {

namespace {

class LayoutMessages : public LayoutSink {
public:
    LayoutMessages(Fe1Sink& sink, bool report) : sink_(sink), report_(report) {}
    void layout_message(int number, const il::Spl* insert, const StatementNode* at) override {
        if (!at || !report_) return;
        sink_.fe1_message({number, at, at->position.file, at->position.head.line, 0, written_name(insert)});
    }

private:
    Fe1Sink& sink_;
    bool report_;
};

}  // namespace

void Fe1Unit::append_derived_type(DerivedTypeDef& t) {
    auto*& tail = reinterpret_cast<DerivedTypeDef*&>(scopes.state.derived_type_tail);
    UnitInfo* info = scopes.scope ? scopes.scope->info : nullptr;
    if (tail) tail->next = &t;
    else if (info) info->derived_types = &t;
    tail = &t;
}

// The binding a definition of the entry's name fills: a new one, also in
// place of a host's; *found is set when the name is bound here already.
// Null after message 1709 when the name has another role here.
TypeNameBinding* Fe1Unit::binding_to_define(ScopeEntry& e, TypeNameBinding** found) {
    *found = nullptr;
    if (!e.object || record_kind(e.object) == il::kind::kVar) return make_type_binding(e);
    if (record_kind(e.object) != kTypeNameBindingKind) {
        expression_message(1709, lexer.token_start, std::string(lexer.written, lexer.length).c_str());
        return nullptr;
    }
    auto* bound = static_cast<TypeNameBinding*>(e.object);
    if (!(e.flags & (kEntryHostReference | kEntryHostDeclaration))) {
        *found = bound;
        return bound;
    }
    e.object = nullptr;
    TypeNameBinding* b = make_type_binding(e);
    repoint_host_type_references(e, *bound, *b);
    e.flags &= static_cast<std::uint16_t>(~(kEntryHostReference | kEntryHostDeclaration));
    e.list = nullptr;
    return b;
}

TypeNameBinding* Fe1Unit::structure_beside_result(const ScopeEntry& e) const {
    if (record_kind(e.object) != il::kind::kVar || !(static_cast<const il::Var*>(e.object)->flags2 & kVar2FunctionResult))
        return nullptr;
    for (auto* b = static_cast<TypeNameBinding*>(scopes.state.type_bindings); b; b = b->next)
        if ((b->state & kBindingBesideResult) && b->name == e.name) return b;
    return nullptr;
}

// A STRUCTURE's name is apart from the function result of that name: the
// entry keeps the result, the binding goes on the unit's list only.
TypeNameBinding* Fe1Unit::define_structure_beside_result(ScopeEntry& e, TypeNameBinding** found) {
    *found = structure_beside_result(e);
    if (*found) return *found;
    void* result = e.object;
    const auto symbol_class = e.symbol_class;
    e.object = nullptr;
    TypeNameBinding* b = make_type_binding(e);
    e.object = result;
    e.symbol_class = symbol_class;
    b->state |= kBindingBesideResult;
    return b;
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
        // The variable an access statement made for the name is not an entity of the unit.
        if (scopes.scope)
            for (il::Var** p = &scopes.scope->variables; *p; p = reinterpret_cast<il::Var**>(&(*p)->link))
                if (*p == v) {
                    *p = static_cast<il::Var*>(v->link);
                    v->link = nullptr;
                    break;
                }
    }
    e.object = b;
    e.symbol_class = symclass::kDerivedType;
    return b;
}

void Fe1Unit::layout_type(DerivedTypeDef& t, const StatementNode* at, bool report) {
    LayoutMessages messages(sink_, report);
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

// A UNION or MAP marker, appended to the open definition's components.
BlockMarker* Fe1Unit::make_block_marker(std::uint8_t code, BlockMarker* pairing) {
    auto* m = permanent_.make<BlockMarker>(kBlockMarkerKind);
    m->code = code;
    m->pairing = pairing;
    m->statement = current_ ? current_->node : nullptr;
    TypeNameBinding* b = open_definition_;
    if (!b) return m;
    auto* record = reinterpret_cast<il::Var*>(m);
    if (b->tail) b->tail->link = record;
    else b->definition->first_component = record;
    b->tail = record;
    return m;
}

// The blocks of the definition still open are closed by END markers: each
// MAP with 1421, each UNION with 1422, at the statement that opened it.
void Fe1Unit::close_definition(TypeNameBinding& b) {
    auto close_union = [&] {
        BlockMarker* u = open_union_;
        if (u->statement) reject(1422, *u->statement);
        open_union_ = u->pairing;
        make_block_marker(kMarkEndUnion, u);
    };
    // A UNION directly open (no MAP inside it yet) is the innermost block.
    if (directly_in_union_ && open_union_ && b.open_union) close_union();
    while (open_map_ && open_map_ != b.map_base) {
        BlockMarker* opening = open_map_;
        if (opening->statement) reject(1421, *opening->statement);
        open_map_ = opening->pairing;
        make_block_marker(kMarkEndMap, opening);
        // The UNION around the MAP closes with it.
        if (open_union_) close_union();
    }
    b.open_map = b.open_union = nullptr;
    directly_in_union_ = false;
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
    close_definition(*b);
    lexer.next_token();
    if (lexer.token_class == tok::kName) {
        if (joined) expression_message(3137, lexer.token_start, nullptr);
        if (options_.a_U) lexer.fold_token_case();
        if (!t->name || t->name->length != lexer.length || std::memcmp(t->name->text(), lexer.token, lexer.length) != 0)
            expression_message(1499, lexer.token_start, nullptr);
        else
            note_use(t, kOccurrenceUse, front::xref_usage::kTypeName);
        if (lexer.op != opc::kEnd) expression_message(1121, lexer.operator_start, nullptr);
    } else if (lexer.token_class != tok::kNone || lexer.op != opc::kEnd) {
        expression_message(1121, lexer.token_start >= 0 ? lexer.token_start : lexer.operator_start, nullptr);
    }
    if ((t->type_flags & kTypeFlagSlashInitial) && (t->type_flags & kTypeFlagDefaultInitial) && b->position)
        sink_.fe1_message({1618, b->position, b->position->position.file, b->position->position.head.line, 0,
                           std::string(t->name->text(), t->name->length)});
    // The derived-type components of a SEQUENCE type are of sequence types.
    if ((t->type_flags & kTypeFlagSequence) && b->position)
        for (const il::Var* c = t->first_component; c; c = static_cast<const il::Var*>(c->link)) {
            const Attributes* d = record_kind(c) == il::kind::kVar ? attributes_of(c) : nullptr;
            const auto* ct = d ? static_cast<const DerivedTypeDef*>(d->derived_type) : nullptr;
            if (!ct || !(ct->type_flags & kTypeFlagComplete) || (ct->type_flags & kTypeFlagSequence)) continue;
            sink_.fe1_message({1487, b->position, b->position->position.file, b->position->position.head.line, 0,
                               written_name(c->name.spelling)});
        }
    b->state |= kBindingComplete;
    t->type_flags |= kTypeFlagComplete;
    open_definition_ = nullptr;
    scopes.state.open_derived_type = nullptr;
    layout_type(*t, b->position);
}

}  // namespace rzq::scan
