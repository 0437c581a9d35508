// The binding of a function result at each entry: a CHARACTER result is
// the caller's buffer, reached through the hidden result address, with the
// hidden result length for an assumed length.
#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "driver/base/unit_entry.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "front/const/bound_inquiry.h"
#include "front/const/declaration_records.h"
#include "front/const/init_expression.h"
#include "front/sema/fe2.h"
#include "front/sema/value_descriptors.h"
#include "il/front_records.h"
#include "front/scan/type_records.h"
#include "front/scan/unit_statement_items.h"
#include "lower/allocation.h"
#include "lower/components.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/result_shapes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace get_opc {
inline constexpr int kGetifa = 119, kGetifl = 121;
}  // namespace get_opc

// The temporaries all entries of the unit share.
struct ResultSetup {
    Var* address = nullptr;            // the hidden result address
    Var* length = nullptr;             // the hidden result length
    bool assumed_length_result = false;  // some entry's result has length `*`
    // Results of different types share the unit's own storage; a COMPLEX
    // one is copied to the caller's storage at its entry's exit.
    bool shared_results = false;
    std::vector<std::pair<const Var*, Var*>> copy_out;  // result, its view of the caller's storage
};

ResultSetup& setup_of_unit() {
    static ResultSetup s;
    return s;
}

bool is_character(int type) { return type == il::type::kChar || type == il::type::kNchar; }

bool constant_length(const Var* r) {
    return r->descriptor && r->descriptor->size && r->descriptor->size->kind == il::kind::kCnt;
}

bool assumed_length_result(const Var* r) { return r && is_character(r->type) && is_assumed_length(r); }

void emit_get(int opcode, Var* target) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[0] = target;
    emit_il(t);
}

// The shared temporary of the hidden result address, read at this entry.
Var* read_result_address() {
    ResultSetup& s = setup_of_unit();
    if (!s.address) {
        s.address = new_scalar_temporary(lowering_state().pointer_type);
        lowering_unit()->result_address = s.address;
    }
    emit_get(get_opc::kGetifa, s.address);
    return s.address;
}

// The hidden result address into the shared temporary, which becomes the
// result's address slot.
void bind_result_address(Var* r) {
    r->companion = read_result_address();
    r->storage_class = il::storage_class::kDummy;
    r->flags2 |= kVar2ResultThroughAddress;
}

// A shared COMPLEX result: the caller's address, read at the entry, and a
// view of the caller's storage through it.
void note_copy_out(const Var* r) {
    ResultSetup& s = setup_of_unit();
    read_result_address();
    for (const auto& [result, view] : s.copy_out)
        if (result == r) return;
    Var* view = new_scalar_temporary(r->type);
    view->companion = s.address;
    view->storage_class = il::storage_class::kDummy;
    view->flags2 |= kVar2ResultThroughAddress;
    s.copy_out.emplace_back(r, view);
}

Var* result_length_temporary() {
    ResultSetup& s = setup_of_unit();
    if (!s.length) {
        s.length = new_scalar_temporary(lowering_state().address_type);
        lowering_unit()->result_length = s.length;
    }
    return s.length;
}

// The descriptor of a pointer or allocatable result: 3 + 4 x rank words
// (2 for a scalar), in the descriptor's layout.
void make_result_descriptor(Var* r) {
    int words = 2;
    if (r->shape_flags & scan::kShapeArray) {
        const decl::ArraySpec* spec = specification_of(r);
        if (!spec || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
            lowering_error(fe3_error::kOperandForm);
        words = 3 + 4 * static_cast<int>(spec->rank);
    }
    Var* d = front::make_word_record_temporary(words, 1, 0);
    d->flags2 |= front::kVar2DescriptorObject;
    r->companion = d;
}

// An array result whose area the caller can supply: constant extents
// (and length), neither POINTER nor ALLOCATABLE.
bool caller_area_result(const Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!r || !(r->shape_flags & scan::kShapeArray) || (r->flags2 & kPointerOrAllocatable)) return false;
    const decl::ArraySpec* spec = specification_of(r);
    if (!spec || (spec->shape & (decl::kShapeAssumedSize | decl::kShapeAssumedShape)) ||
        (spec->shape2 & decl::kShapeDeferred) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    // Every extent a constant, and the element length too.
    if (!spec->extents || spec->extents->not_constant) return false;
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        const auto* e = static_cast<const Record*>(spec->extents->extents[d]);
        if (!e || e->kind != il::kind::kCnt) return false;
    }
    return !is_character(r->type) || constant_length(r);
}

