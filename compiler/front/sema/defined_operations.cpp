// Defined operations and defined assignment: the specific of the operator's
// or of the ASSIGNMENT(=) interface whose dummies take the operands, and
// the function reference or CALL statement that replaces the operation or
// the assignment.
#include <unordered_set>
#include <vector>

#include "driver/base/context.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/calls.h"
#include "front/sema/loop_records.h"
#include "front/sema/procedure_references.h"
#include "front/sema/storage_standin.h"

namespace rzq::sema {

namespace {

std::vector<il::Var*> dummies_of(const il::Pud& u) {
    std::vector<il::Var*> d;
    for (const front::Der* c = u.dummy_list; c; c = c->next) d.push_back(static_cast<il::Var*>(c->object));
    return d;
}

bool elemental(const il::Pud& u) { return (u.flags & scan::kUnitElemental) != 0; }
bool pure(const il::Pud& u) { return (u.unit_attributes & il::pud_attr::kPure) != 0; }

bool allocatable_operand(const void* x) {
    switch (scan::record_kind(x)) {
    case il::kind::kVar: return (static_cast<const il::Var*>(x)->flags2 & scan::kVar2Allocatable) != 0;
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(x);
        return !b->subscripts && !b->substring && b->entity && (b->entity->flags2 & scan::kVar2Allocatable);
    }
    case kDseKind: {
        const Dse* p = static_cast<const Dse*>(x);
        while (p->next) p = p->next;
        return !p->subscripts && !p->substring && p->component && (p->component->flags2 & scan::kVar2Allocatable);
    }
    case scan::kProcedureReferenceKind:
        return (static_cast<const scan::ProcedureReference*>(x)->linkage_marks & scan::kDfrLinkageAllocatable) != 0;
    default: return false;
    }
}

// Whether the dummy takes the operand (its descriptor d).
bool dummy_takes(const il::Var* dummy, const void* x, const Dco* d, bool is_elemental) {
    if (!dummy || !d) return false;
    if (dummy->type != d->type) return false;
    if ((dummy->flags2 & scan::kVar2Allocatable) && !allocatable_operand(x)) return false;
    if (dummy->type == front::kDerived) {
        const void* a = expression_derived_type(dummy);
        const void* b = d->derived_type ? d->derived_type : expression_derived_type(x);
        if (a != b && (!a || !b || front::trees_equal(a, b) != 0)) return false;
    }
    if (is_elemental) return true;
    const bool array_dummy = (dummy->shape_flags & scan::kShapeArray) != 0;
    if (array_dummy != (d->shape != nullptr)) return false;
    if (array_dummy) {
        const decl::ArraySpec* spec = array_spec(dummy);
        if (spec && static_cast<std::uint32_t>(spec->rank) != d->shape->rank) return false;
        Dys* shape = nullptr;
        conform_operand_shapes(&shape, x, dummy, 0);
        if (shape && (shape->flags & kShapeMismatch)) return false;
    }
    return true;
}

// The first fitting specific of the block: a scalar first operand takes
// the first fit; otherwise a fit that is not ELEMENTAL is taken at once.
il::Pud* choose_specific(const scan::GenericBlock& g, const void* x, const Dco* dx, const void* y, const Dco* dy) {
    il::Pud* remembered = nullptr;
    for (const scan::Der* c = g.first; c; c = c->next) {
        auto* s = static_cast<il::Pud*>(c->object);
        if (scan::record_kind(s) != il::kind::kPud) continue;
        const std::vector<il::Var*> d = dummies_of(*s);
        if (d.size() != (y ? 2u : 1u)) continue;
        const bool e = elemental(*s);
        if (!dummy_takes(d[0], x, dx, e) || (y && !dummy_takes(d[1], y, dy, e))) continue;
        if (!dx || !dx->shape) return s;
        if (!e) return s;
        if (!remembered) remembered = s;
    }
    return remembered;
}

scan::ActualArgument* make_entry(scan::ArgumentList& list, const void* value, const Dco* d, int position,
                                 const il::Var* dummy) {
    auto* e = fe2_arena().make<scan::ActualArgument>(il::kind::kAae);
    e->owner = &list;
    e->value = const_cast<void*>(value);
    e->descriptor = const_cast<Dco*>(d);
    e->position = static_cast<std::uint16_t>(position);
    if (dummy) mark_passing_mode(*e, *dummy);
    return e;
}

// The procedure the reference calls: the PUD of an internal or same-module
// specific, else its ERD.
void set_called_procedure(scan::ProcedureReference& r, il::Pud& s, int procedure_kind) {
    const il::Pud* current = fe2_statement_state().unit;
    auto top = [](const il::Pud* u) {
        while (u && u->parent) u = u->parent;
        return u;
    };
    r.linkage_code = s.convention;
    if (pure(s)) r.procedure_marks |= scan::kDfrMarkPure;
    if (elemental(s)) r.procedure_marks |= scan::kDfrMarkElemental;
    if (s.frame_flags & il::pud_frame::kRecursive) r.procedure_marks |= scan::kDfrMarkRecursive;
    r.specific = &s;
    r.defining_procedure = &s;
    // A result length of the specific's dummies (its message, if any, stands).
    prepare_result_length(s);
    if (s.unit_kind == 3 || s.unit_kind == 4 || managed_target() ||
        ((s.unit_kind == 8 || s.unit_kind == 9) && top(&s) == top(current))) {
        r.callee = &s;
        r.calling_unit = fe2_statement_state().unit;
        return;
    }
    const bool module = s.unit_kind == 8 || s.unit_kind == 9;
    make_external_reference(module ? s.unit_kind : procedure_kind, s.name, module ? linked_module_name(s) : nullptr, &s,
                            r);
}

// 2230 when the specific is the current unit or a host that is not RECURSIVE.
bool recursive_self_reference(const il::Pud& s, const scan::ProcedureReference& r) {
    for (const il::Pud* u = fe2_statement_state().unit; u; u = (u->unit_kind == 3 || u->unit_kind == 4) ? u->parent : nullptr)
        if (u == &s && !(s.frame_flags & il::pud_frame::kRecursive)) {
            diagnose_at_reference(2230, s.name, r);
            return true;
        }
    return false;
}

// The purity rules of a chosen specific: 2540 in FORALL, 2544 in a PURE unit;
// 2819 in WORKSHARE when it is not ELEMENTAL.
void check_purity(const il::Pud& s, const scan::ProcedureReference& r) {
    check_workshare_reference(elemental(s), s.name, r);
    if (pure(s)) return;
    const il::Pud* u = fe2_statement_state().unit;
    if (inside_forall_body()) diagnose_at_reference(2540, s.name, r);
    else if (u && pure(*u)) diagnose_at_reference(2544, s.name, r);
}

void collect_operation_nodes(const void* x, std::unordered_set<const Ddy*>& nodes) {
    if (scan::record_kind(x) != kDdyKind) return;
    const auto* d = static_cast<const Ddy*>(x);
    if (!nodes.insert(d).second) return;
    collect_operation_nodes(d->left, nodes);
    collect_operation_nodes(d->right, nodes);
}

// An operation operand becomes an argument of its own, as a function
// reference's argument is: its nodes leave the statement's chain (which later
// operations extend) and keep a chain of their own that ends at its root.
void detach_operand_chain(const void* x) {
    if (scan::record_kind(x) != kDdyKind) return;
    Fe2StatementState& st = fe2_statement_state();
    std::unordered_set<const Ddy*> nodes;
    collect_operation_nodes(x, nodes);
    Ddy* before = nullptr;
    Ddy* head = st.chain_head;
    while (head && !nodes.count(head)) before = head, head = head->next;
    auto* root = const_cast<Ddy*>(static_cast<const Ddy*>(x));
    // The operand's nodes run together from its head to its root.
    for (const Ddy* n = head; n != root; n = n->next)
        if (!n || !nodes.count(n)) return;
    if (before) before->next = root->next;
    else st.chain_head = root->next;
    if (st.chain_tail == root) st.chain_tail = before;
    root->next = nullptr;
}

}  // namespace