// A derived-type result whose type has no laid-out storage (its elements
// cannot go in the caller's area).
bool unlaid_structure(const Var* r) {
    if (r->type != il::type::kStruct) return false;
    const scan::DerivedTypeDef* t = structure_type_of(r);
    return !t || !t->type || !t->type->size_bytes;
}

// A POINTER dummy counts only as an array, which a bound names through an
// inquiry the caller puts to its actual.
bool unit_dummy(const Var* v, const Pud* unit) {
    const bool scalar_pointer = (v->flags2 & scan::kVar2Pointer) && !(v->shape_flags & scan::kShapeArray);
    if (scalar_pointer || (v->flags2 & scan::kVar2Optional) || !(v->flags1 & scan::kVar1Dummy)) return false;
    for (const front::Der* c = unit ? unit->dummy_list : nullptr; c; c = c->next)
        if (c->object == v) return true;
    return false;
}

// A scalar variable of one of the unit's hosts, which every caller of an
// internal procedure reads as the same variable.
bool host_scalar(const Var* v, const Pud* unit) {
    constexpr std::uint32_t kNotPlain = scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2Optional;
    if ((v->shape_flags & scan::kShapeArray) || (v->flags2 & kNotPlain)) return false;
    for (const Pud* p = unit ? unit->parent : nullptr; p; p = p->parent)
        for (const Record* r = p->variables; r; r = r->link)
            if (r == v) return true;
    return false;
}

// A variable of one of the procedure hosts of an internal procedure (an
// array as an inquiry's argument, `size(a, 2)`): its callers, the host and
// the host's other internal procedures, read the same variable.
bool host_procedure_variable(const Var* v, const Pud* unit) {
    if (v->flags2 & scan::kVar2Optional) return false;
    for (const Pud* p = unit ? unit->parent : nullptr; p && p->unit_kind != driver::kModuleUnit; p = p->parent)
        for (const Record* r = p->variables; r; r = r->link)
            if (r == v) return true;
    return false;
}

// A variable of the module that holds the procedure (neither POINTER nor
// ALLOCATABLE), read by element or component: every caller reads the one
// module storage; so too a member of a module storage USE made (that of
// a procedure its module file gave).
bool module_variable(const Var* v, const Pud* unit) {
    constexpr std::uint32_t kNotPlain = scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2Optional;
    if (v->flags2 & kNotPlain) return false;
    const auto* block = static_cast<const il::CommonBlock*>(v->common_block);
    if ((v->flags2 & scan::kVar2CommonMember) && block && (block->flags & il::kCommonUseAssociated)) return true;
    for (const Pud* p = unit ? unit->parent : nullptr; p; p = p->parent)
        if (p->unit_kind == driver::kModuleUnit)
            for (const Record* r = p->variables; r; r = r->link)
                if (r == v) return true;
    return false;
}

constexpr int kDepthLimit = 64;  // deeper expressions are left to the callee

bool caller_computable_value(const void* p, const Pud* unit, int depth);

// Subscripts the caller computes as well: an element's, or with
// sections: triplets too (no vector subscripts).
bool computable_subscripts(const void* list, const Pud* unit, int depth, bool sections = false) {
    const auto* s = static_cast<const sema::Dsu*>(list);
    if (!s || s->kind != sema::kDsuKind || s->count < 1 || s->count > decl::kMaxRank) return false;
    for (int i = 0; i < s->count; ++i) {
        const auto* slot = static_cast<const Record*>(s->slots[i]);
        if (slot && slot->kind == sema::kDasKind && sections) {
            const auto* t = reinterpret_cast<const sema::Das*>(slot);
            if (t->flags & sema::kDasVector) {
                if (!caller_computable_value(t->upper, unit, depth + 1)) return false;
                continue;
            }
            for (const void* part : {t->lower, t->upper, t->stride})
                if (part && !caller_computable_value(part, unit, depth + 1)) return false;
            continue;
        }
        if (!slot || slot->kind == sema::kDasKind || !caller_computable_value(slot, unit, depth + 1)) return false;
    }
    return true;
}

// A substring whose bounds the caller computes as well.
bool computable_substring(const void* p, const Pud* unit, int depth) {
    const auto* g = static_cast<const sema::Dsg*>(p);
    if (!g || g->kind != sema::kDsgKind) return false;
    return (!g->start || caller_computable_value(g->start, unit, depth + 1)) &&
           (!g->end || caller_computable_value(g->end, unit, depth + 1));
}

// A bound slot that is a constant.
bool constant_slot(const scan::Dex* slot) {
    if (!slot || slot->next || slot->form != front::dex_form::kOperand) return false;
    const auto* r = static_cast<const Record*>(slot->operand);
    if (r && r->kind == sema::kWrappedValueKind) r = static_cast<const Record*>(static_cast<const sema::WrappedValue*>(slot->operand)->operand);
    return r && r->kind == il::kind::kCnt;
}

bool caller_computable_chain(const scan::Dex* first, const Pud* unit, int depth);

// An assumed-shape dummy whose lower bounds are constants (or 1), or
// expressions the caller computes too: the caller lays its stand-in over
// the actual.
bool computable_lower_assumed_shape(const Var* v, const Pud* unit) {
    const decl::ArraySpec* spec = specification_of(v);
    // As a module file made it: deferred, neither POINTER nor ALLOCATABLE.
    const bool made = spec && (spec->shape2 & decl::kShapeDeferred) &&
                      !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) && spec->rank >= 1 &&
                      spec->rank <= static_cast<std::uint32_t>(decl::kMaxRank);
    if ((!is_assumed_shape(v) && !made) || !spec) return false;
    // The bounds as declared, also after the callee's lowering replaced them.
    const decl::BoundsArray* bounds = result_bound_slots(v);
    for (std::uint32_t d = 0; d < spec->rank; ++d)
        if (const scan::Dex* lower = bounds ? bounds->bounds[2 * d] : nullptr;
            lower && !constant_slot(lower) && !caller_computable_chain(lower, unit, 1))
            return false;
    return true;
}

// An array dummy laid out by constants: explicit shape, or assumed size
// with every bound constant but the last upper one.
bool constant_layout_dummy(const Var* v) {
    const decl::ArraySpec* spec = specification_of(v);
    if (!spec || !spec->bounds || !spec->extents || (spec->shape & decl::kShapeAssumedShape) ||
        (spec->shape2 & decl::kShapeDeferred) || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    const bool assumed_size = spec->shape & decl::kShapeAssumedSize;
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        const scan::Dex* lower = spec->bounds->bounds[2 * d];
        if (lower && !constant_slot(lower)) return false;
        if (assumed_size && d + 1 == spec->rank) continue;
        const auto* e = static_cast<const Record*>(spec->extents->extents[d]);
        if (!e || e->kind != il::kind::kCnt) return false;
    }
    return true;
}

// A dummy that a bound reads by element or component: the caller reads
// the same through its actual's storage, so a scalar of derived type, or
// an array whose bounds are constants (but the last upper bound of an
// assumed-size one).
bool read_through_actual(const Var* v, const Pud* unit) {
    constexpr std::uint32_t kNotPlain = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!v || v->kind != il::kind::kVar || (v->flags2 & kNotPlain) || !unit_dummy(v, unit)) return false;
    if (!(v->shape_flags & scan::kShapeArray)) return v->type == il::type::kStruct;
    return constant_layout_dummy(v) || computable_lower_assumed_shape(v, unit);
}