int resolve_defined_operation(const void* x, const void* y, const void* interface, int op) {
    Fe2StatementState& st = fe2_statement_state();
    const scan::GenericBlock* g = nullptr;
    if (scan::record_kind(interface) == scan::kGenericBlockKind) {
        g = static_cast<const scan::GenericBlock*>(interface);
    } else if (op) {
        for (const auto* b = st.unit ? static_cast<const scan::GenericBlock*>(st.unit->defined_operators) : nullptr;
             b && !g; b = b->next)
            if (b->generic_kind == op) g = b;
    }
    if (!g) return 0;
    const Dco* dx = descriptor_of(x);
    const Dco* dy = y ? descriptor_of(y) : nullptr;
    il::Pud* s = choose_specific(*g, x, dx, y, dy);
    if (!s) return 0;
    const std::vector<il::Var*> d = dummies_of(*s);
    auto* r = fe2_arena().make<scan::ProcedureReference>(scan::kProcedureReferenceKind);
    r->procedure_class = 2;
    r->form |= scan::kDfrFormFunction;
    r->statement = st.current_statement ? st.current_statement->statement : nullptr;
    set_called_procedure(*r, *s, 6);
    check_purity(*s, *r);
    // Result bounds of the dummies (`size(a%v)`) prepared as for a reference by name.
    if (complete_interface_result_extents(*s) || prepare_result_bound_references(*s)) return 1;
    auto* list = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    detach_operand_chain(x);
    if (y) detach_operand_chain(y);
    list->first = make_entry(*list, x, dx, 1, d[0]);
    list->count = 1;
    if (y) {
        list->first->next = make_entry(*list, y, dy, 2, d[1]);
        list->count = 2;
    }
    r->arguments = list;
    substitute_result_bounds(*r);
    for (const scan::ActualArgument* a = list->first; a; a = a->next)
        if (const auto* ad = static_cast<const Dco*>(a->descriptor);
            ad && (ad->type == front::kCharacter || ad->type == front::kNational))
            ++r->hidden_lengths;
    const il::Var* result = s->result;
    Dco* rd = result ? new_value_descriptor(result->type, result->type, entity_shape(*result))
                     : new_value_descriptor(0, 0, nullptr);
    if (result) rd->derived_type = expression_derived_type(result);
    if (elemental(*s)) {
        if (y && dx && dy && dx->shape && dy->shape) {
            Dys* shape = nullptr;
            conform_operand_shapes(&shape, x, y, 1);
            if (shape && (shape->flags & kShapeMismatch)) {
                diagnose_at_expression(2552, s->name);
                return 1;
            }
        }
        rd->shape = dx && dx->shape ? dx->shape : dy ? dy->shape : nullptr;
        // An array operand: FE3 applies the specific to each element.
        if (rd->shape) r->array_reference |= scan::kDfrElementalArray;
    }
    r->result = rd;
    r->derived_type = rd->derived_type;
    st.operands[st.operand_top] = r;
    if (recursive_self_reference(*s, *r)) return 1;
    return 2;
}

bool expression_may_read(const void* p, const il::Var* v) {
    if (!p) return false;
    switch (scan::record_kind(p)) {
        case il::kind::kCnt:
            return false;
        case il::kind::kVar:
            return p == v;
        case kDdyKind: {
            const auto* d = static_cast<const Ddy*>(p);
            return expression_may_read(d->left, v) || expression_may_read(d->right, v);
        }
        case kDsbKind: {
            const auto* d = static_cast<const Dsb*>(p);
            return d->entity == v || expression_may_read(d->subscripts, v) || expression_may_read(d->substring, v);
        }
        case kDseKind:
            // A part through a POINTER component may reach anything.
            for (const auto* e = static_cast<const Dse*>(p); e; e = e->next)
                if (e->component == v || (e != p && e->component && (e->component->flags2 & scan::kVar2Pointer)) ||
                    expression_may_read(e->subscripts, v) || expression_may_read(e->substring, v))
                    return true;
            return false;
        case kDsuKind: {
            const auto* l = static_cast<const Dsu*>(p);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (expression_may_read(l->slots[i], v)) return true;
            return false;
        }
        case kDasKind: {
            // A vector subscript: its value, described by the lower part.
            const auto* t = static_cast<const Das*>(p);
            if (t->flags & kDasVector) return expression_may_read(t->upper, v);
            return expression_may_read(t->lower, v) || expression_may_read(t->upper, v) ||
                   expression_may_read(t->stride, v);
        }
        case kDsgKind: {
            const auto* g = static_cast<const Dsg*>(p);
            return expression_may_read(g->start, v) || expression_may_read(g->end, v);
        }
        case scan::kProcedureReferenceKind: {
            // An intrinsic reads its arguments only.
            const auto* f = static_cast<const scan::ProcedureReference*>(p);
            if (f->procedure_class != 1) return true;
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                if (expression_may_read(a->value, v)) return true;
            return false;
        }
        default:
            return true;
    }
}