// An analysed value the caller can compute as well: constants, named
// constants, the unit's own dummies, COMMON members and its hosts'
// scalars, operations of them and intrinsic references (SIZE(V), LEN(C))
// of them.
bool caller_computable_chain(const scan::Dex* first, const Pud* unit, int depth);

// An adjustable dummy array of the unit whose bounds the caller computes
// as well: it reads the dummy through a stand-in of those bounds.
bool adjustable_read(const Var* v, const Pud* unit, int depth) {
    if (!adjustable_dummy_array(v) || !unit_dummy(v, unit)) return false;
    const decl::BoundsArray* bounds = result_bound_slots(v);
    if (!bounds || depth > kDepthLimit) return false;
    const decl::ArraySpec* spec = specification_of(v);
    for (std::uint32_t d = 0; d < spec->rank; ++d) {
        const scan::Dex* lower = bounds->bounds[2 * d];
        if (lower && !caller_computable_chain(lower, unit, depth + 1)) return false;
        // An assumed-size last dimension has no upper bound.
        if ((spec->shape & decl::kShapeAssumedSize) && d + 1 == spec->rank) break;
        if (!caller_computable_chain(bounds->bounds[2 * d + 1], unit, depth + 1)) return false;
    }
    return true;
}

// The DO variables of the implied DOs being looked into.
std::vector<const Var*>& open_implied_dos() {
    static std::vector<const Var*> list;
    return list;
}

// An array constructor's element, or an implied DO whose control and items
// the caller computes.
bool computable_constructor_item(const void* item, const Pud* unit, int depth) {
    const auto* e = static_cast<const Record*>(item);
    if (!e || depth > kDepthLimit) return false;
    if (e->kind == sema::kDaeKind) return caller_computable_value(static_cast<const sema::Dae*>(item)->value, unit, depth);
    if (e->kind != sema::kDaoKind) return false;
    const auto* o = static_cast<const sema::Dao*>(item);
    if (!o->temporary || !caller_computable_value(o->start, unit, depth) || !caller_computable_value(o->end, unit, depth) ||
        (o->stride && !caller_computable_value(o->stride, unit, depth)))
        return false;
    open_implied_dos().push_back(o->temporary);
    bool computable = o->count >= 1;
    for (std::uint32_t i = 0; i < o->count && computable; ++i)
        computable = computable_constructor_item(o->items[i], unit, depth + 1);
    open_implied_dos().pop_back();
    return computable;
}

bool caller_computable_value(const void* p, const Pud* unit, int depth) {
    const auto* r = static_cast<const Record*>(p);
    if (!r || depth > kDepthLimit) return false;
    switch (r->kind) {
        case il::kind::kCnt: return true;
        case il::kind::kVar: {
            const auto* v = static_cast<const Var*>(r);
            if (adjustable_dummy_array(v)) return adjustable_read(v, unit, depth);
            if (std::find(open_implied_dos().begin(), open_implied_dos().end(), v) != open_implied_dos().end())
                return true;  // the DO variable of an enclosing implied DO
            // A folded array constructor (a vector subscript's): every
            // unit reads it from its own static copy.
            return (v->flags2 & scan::kVar2NamedConstant) || front::is_array_object(v) || unit_dummy(v, unit) ||
                   (v->flags2 & scan::kVar2CommonMember) || host_scalar(v, unit) ||
                   host_procedure_variable(v, unit);
        }
        case decl::kBoundInquiryKind: {
            const auto* q = reinterpret_cast<const decl::BoundInquiry*>(r);
            // A used function's component or element of a dummy.
            if (q->inquiry == decl::bound_inquiry::kComponent)
                return read_through_actual(q->array, unit) && !(q->array->shape_flags & scan::kShapeArray);
            if (q->inquiry == decl::bound_inquiry::kElement) {
                if (!read_through_actual(q->array, unit) || !(q->array->shape_flags & scan::kShapeArray)) return false;
                for (std::int32_t i = 0; i < q->dim; ++i)
                    if (!caller_computable_chain(static_cast<const scan::Dex*>(q->arguments[i]), unit, depth + 1))
                        return false;
                return q->dim >= 1;
            }
            if (q->inquiry == decl::bound_inquiry::kMax || q->inquiry == decl::bound_inquiry::kMin) {
                for (std::int32_t i = 0; i < q->dim; ++i)
                    if (!caller_computable_chain(static_cast<const scan::Dex*>(q->arguments[i]), unit, depth + 1))
                        return false;
                return q->dim >= 2;
            }
            return q->array && unit_dummy(q->array, unit);
        }
        case sema::kDsbKind: {
            const auto* b = static_cast<const sema::Dsb*>(p);
            if (!b->entity || (b->substring && !computable_substring(b->substring, unit, depth))) return false;
            // An element or a section of a dummy array, of a host's array or
            // of a named constant (which every unit reads from its own copy).
            if (b->subscripts)
                return (read_through_actual(b->entity, unit) || adjustable_read(b->entity, unit, depth) ||
                        host_procedure_variable(b->entity, unit) || module_variable(b->entity, unit) ||
                        (b->entity->flags2 & scan::kVar2NamedConstant)) &&
                       computable_subscripts(b->subscripts, unit, depth, true);
            return caller_computable_value(b->entity, unit, depth + 1);
        }
        case sema::kDseKind: {
            // A component of a dummy (or of its element), of a host's
            // variable (`g%n`, `size(g%u)`, `count(s%v(1:s%n)%x > 0)`): the
            // caller reads the dummy's through a stand-in at its actual's
            // storage, so sections and substrings anywhere in the path.
            const auto* first = static_cast<const sema::Dse*>(p);
            const bool adjustable = adjustable_read(first->component, unit, depth);
            const bool host = host_procedure_variable(first->component, unit) || module_variable(first->component, unit);
            if (!adjustable && !host && !read_through_actual(first->component, unit)) return false;
            for (const sema::Dse* part = first; part; part = part->next)
                if ((part->substring && !computable_substring(part->substring, unit, depth)) ||
                    (part->subscripts && !computable_subscripts(part->subscripts, unit, depth, true)))
                    return false;
            return true;
        }
        case sema::kDdyKind: {
            const auto* d = static_cast<const sema::Ddy*>(p);
            return caller_computable_value(d->left, unit, depth + 1) &&
                   (!d->right || caller_computable_value(d->right, unit, depth + 1));
        }
        case sema::kDadKind: {
            // An array constructor of such values (a vector subscript's),
            // implied DOs of such control among them.
            const auto* c = static_cast<const sema::Dad*>(p);
            for (std::uint32_t i = 0; i < c->count; ++i)
                if (!computable_constructor_item(c->elements[i], unit, depth + 1)) return false;
            return c->count >= 1;
        }
        case scan::kProcedureReferenceKind: {
            const auto* x = static_cast<const scan::ProcedureReference*>(p);
            // An intrinsic, or a PURE function of scalar value (a
            // specification function), which the caller calls too.
            const auto* value = static_cast<const sema::Dco*>(x->result);
            const bool specification_function = x->procedure_class == 2 && (x->procedure_marks & scan::kDfrMarkPure) &&
                                                !(x->array_reference & scan::kDfrElementalArray) && value &&
                                                !value->shape && !(x->result_marks & scan::kDfrResultPointer);
            if (x->procedure_class != 1 && !specification_function) return false;
            for (const scan::ActualArgument* a = x->arguments ? x->arguments->first : nullptr; a; a = a->next)
                if (a->value && !caller_computable_value(a->value, unit, depth + 1)) return false;
            return true;
        }
        default: return false;
    }
}

// The operator codes of the front end's expression chains.
constexpr std::uint8_t kUnaryMinus = 2, kPlus = 3, kPower = 7, kGroupOpen = 30;