std::int64_t character_constant_length(const void* value) {
    auto substring_length = [](const void* substring) -> std::int64_t {
        const auto* g = static_cast<const Dsg*>(substring);
        return g->constant_length ? front::integer_value(static_cast<const il::Cnt*>(g->constant_length)) : -1;
    };
    switch (value ? scan::record_kind(value) : 0) {
        case kDdyKind: {
            const auto* d = static_cast<const Ddy*>(value);
            if (d->op != op::kConcat) return -1;
            const std::int64_t l = character_constant_length(d->left), r = character_constant_length(d->right);
            return l < 0 || r < 0 ? -1 : l + r;
        }
        case kDseKind: {
            const auto* e = static_cast<const Dse*>(value);
            while (e->next) e = e->next;
            if (e->substring) return substring_length(e->substring);
            return e->component ? constant_length_value(e->component) : -1;
        }
        case kDsbKind: {
            const auto* b = static_cast<const Dsb*>(value);
            if (b->substring) return substring_length(b->substring);
            return b->entity ? constant_length_value(b->entity) : -1;
        }
        default:
            return constant_length_value(value);
    }
}

namespace {

// The entity a variable designator assigns, or null.
const il::Var* assigned_entity(const void* p) {
    switch (p ? scan::record_kind(p) : 0) {
        case il::kind::kVar:
            return static_cast<const il::Var*>(p);
        case kDsbKind:
            return static_cast<const Dsb*>(p)->entity;
        case kDseKind:
            return static_cast<const Dse*>(p)->component;
        default:
            return nullptr;
    }
}

// True when a subscript of the designator that FE3 does not keep for
// every index value (a vector subscript, refused before with 2523) may
// read v; its scalar subscripts, triplet bounds and substring bounds are
// kept.
bool reads_in_unkept_subscripts(const void* p, const il::Var* v) {
    auto unkept = [v](const void* subscripts) {
        if (!subscripts || scan::record_kind(subscripts) != kDsuKind) return expression_may_read(subscripts, v);
        const auto* l = static_cast<const Dsu*>(subscripts);
        for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
            if (scan::record_kind(l->slots[i]) == kDasKind &&
                (static_cast<const Das*>(l->slots[i])->flags & kDasVector) && expression_may_read(l->slots[i], v))
                return true;
        return false;
    };
    switch (p ? scan::record_kind(p) : 0) {
        case kDsbKind: {
            const auto* d = static_cast<const Dsb*>(p);
            return unkept(d->subscripts);
        }
        case kDseKind:
            for (const auto* e = static_cast<const Dse*>(p); e; e = e->next)
                if (unkept(e->subscripts)) return true;
            return false;
        default:
            return false;
    }
}

// True when FE3 can keep the expression's value for every index value:
// numeric or logical, CHARACTER of a constant length, a derived type;
// scalars and arrays; a scalar CHARACTER variable, element, component or
// substring of any length (FE3 reads it twice, for the longest length
// first).
bool keepable(const void* p, const Dco* d) {
    if (!d || d->type == front::kNational) return false;
    if (d->type == front::kCharacter) {
        const int k = scan::record_kind(p);
        return character_constant_length(p) > 0 ||
               (!d->shape && (k == il::kind::kVar || k == kDsbKind || k == kDseKind));
    }
    return d->type != front::kDerived || d->derived_type;
}

}  // namespace