// A bound's expression chain the caller can compute from the actuals: FE2's
// analysed value when the chain holds a reference, else every operand.
bool caller_computable_chain(const scan::Dex* first, const Pud* unit, int depth) {
    if (!first || depth > kDepthLimit) return false;
    const auto* head = static_cast<const Record*>(first->operand);
    if (head && head->kind == sema::kWrappedValueKind) {
        const auto* w = static_cast<const sema::WrappedValue*>(first->operand);
        if (w->analysed && w->op == sema::kWrappedValueOperator) return caller_computable_value(w->analysed, unit, 0);
    }
    for (const scan::Dex* d = first; d; d = d->next) {
        const void* operand = d->operand;
        if (static_cast<const Record*>(operand) && static_cast<const Record*>(operand)->kind == sema::kWrappedValueKind)
            operand = static_cast<const sema::WrappedValue*>(operand)->operand;
        if (d->form == front::dex_form::kParenthesised) {
            const auto* group = static_cast<const scan::Dex*>(operand);
            if (!group || group->op != kGroupOpen || group->operand || !caller_computable_chain(group->next, unit, depth + 1))
                return false;
        } else if (d->form != front::dex_form::kOperand) {
            return false;
        } else if (operand) {
            if (!caller_computable_value(operand, unit, depth + 1)) return false;
        } else if (d->op > kUnaryMinus || d->op == 0) {
            return false;
        } else {
            continue;  // a sign
        }
        if (d->op < kPlus || d->op > kPower) break;  // the end of the expression
    }
    return true;
}

}  // namespace

bool adjustable_result(const Var* r, const Pud* unit) {
    if (!lowering_state().constant_bound_results || !r || unlaid_structure(r) || r->type == il::type::kNchar)
        return false;
    // A CHARACTER length: constant, or an expression the caller computes too.
    const bool length_from_dummies = r->type == il::type::kChar && !constant_length(r);
    if (length_from_dummies) {
        const front::Dex* length = result_length_expression(r);
        if (is_assumed_length(r) || !length || !caller_computable_chain(length, unit, 0)) return false;
    }
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!(r->shape_flags & scan::kShapeArray) || (r->flags2 & kPointerOrAllocatable)) return false;
    // Bounds from the dummies, or a length from them with constant bounds.
    const decl::ArraySpec* spec = specification_of(r);
    if (!spec || !spec->bounds || !spec->extents || (!spec->extents->not_constant && !length_from_dummies) ||
        (spec->shape & (decl::kShapeAssumedSize | decl::kShapeAssumedShape)) || (spec->shape2 & decl::kShapeDeferred) ||
        !(spec->shape2 & decl::kShapeExplicit) || spec->rank < 1 || spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return false;
    // The bounds as declared, also after the callee's lowering replaced them.
    const decl::BoundsArray* bounds = result_bound_slots(r);
    for (std::uint32_t k = 0; k < spec->rank; ++k) {
        if (spec->extents->extents[k]) continue;
        const scan::Dex* lower = bounds->bounds[2 * k];
        if (lower && !caller_computable_chain(lower, unit, 0)) return false;
        if (!caller_computable_chain(bounds->bounds[2 * k + 1], unit, 0)) return false;
    }
    return true;
}

bool descriptor_result_length_word(const Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    return r && (r->flags2 & kPointerOrAllocatable) && r->type == il::type::kChar && !constant_length(r);
}

int hidden_result_words(const Pud* unit) { return unit ? hidden_result_words(unit, unit->result) : 0; }

int hidden_result_words(const Pud* unit, const Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!unit || !r) return 0;
    // The caller's descriptor, and the length the caller computed.
    if (r->flags2 & kPointerOrAllocatable) return descriptor_result_length_word(r) ? 2 : 1;
    if (is_character(r->type)) return 2;
    if (r->type == il::type::kR16) return 1;  // its address comes first
    if (result_in_callers_storage(r)) return 1;
    return constant_bound_result(r) || adjustable_result(r, unit) ? 1 : 0;
}

Var* result_copy_out_view(const Var* r) {
    for (const auto& [result, view] : setup_of_unit().copy_out)
        if (result == r) return view;
    return nullptr;
}

bool result_in_callers_storage(const Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!r || (r->shape_flags & scan::kShapeArray) || (r->flags2 & kPointerOrAllocatable)) return false;
    return (r->type >= il::type::kC8 && r->type <= il::type::kC32) || r->type == il::type::kStruct;
}

bool constant_bound_result(const Var* r) {
    if (!lowering_state().constant_bound_results || !r || unlaid_structure(r)) return false;
    if (!caller_area_result(r)) return false;
    // The first bound pair's lower bound: absent (1) or a constant.
    const decl::ArraySpec* spec = specification_of(r);
    const scan::Dex* lower = spec->bounds ? spec->bounds->lower(0) : nullptr;
    return !lower || (!lower->next && lower->form == 0 && lower->operand &&
                      static_cast<const Record*>(lower->operand)->kind == il::kind::kCnt);
}

// Results of more than one type, some in the caller's storage: all of
// them stay in the unit's storage, which they share.
bool results_share_storage(const Pud* unit) {
    bool callers_storage = result_in_callers_storage(unit->result), one_type = true;
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (e->result && unit->result) {
            callers_storage = callers_storage || result_in_callers_storage(e->result);
            one_type = one_type && e->result->type == unit->result->type;
        }
    return callers_storage && !one_type;
}

bool result_bound_to_address(const Var* v, const Pud* unit) {
    if (v->flags2 & kVar2ResultThroughAddress) return true;
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    if (!(v->flags2 & scan::kVar2FunctionResult) || (v->flags2 & kPointerOrAllocatable)) return false;
    for (const Pud* u = unit; u; u = u->parent) {
        bool own = u->result == v;
        for (const il::Sed* e = u->entries; e && !own; e = static_cast<const il::Sed*>(e->link)) own = e->result == v;
        if (!own) continue;
        // As the entry's prologue binds it.
        if (v->shape_flags & scan::kShapeArray) return true;
        if (result_in_callers_storage(v)) return !results_share_storage(u);
        return is_character(v->type);
    }
    return false;
}

void prepare_result_binding(Pud* unit) {
    ResultSetup& s = setup_of_unit();
    s = ResultSetup{};
    s.assumed_length_result = assumed_length_result(unit->result);
    const bool caller_area = constant_bound_result(unit->result) || adjustable_result(unit->result, unit);
    s.shared_results = results_share_storage(unit);
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link)) {
        s.assumed_length_result = s.assumed_length_result || assumed_length_result(e->result);
        // Each entry's result takes the unit's form.
        if (e->result && (constant_bound_result(e->result) || adjustable_result(e->result, unit)) != caller_area)
            lowering_error(fe3_error::kNotBuilt);
        if (e->result && !s.shared_results &&
            result_in_callers_storage(e->result) != result_in_callers_storage(unit->result))
            lowering_error(fe3_error::kNotBuilt);
        if (e->result && descriptor_result_length_word(e->result) != descriptor_result_length_word(unit->result))
            lowering_error(fe3_error::kNotBuilt);
    }
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    const bool descriptor = unit->result && (unit->result->flags2 & kPointerOrAllocatable);
    if (caller_area || descriptor) unit->frame_flags |= il::pud_frame::kHiddenResult;
}

// A CHARACTER length as a constant, or -1.
std::int64_t length_value(const Var* r) {
    std::int64_t n = -1;
    if (!constant_length(r) || !scan::integer_constant_value(r->descriptor->size, &n)) return -1;
    return n;
}

// The unit's other CHARACTER results of r's constant length are the same
// caller's buffer: a statement before their ENTRY statement defines this
// entry's result through them too.
void bind_other_character_results(const Var* r) {
    constexpr std::uint32_t kNotScalar = scan::kVar2Pointer | scan::kVar2Allocatable;
    Pud* unit = lowering_unit();
    const std::int64_t length = length_value(r);
    if (!unit || length < 0) return;
    auto bind = [&](Var* v) {
        if (!v || v == r || v->type != r->type || (v->shape_flags & scan::kShapeArray) || (v->flags2 & kNotScalar) ||
            length_value(v) != length)
            return;
        v->companion = setup_of_unit().address;
        v->storage_class = il::storage_class::kDummy;
        v->flags2 |= kVar2ResultThroughAddress;
    };
    bind(unit->result);
    for (il::Sed* e = unit->entries; e; e = static_cast<il::Sed*>(e->link)) bind(e->result);
}