int resolve_defined_assignment(AnalysedAssignment& a, int* stop) {
    *stop = 0;
    Fe2StatementState& st = fe2_statement_state();
    const scan::GenericBlock* g = nullptr;
    for (const auto* b = st.unit ? static_cast<const scan::GenericBlock*>(st.unit->defined_operators) : nullptr; b;
         b = b->next)
        if (b->flags & scan::kGenericAssignment) g = b;
    if (!g) return 1;
    const Dco* dv = a.variable_descriptor;
    const Dco* de = a.expression_descriptor;
    il::Pud* s = nullptr;
    il::Pud* remembered = nullptr;
    for (const scan::Der* c = g->first; c && !s; c = c->next) {
        auto* p = static_cast<il::Pud*>(c->object);
        if (scan::record_kind(p) != il::kind::kPud) continue;
        const std::vector<il::Var*> d = dummies_of(*p);
        if (d.size() != 2) continue;
        const bool e = elemental(*p);
        if (!dummy_takes(d[0], a.variable, dv, e) || !dummy_takes(d[1], a.expression, de, e)) continue;
        if ((!dv->shape && !de->shape) || !e) s = p;
        else if (!remembered) remembered = p;
    }
    if (!s) s = remembered;
    if (!s) return 1;
    const std::vector<il::Var*> d = dummies_of(*s);
    auto* r = fe2_arena().make<scan::ProcedureReference>(scan::kProcedureReferenceKind);
    r->line = nullptr;
    if (elemental(*s)) {
        Dys* shape = nullptr;
        if (dv->shape || de->shape) conform_operand_shapes(&shape, a.variable, a.expression, 1);
        if ((!dv->shape && de->shape) || (shape && (shape->flags & kShapeMismatch))) {
            diagnose_at_expression(2552, s->name);
            *stop = 1;
            return 1;
        }
    }
    r->form |= scan::kDfrFormSubroutine;
    r->statement = a.statement;
    set_called_procedure(*r, *s, 5);
    check_purity(*s, *r);
    // Inside WHERE only an ELEMENTAL specific is called for the masked elements.
    if (st.where_mask && !elemental(*s)) {
        diagnose_at_expression(2554, s->name);
        *stop = 1;
        return 1;
    }
    if (fe2_unit_state().fe2_mode_flags & (mode::kAfterAtomic | 0x1000u)) r->result_marks |= scan::kDfrResultOpenMpContext;
    auto* list = fe2_arena().make<scan::ArgumentList>(il::kind::kAad);
    scan::ActualArgument* first = make_entry(*list, a.variable, dv, 1, d[0]);
    scan::ActualArgument* second = make_entry(*list, a.expression, de, 2, d[1]);
    first->next = second;
    list->first = first;
    list->count = 2;
    // The expression, when it is a variable, is passed as a copy.
    const il::Var* ev = scan::record_kind(a.expression) == il::kind::kVar ? static_cast<const il::Var*>(a.expression)
                        : scan::record_kind(a.expression) == kDsbKind ? static_cast<const Dsb*>(a.expression)->entity
                                                                      : nullptr;
    if (ev && !(ev->flags2 & scan::kVar2NamedConstant) &&
        !(scan::record_kind(a.expression) == kDsbKind &&
          (static_cast<const Dsb*>(a.expression)->flags_b & kDsbVector)))
        second->argument_class = scan::kArgumentVariableExpression;
    r->arguments = list;
    // A variable with a vector subscript cannot be defined by the call.
    if (check_vector_subscripted_actuals(*r, s)) {
        *stop = 1;
        return 1;
    }
    // Inside FORALL one call per index value (inside WHERE for the true
    // mask elements): a right side and scalar subscripts of the variable
    // that may read it are kept for every index value first. Inside WHERE
    // outside FORALL: one call per element whose mask element is true.
    if (inside_forall_body()) {
        const il::Var* base = assigned_entity(a.variable);
        // Storage other names may reach is taken as read.
        const bool reads = !base || (base->flags1 & scan::kVar1Target) ||
                           (base->flags2 & (scan::kVar2Pointer | scan::kVar2Equivalenced)) ||
                           expression_may_read(a.expression, base);
        const bool refused = !base || reads_in_unkept_subscripts(a.variable, base) || (reads && !keepable(a.expression, de));
        // A specific that is not PURE has its message already.
        if (!pure(*s) || refused) {
            if (pure(*s)) diagnose_at_expression(2553, s->name);
            *stop = 1;
            return 1;
        }
    }
    // An array variable: one call per element.
    if (elemental(*s) && dv->shape) r->array_reference |= scan::kDfrElementalArray;
    const bool character = dv->type == front::kCharacter || de->type == front::kCharacter;
    const bool national = dv->type == front::kNational || de->type == front::kNational;
    r->hidden_lengths = static_cast<std::uint16_t>(character ? (national ? 2 : 1) : national ? 1 : 0);
    r->reference_form = scan::kDfrCallSubroutine;
    r->procedure_class = 2;
    auto* call = fe2_arena().make<scan::CallItem>(scan::kStatementItemKind);
    call->code = scan::code::kCall;
    call->statement = a.statement;
    call->reference = r;
    call->arguments = list;
    replace_current_statement(call);
    if (recursive_self_reference(*s, *r)) return 1;
    if (references_recorded()) fe2_record_references(r, 1);
    return 0;
}

}  // namespace rzq::sema