void emit_result_prologue(Var* r) {
    constexpr std::uint32_t kPointerOrAllocatable = scan::kVar2Pointer | scan::kVar2Allocatable;
    LoweringState& st = lowering_state();
    // A pointer or allocatable result is its descriptor, which the exit
    // returns whole.
    if (r->flags2 & kPointerOrAllocatable) {
        if (r->type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
        // A CHARACTER one of a length computed from the dummies: the caller
        // computes the same length and passes it after the descriptor.
        const bool length_word = descriptor_result_length_word(r);
        if (length_word && !result_length_expression(r)) lowering_error(fe3_error::kNotBuilt);
        if (!r->companion) make_result_descriptor(r);
        // The caller's descriptor, which the exit fills.
        ResultSetup& s = setup_of_unit();
        if (!s.address) {
            s.address = new_scalar_temporary(st.pointer_type);
            lowering_unit()->result_address = s.address;
        }
        emit_get(get_opc::kGetifa, s.address);
        if (length_word) {
            Var* length = result_length_temporary();
            emit_get(get_opc::kGetifl, length);
            give_result_length(r, length);
        }
        // The result starts disassociated (unallocated).
        emit_il_store(0, descriptor_word(r->companion, 0), address_constant(0), nullptr);
        return;
    }
    if (r->shape_flags & scan::kShapeArray) {
        // An array result the caller does not supply is a dynamic object
        // of the entry.
        const bool constant = constant_bound_result(r);
        if (!constant && !adjustable_result(r, lowering_unit())) lowering_error(fe3_error::kNotBuilt);
        bind_result_address(r);
        // Derived elements start with the type's defaults, their
        // allocatable components unallocated.
        if (r->type == il::type::kStruct) {
            Record* count = constant ? constant_element_count(r) : entry_element_count(r);
            if (!count) lowering_error(fe3_error::kOperandForm);
            emit_result_default_initialisation(r, r->companion, count);
            nullify_allocatable_components(r, r->companion, count);
        }
        return;
    }
    // A COMPLEX or derived result is stored where the caller's hidden address points.
    if (result_in_callers_storage(r)) {
        if (st.managed_target) lowering_error(fe3_error::kNotBuilt);
        if (setup_of_unit().shared_results) {
            // Kept in the shared storage; the exit copies it to the caller's.
            if (!il::is_complex_type(r->type)) lowering_error(fe3_error::kNotBuilt);
            note_copy_out(r);
            return;
        }
        bind_result_address(r);
        // It starts with its type's defaults, its allocatable components unallocated.
        emit_result_default_initialisation(r, r->companion, address_constant(1));
        nullify_allocatable_components(r, r->companion, address_constant(1));
        return;
    }
    if (!is_character(r->type)) return;
    if (st.managed_target || r->type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    const bool assumed = is_assumed_length(r);
    if (!assumed && !constant_length(r)) {
        // A length computed from the dummies: the caller computes the same
        // length for its buffer and passes it as the hidden length.
        if (!result_length_expression(r)) lowering_error(fe3_error::kNotBuilt);
        bind_result_address(r);
        Var* length = result_length_temporary();
        emit_get(get_opc::kGetifl, length);
        give_result_length(r, length);
        return;
    }
    bind_result_address(r);
    if (assumed) {
        Var* length = result_length_temporary();
        emit_get(get_opc::kGetifl, length);
        r->descriptor->size = length;
    } else if (setup_of_unit().assumed_length_result) {
        emit_get(get_opc::kGetifl, result_length_temporary());
    }
    bind_other_character_results(r);
}

}  // namespace rzq::lower
