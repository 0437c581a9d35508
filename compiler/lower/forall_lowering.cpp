// FORALL and END FORALL, and the assignments of their bodies.
#include "lower/forall_lowering.h"

#include <algorithm>
#include <new>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/calls.h"
#include "front/sema/control_statements.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/call_checks.h"
#include "lower/call_descriptors.h"
#include "lower/array_temporaries.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/operators.h"
#include "lower/packed_values.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/where_lowering.h"

namespace rzq::lower {
namespace {

using scan::code::kElseWhere;
using scan::code::kEndForall;
using scan::code::kEndWhere;
using scan::code::kForall;
using scan::code::kWhere;
constexpr std::uint8_t kIntrinsicClass = 1;     // procedure class of an intrinsic reference

// One index of the construct: its variable and the values computed at the
// FORALL statement, or for a nested construct's index at each opening of
// its loop, inside the enclosing indexes' loops (link: the next index).
struct ForallLevel : Record {
    Var* index;
    const sema::ForallTriplet* triplet;
    Record* lower;
    Record* stride;
    Record* trip;  // never below zero
};

struct LoopNest;
struct CrossingWhere;

struct ForallContext : Record {
    const sema::AnalysedForall* item;
    ForallContext* parent;  // the enclosing construct, for a nested one
    ForallLevel* levels;
    // The number of index values of the whole nest, enclosing indexes
    // included (address size): at least as many as run.
    Record* count;
    // The mask's values for every index value, in index order, when the
    // mask reads a variable the body assigns (else null).
    Var* mask_values;
    Record* mask_address;
    // The loops a WHERE construct of the body runs in, while it is lowered.
    LoopNest* where_nest;
    // A WHERE construct of the body whose statements reach what other
    // index values write, while it is lowered (else null).
    CrossingWhere* crossing;
    // A nested construct whose body assigns what its bounds read: each
    // level's start, stride and trip count for every index value of the
    // enclosing constructs, in their order, computed at the FORALL
    // statement (else null).
    Var* kept_bounds;
    Record* kept_address;
};

Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

ForallContext* current_context() { return static_cast<ForallContext*>(lowering_state().forall_nest_current); }

Record* emit_operation(int opcode, int type, Record* left, Record* right) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.type = static_cast<std::uint8_t>(type);
    t.operand[1] = left;
    t.operand[2] = right;
    return emit_il(t);
}

Oud* new_label() {
    Oud* b = nullptr;
    front::make_label(&b, 0);
    return b;
}

// ---- independence ------------------------------------------------------------------

// True when the node may name the variable (nodes not known here may).
bool mentions(const Record* node, const Var* v) { return sema::expression_may_read(node, v); }

bool same_subscript(const Record* a, const Record* b) {
    if (a == b) return a != nullptr;
    if (a && b && a->kind == kDasKind && b->kind == kDasKind) {
        // Triplets of the same bounds; absent parts match absent parts.
        const auto* x = reinterpret_cast<const Das*>(a);
        const auto* y = reinterpret_cast<const Das*>(b);
        auto same_part = [](const void* p, const void* q) {
            return (!p && !q) || same_subscript(as_record(p), as_record(q));
        };
        return !(x->flags & kDasVector) && !(y->flags & kDasVector) && same_part(x->lower, y->lower) &&
               same_part(x->upper, y->upper) && same_part(x->stride, y->stride);
    }
    if (a && b && a->kind == kDdyKind && b->kind == kDdyKind) {
        // One operation on operands alike.
        const auto* x = reinterpret_cast<const Ddy*>(a);
        const auto* y = reinterpret_cast<const Ddy*>(b);
        return x->op == y->op && same_subscript(as_record(x->left), as_record(y->left)) &&
               ((!x->right && !y->right) || same_subscript(as_record(x->right), as_record(y->right)));
    }
    if (!a || !b || a->kind != il::kind::kCnt || b->kind != il::kind::kCnt) return false;
    return a->type == b->type && value_of(a) == value_of(b);
}

// The subscripts are the target's, one by one, and every index of the
// construct is one of them: each index value reads the element it writes.
bool maps_identically(const Dsb* target, const Dsb* reference) {
    if (target->substring || reference->substring) return false;
    const auto* t = reinterpret_cast<const Dsu*>(target->subscripts);
    const auto* r = reinterpret_cast<const Dsu*>(reference->subscripts);
    if (!t || !r || t->kind != kDsuKind || r->kind != kDsuKind || t->count != r->count) return false;
    for (int i = 0; i < t->count && i < decl::kMaxRank; ++i)
        if (!same_subscript(as_record(t->slots[i]), as_record(r->slots[i]))) return false;
    for (const ForallContext* c = current_context(); c; c = c->parent)
        for (const ForallLevel* l = c->levels; l; l = static_cast<const ForallLevel*>(l->link)) {
            bool used = false;
            for (int i = 0; i < t->count && i < decl::kMaxRank; ++i) used = used || t->slots[i] == l->index;
            if (!used) return false;
        }
    return true;
}

// TARGET, POINTER or EQUIVALENCE: storage another name may reach.
bool shared_storage(const Var* v) {
    return (v->flags1 & scan::kVar1Target) ||
           (v->flags2 & (scan::kVar2Pointer | scan::kVar2Equivalenced));
}

bool may_alias(const Var* a, const Var* b) { return shared_storage(a) && shared_storage(b); }

bool same_reference(const Record* a, const Record* b);

// Reads written as the target is written count as reads of the element
// the same index value writes (the statements of a WHERE run whole for
// each index value, and no two index values may write one element).
bool identical_reads_independent = false;

bool independent_of(const Dsb* target, const Record* e) {
    if (!e) return true;
    switch (e->kind) {
        case il::kind::kCnt:
            return true;
        case il::kind::kVar: {
            const auto* v = static_cast<const Var*>(e);
            return v != target->entity && !may_alias(target->entity, v);
        }
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(e);
            return independent_of(target, as_record(d->left)) && independent_of(target, as_record(d->right));
        }
        case kDsbKind: {
            const auto* d = reinterpret_cast<const Dsb*>(e);
            if (d->entity == target->entity) {
                if (!maps_identically(target, d) &&
                    !(identical_reads_independent && same_reference(as_record(target), as_record(d))))
                    return false;
            } else if (!d->entity || may_alias(target->entity, d->entity)) {
                return false;
            }
            return independent_of(target, as_record(d->subscripts)) && independent_of(target, as_record(d->substring));
        }
        case kDseKind:
            // A part of the entity itself or through a POINTER component may overlap.
            for (const auto* d = reinterpret_cast<const Dse*>(e); d; d = d->next) {
                if (!d->component) return false;
                if (d == reinterpret_cast<const Dse*>(e)
                        ? d->component == target->entity || may_alias(target->entity, d->component)
                        : (d->component->flags2 & scan::kVar2Pointer) != 0)
                    return false;
                if (!independent_of(target, as_record(d->subscripts)) || !independent_of(target, as_record(d->substring)))
                    return false;
            }
            return true;
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(e);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (!independent_of(target, as_record(l->slots[i]))) return false;
            return true;
        }
        case kDasKind: {
            // A vector subscript: its value, described by the lower part.
            const auto* t = reinterpret_cast<const Das*>(e);
            if (t->flags & kDasVector) return independent_of(target, as_record(t->upper));
            return independent_of(target, as_record(t->lower)) && independent_of(target, as_record(t->upper)) &&
                   independent_of(target, as_record(t->stride));
        }
        case sema::kDsgKind: {
            const auto* g = reinterpret_cast<const sema::Dsg*>(e);
            return independent_of(target, as_record(g->start)) && independent_of(target, as_record(g->end));
        }
        case fe3_kind::kFunctionReference: {
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(e);
            if (f->procedure_class != kIntrinsicClass) return false;
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                if (!independent_of(target, as_record(a->value))) return false;
            return true;
        }
        default:
            return false;
    }
}

// The variable an assignment's target defines.
const Var* target_variable(const Record* target) {
    if (!target) return nullptr;
    if (target->kind == il::kind::kVar) return static_cast<const Var*>(target);
    if (target->kind == kDsbKind) return reinterpret_cast<const Dsb*>(target)->entity;
    if (target->kind == kDseKind) return reinterpret_cast<const Dse*>(target)->component;
    return nullptr;
}

// The entity or component an assignment's target stores into: the last
// part of a component chain.
const Var* stored_part(const Record* target) {
    if (!target || target->kind != kDseKind) return target_variable(target);
    const auto* e = reinterpret_cast<const Dse*>(target);
    while (e->next && e->next->kind == kDseKind) e = e->next;
    return e->component;
}

// ---- loop nests -----------------------------------------------------------------

// The loops of one construct of the nest.
struct NestPart {
    const ForallContext* context = nullptr;
    std::vector<CountedLoop> loops;
    Oud* next_iteration = nullptr;  // where a false mask element goes
    Var* mask_offset = nullptr;     // into the mask's values, when kept
    Var* bounds_offset = nullptr;   // into the kept bounds, when kept
};

// The loops of a construct and of the constructs enclosing it, outermost first.
struct LoopNest {
    std::vector<NestPart> parts;
    Var* view_offset = nullptr;  // into the kept WHERE masks, when kept
    Record* view_step = nullptr;  // bytes of the current index value's masks
};

// One kept WHERE mask (or complement) of a crossing construct: the
// temporary the WHERE lowering publishes, addressing the mask of the
// current index value, and the storage of all index values' masks.
struct MaskView {
    ArrayTemporary* view;
    Record* address;
};

// The crossing WHERE construct: every part's masks are computed for all
// index values before its assignments run, and kept one index value's
// after the other's; each nest of the construct addresses them at a
// running offset.
struct CrossingWhere {
    std::vector<MaskView> views;
    front::Szd* shape = nullptr;  // one index value's mask, when constant
    std::int64_t bytes = 0;       // of one index value's mask, when constant
    // A mask shape known only at run time: that of the construct's first
    // (defined) assignment's variable, lowered in every nest; the masks'
    // bytes for all index values, once counted.
    bool shaped_by_target = false;
    Var* total = nullptr;
    const void* first_target = nullptr;
    const sema::Dco* first_target_descriptor = nullptr;
    ReleaseRecord* releases = nullptr;  // the masks' storage, released at the outermost END WHERE
    LoopNest* nest = nullptr;     // the nest of a part's masks, while it is lowered
};

constexpr std::int64_t kMaskElement = 4;  // LOGICAL(4)

// The trip count in INTEGER(4), INTEGER(8) for INTEGER(8) indexes; a
// constant FE2 counted is taken as it is.
Record* trip_count(const sema::ForallTriplet& t, Record* lower, Record* upper, Record* stride) {
    const int type = t.temporary->type == il::type::kI8 ? il::type::kI8 : il::type::kI4;
    if (t.trip_count) {
        std::int64_t n = value_of(t.trip_count);
        return integer_constant(type, n > 0 ? n : 0);
    }
    return clamped_trip_count(type, lower, upper, stride);
}

constexpr std::int64_t kKeptBound = 8;  // INTEGER(8) elements hold any level's bounds

// A nested construct's kept bounds for the current index value of the
// enclosing constructs, read at the offset (which steps past them), each
// into a temporary of the type it was computed in.
void load_kept_level(const ForallContext* c, ForallLevel* l, Var* offset) {
    const int index_type = l->triplet->temporary->type;
    const int trip_type = index_type == il::type::kI8 ? il::type::kI8 : il::type::kI4;
    Record** parts[] = {&l->lower, &l->stride, &l->trip};
    for (int k = 0; k < 3; ++k) {
        Record* kept =
            emit_il_load(0, nullptr, temporary_element(c->kept_bounds, c->kept_address, offset, il::type::kI8), nullptr);
        Var* v = new_scalar_temporary(k == 2 ? trip_type : index_type);
        convert_operand(kept, v->type, 0, 0, nullptr, v, nullptr);
        *parts[k] = v;
        add_to(offset, address_constant(kKeptBound));
    }
}

// A nested construct's bounds, computed inside the enclosing loops.
void settle_inner_level(ForallLevel* l) {
    const sema::ForallTriplet* t = l->triplet;
    const int type = t->temporary->type;
    for (const void* e : {t->lower, t->upper, t->stride}) forget_held_values(as_record(e));
    l->lower = settle_loop_parameter(t->lower, type, false);
    Record* upper = settle_loop_parameter(t->upper, type, false);
    l->stride = t->stride ? settle_loop_parameter(t->stride, type, false) : integer_constant(type, 1);
    l->trip = trip_count(*t, l->lower, upper, l->stride);
}

// The branch past the body for an index value whose mask is false.
void test_mask(const ForallContext* c, NestPart& part) {
    LoweringState& s = lowering_state();
    if (c->mask_values) {
        part.next_iteration = new_label();
        Record* kept = emit_il_load(0, nullptr, temporary_element(c->mask_values, c->mask_address, part.mask_offset, il::type::kL4), nullptr);
        emit_branch(ctl_opc::kBeq, part.next_iteration, kept, integer_constant(il::type::kL4, 0));
    } else if (const void* mask = c->item->mask_value) {
        part.next_iteration = new_label();
        forget_held_values(as_record(mask));
        s.condition_junction = 0;
        s.branch_on_true = 0;
        s.true_target = nullptr;
        s.false_target = part.next_iteration;
        lower_branch_condition(as_record(mask));
        s.true_target = nullptr;
        s.false_target = nullptr;
    }
    start_block_after_transfer();
}

front::Szd* target_shape(const AnalysedAssignment& a);
front::Szd* designator_shape(const void* variable, const sema::Dco* descriptor);

// Opens a loop per index (the outermost construct's first) at the
// insertion point; the body follows, skipped for the index values whose
// mask is false. Unmasked: the construct's own mask is not tested (the
// enclosing constructs' masks are).
LoopNest open_loop_nest(const ForallContext* c, bool unmasked = false) {
    LoweringState& s = lowering_state();
    // The loops' code is not masked by a WHERE mask in force.
    Var* where_mask = s.where_mask;
    s.where_mask = nullptr;
    LoopNest nest;
    if (c->crossing && !unmasked) {
        nest.view_offset = new_address_temporary();
        emit_move_into(nest.view_offset, address_constant(0));
    }
    std::vector<const ForallContext*> chain;
    for (const ForallContext* k = c; k; k = k->parent) chain.insert(chain.begin(), k);
    nest.parts.resize(chain.size());
    // The offsets into kept masks run over the whole nest.
    for (std::size_t k = 0; k < chain.size(); ++k) {
        nest.parts[k].context = chain[k];
        if (chain[k]->mask_values && !(unmasked && chain[k] == c)) {
            nest.parts[k].mask_offset = new_address_temporary();
            emit_move_into(nest.parts[k].mask_offset, address_constant(0));
        }
        if (chain[k]->kept_bounds) {
            nest.parts[k].bounds_offset = new_address_temporary();
            emit_move_into(nest.parts[k].bounds_offset, address_constant(0));
        }
    }
    for (std::size_t k = 0; k < chain.size(); ++k) {
        NestPart& part = nest.parts[k];
        for (auto* l = chain[k]->levels; l; l = static_cast<ForallLevel*>(l->link)) {
            if (chain[k]->kept_bounds) load_kept_level(chain[k], l, part.bounds_offset);
            else if (chain[k]->parent) settle_inner_level(l);
            part.loops.push_back(open_counted_loop(l->index, l->lower, l->trip));
        }
        if (!(unmasked && chain[k] == c)) test_mask(chain[k], part);
    }
    // The kept masks of the current index value.
    if (nest.view_offset) {
        CrossingWhere* w = c->crossing;
        front::Szd* shape = nullptr;
        nest.view_step = address_constant(w->bytes);
        if (w->shaped_by_target) {
            shape = designator_shape(w->first_target, w->first_target_descriptor);
            Record* count = element_count_operand(shape, 1, s.address_type);
            nest.view_step = emit_operation(opc::kMult, s.address_type, count, address_constant(kMaskElement));
        }
        for (const MaskView& m : w->views) {
            // A context record a later construct reset names no storage.
            if (!m.view->address) continue;
            auto* base = static_cast<Var*>(m.view->address);
            emit_move_into(base, m.address);
            add_to(base, nest.view_offset);
            if (shape) {
                m.view->strides = build_stride_multipliers(m.view->variable, shape);
                m.view->shape = shape;
            }
        }
    }
    s.where_mask = where_mask;
    return nest;
}

// Ends the nest: counter += step on every iteration of the innermost
// construct (when given), each index stepped and counted down, innermost first.
void close_loop_nest(const LoopNest& nest, Var* counter, Record* step) {
    LoweringState& s = lowering_state();
    for (std::size_t k = nest.parts.size(); k-- > 0;) {
        const NestPart& part = nest.parts[k];
        // Kept masks are laid out for the index values that run.
        if (nest.view_offset && k + 1 == nest.parts.size()) add_to(nest.view_offset, nest.view_step);
        if (part.next_iteration) start_labelled_block(part.next_iteration, s.statement_line_record);
        if (counter && k + 1 == nest.parts.size()) add_to(counter, step);
        if (part.mask_offset) add_to(part.mask_offset, address_constant(kMaskElement));
        std::vector<const ForallLevel*> levels;
        for (const ForallLevel* l = part.context->levels; l; l = static_cast<const ForallLevel*>(l->link)) levels.push_back(l);
        for (std::size_t j = levels.size(); j-- > 0;) close_counted_loop(part.loops[j], levels[j]->index, levels[j]->stride);
    }
}

// ---- the FORALL statement --------------------------------------------------------

bool body_statement(int code) {
    return code == stmt::kAssignment || code == stmt::kPointerAssignment || code == kForall || code == kEndForall ||
           code == kWhere || code == kElseWhere || code == kEndWhere || code == stmt::kCall;
}

// The variables the construct's assignments and pointer assignments
// define, nested constructs' included; the forms not built yet (a body
// statement other than these, WHERE or FORALL) stop.
std::vector<const Var*> assigned_variables(const sema::AnalysedForall* item) {
    std::vector<const Var*> out;
    for (const scan::StatementItem* i = item->next; i && i != item->end; i = i->next) {
        if (!body_statement(i->code)) lowering_error(fe3_error::kNotBuilt);
        // A defined assignment's call: its first argument is the variable.
        const void* target = nullptr;
        if (i->code == stmt::kCall) {
            const auto* call = reinterpret_cast<const scan::CallItem*>(i);
            if (!call->arguments || !call->arguments->first) lowering_error(fe3_error::kNotBuilt);
            target = call->arguments->first->value;
        } else if (i->code == stmt::kAssignment || i->code == stmt::kPointerAssignment) {
            target = reinterpret_cast<const AnalysedAssignment*>(i)->variable;
        } else {
            continue;
        }
        const Var* v = target_variable(as_record(target));
        if (!v) lowering_error(fe3_error::kNotBuilt);
        out.push_back(v);
    }
    return out;
}

bool mentions_any(const void* node, const std::vector<const Var*>& variables) {
    for (const Var* v : variables)
        if (mentions(as_record(node), v)) return true;
    return false;
}

// The number of index values of the nest; a nested construct whose
// bounds vary has its values counted by a nest of their own.
Record* nest_count(ForallContext* c) {
    if (c->count) return c->count;
    Var* n = new_address_temporary();
    emit_move_into(n, address_constant(0));
    LoopNest nest = open_loop_nest(c, true);
    close_loop_nest(nest, n, address_constant(1));
    c->count = n;
    return n;
}

// The mask's value for every index value into a LOGICAL(4) vector, before
// any assignment of the body changes what it reads.
void keep_mask_values(ForallContext* c) {
    LoweringState& s = lowering_state();
    c->mask_values = make_allocated_vector(get_type_record(il::type::kL4, nullptr, 4), nest_count(c), &c->mask_address);
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    LoopNest nest = open_loop_nest(c, true);
    ++s.loop_depth;
    forget_held_values(as_record(c->item->mask_value));
    LoweringRequest value{};
    value.source = as_record(c->item->mask_value);
    value.shape_source = c->item->mask_descriptor;
    Record* v = lower_data_reference(value);
    convert_operand(v, il::type::kL4, 0, 0, nullptr,
                    temporary_element(c->mask_values, c->mask_address, offset, il::type::kL4), nullptr);
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(nest, offset, address_constant(kMaskElement));
}

// A nested construct's bounds for every index value of the enclosing
// constructs, before any assignment of its body changes what they read.
void keep_bounds(ForallContext* c) {
    LoweringState& s = lowering_state();
    int values = 0;
    for (const ForallLevel* l = c->levels; l; l = static_cast<const ForallLevel*>(l->link)) values += 3;
    const il::Ted* element = get_type_record(il::type::kI8, nullptr, 4);
    Record* per = address_constant(values);
    Record* enclosing = nest_count(c->parent);
    Record* count = is_cnt(enclosing) ? address_constant(value_of(enclosing) * values)
                                      : emit_operation(opc::kMult, s.address_type, enclosing, per);
    c->kept_bounds = make_allocated_vector(element, count, &c->kept_address);
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    LoopNest nest = open_loop_nest(c->parent);
    ++s.loop_depth;
    for (ForallLevel* l = c->levels; l; l = static_cast<ForallLevel*>(l->link)) {
        settle_inner_level(l);
        for (Record* part : {l->lower, l->stride, l->trip}) {
            convert_operand(part, il::type::kI8, 0, 0, nullptr,
                            temporary_element(c->kept_bounds, c->kept_address, offset, il::type::kI8), nullptr);
            add_to(offset, address_constant(kKeptBound));
        }
    }
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(nest, nullptr, nullptr);
}

void lower_forall(const sema::AnalysedForall* item) {
    LoweringState& s = lowering_state();
    if (!item->triplets) lowering_error(fe3_error::kNoStatement);
    // A mask FE2 left without its value: stop rather than assign unmasked.
    if (item->header && item->header->mask && !item->mask_value) lowering_error(fe3_error::kNotBuilt);
    ForallContext* parent = current_context();
    const std::vector<const Var*> assigned = assigned_variables(item);
    const bool mask_reads_target = item->mask_value && mentions_any(item->mask_value, assigned);
    auto* c = new (statement_scratch_alloc(sizeof(ForallContext))) ForallContext();
    c->kind = kForallContextKind;
    c->item = item;
    c->parent = parent;
    ForallLevel** tail = &c->levels;
    Record* count = parent ? parent->count : address_constant(1);
    bool counted = count != nullptr;
    bool bounds_assigned = false;
    for (const sema::ForallTriplet* t = item->triplets; t; t = t->next) {
        const int type = t->temporary->type;
        omp_region_temporary(t->temporary);
        auto* l = new (statement_scratch_alloc(sizeof(ForallLevel))) ForallLevel();
        l->kind = kForallContextKind;
        l->index = t->temporary;
        l->triplet = t;
        if (parent) {
            // Computed again for every nest, or kept when the body changes them.
            for (const void* e : {t->lower, t->upper, t->stride})
                if (e && mentions_any(e, assigned)) bounds_assigned = true;
            const std::int64_t trip = t->trip_count ? std::max<std::int64_t>(value_of(t->trip_count), 0) : 0;
            if (!counted || !t->trip_count) counted = false;
            else if (is_cnt(count)) count = address_constant(value_of(count) * trip);
            else count = emit_operation(opc::kMult, s.address_type, count, address_constant(trip));
        } else {
            l->lower = settle_loop_parameter(t->lower, type);
            Record* upper = settle_loop_parameter(t->upper, type);
            l->stride = t->stride ? settle_loop_parameter(t->stride, type) : integer_constant(type, 1);
            if (t->stride && l->stride->kind == il::kind::kVar)
                emit_increment_check(static_cast<Var*>(l->stride), named_step(t->stride));
            l->trip = trip_count(*t, l->lower, upper, l->stride);
            Record* trip = convert_operand(l->trip, s.address_type, 0, 0, nullptr, nullptr, nullptr);
            if (is_cnt(count) && is_cnt(trip)) count = address_constant(value_of(count) * value_of(trip));
            else count = emit_operation(opc::kMult, s.address_type, count, trip);
        }
        *tail = l;
        tail = reinterpret_cast<ForallLevel**>(&l->link);
    }
    if (!counted) {
        // Counted when a temporary first needs it.
        count = nullptr;
    } else if (!is_cnt(count)) {
        Var* kept = new_scalar_temporary(s.address_type);
        emit_move_into(kept, count);
        count = kept;
    }
    c->count = count;
    if (bounds_assigned) keep_bounds(c);
    if (mask_reads_target) keep_mask_values(c);
    s.forall_nest_head = c;
    s.forall_nest_current = c;
}


// The element type record of the temporary, or null where the form is not
// built: a derived type is copied as a block (one with allocatable
// components for scalar targets, the temporary's elements owning copies
// of their own), and so is a CHARACTER type (of the target's length, known
// at compile time or not); national elements are not built yet.
const il::Ted* temporary_element_type(int type, const Var* target) {
    if (type == il::type::kNchar) return nullptr;
    if (type != il::type::kChar && type != il::type::kStruct) return get_type_record(type, nullptr, 4);
    const il::Ted* t = target ? target->descriptor : nullptr;
    if (!t) return nullptr;
    if (type == il::type::kChar) return t->size && (!is_cnt(t->size) || value_of(t->size) > 0) ? t : nullptr;
    const auto* a = scan::attributes_of(target);
    const auto* derived = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    if (!derived || !scan::has_laid_out_size(*t)) return nullptr;
    return t;
}

// A derived type whose values own storage through allocatable components.
bool owning_type(int type, const Var* target) {
    return type == il::type::kStruct && target && owns_component_storage(target);
}

// Sections of structures owning storage through a temporary: each index
// value's elements are kept with copies of their own of the components
// (what lowering the right side allocates released at each index value);
// each target's elements then release theirs (read into a buffer of the
// same layout) and take over the kept ones'.
struct OwningSections {
    const Var* owner = nullptr;
    Var* olds = nullptr;
    Record* olds_address = nullptr;
    // Under a kept WHERE mask: the current index value's mask, one
    // LOGICAL(4) per element; only the elements it selects are copied and
    // released (the others are neither kept nor stored).
    Record* flags = nullptr;

    // The right side's elements at `at`, `count` of them, given storage of their own.
    template <class Store>
    void keep(Var* at, Store store) const {
        LoweringState& s = lowering_state();
        ReleaseRecord* const actions = s.entity_actions;
        if (owner) s.entity_actions = nullptr;
        Record* count = store();
        if (!owner) return;
        copy_allocatable_components(owner, at, at, count, flags);
        if (s.entity_actions) fe3_flush_entity_list(2);
        s.entity_actions = actions;
    }
    // The target's elements release their storage before they are stored.
    void release(const AnalysedAssignment& a, Var* offset, int type, Record* bytes) const {
        if (!owner) return;
        Var* at = element_base(olds_address, offset);
        Record* shape = store_packed_value(a.variable, a.variable_descriptor, olds, at, type, bytes);
        release_allocatable_components(owner, at,
                                       element_count_operand(reinterpret_cast<front::Szd*>(shape), 1,
                                                             lowering_state().address_type),
                                       flags);
    }
};

OwningSections owning_sections(const ForallContext* c, const AnalysedAssignment& a, int type, const il::Ted* element_type,
                               Record* count) {
    OwningSections o;
    const Var* stored = stored_part(as_record(a.variable));
    if (!owning_type(type, stored)) return o;
    o.owner = stored;
    if (c->crossing) {
        const ArrayTemporary* mask = published_mask();
        if (!mask || !mask->address) lowering_error(fe3_error::kNotBuilt);
        o.flags = mask->address;
    }
    o.olds = make_allocated_vector(element_type, count, &o.olds_address);
    return o;
}

bool is_block(int type) { return type == il::type::kChar || type == il::type::kStruct; }

// The operand with the byte length of a block copy.
Record* with_block_length(Record* operand, Record* bytes) {
    if (!operand || !il::is_lgs_kind(operand->kind)) lowering_error(fe3_error::kNotBuilt);
    auto* l = static_cast<il::Lgs*>(operand);
    if (!(l->flags & operand_flag::kHasLength)) {
        l->flags |= operand_flag::kHasLength;
        l->fourth.operand = bytes;
    }
    l->flags |= operand_flag::kAggregate;
    return l;
}

// One nest of loops over the index values around body; the counter, when
// given, steps by step at the end of each pass.
template <class Body>
void in_index_nest(ForallContext* c, Var* counter, Record* step, Body body) {
    LoweringState& s = lowering_state();
    LoopNest nest = open_loop_nest(c);
    ++s.loop_depth;
    body();
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(nest, counter, step);
}

// The temporary's element at the offset, a pair of parts for COMPLEX.
Record* kept_element(Var* temporary, Record* address, Var* offset, int type) {
    Record* e = temporary_element(temporary, address, offset, type);
    return il::is_complex_type(type) ? complex_parts(static_cast<il::Lgs*>(e), type) : e;
}

// ---- array-valued sides ----------------------------------------------------------

// The constant shape of FE2's value descriptor, or null.
front::Szd* constant_shape(const sema::Dys* shape) {
    if (!shape || !is_cnt(as_record(shape->element_count)) || shape->rank < 1 ||
        shape->rank > static_cast<std::uint32_t>(front::kMaxRank))
        return nullptr;
    auto* copy = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *copy = front::Szd{};
    copy->kind = il::kind::kSzd;
    copy->rank = static_cast<std::uint16_t>(shape->rank);
    copy->count = as_record(shape->element_count);
    for (std::uint32_t k = 0; k < shape->rank; ++k) {
        copy->extents[k] = as_record(shape->extents[k]);
        if (!is_cnt(copy->extents[k])) return nullptr;
    }
    return copy;
}

front::Szd* target_shape(const AnalysedAssignment& a) { return designator_shape(a.variable, a.variable_descriptor); }

// A designator's shape for the current index value (an SZD), by a
// lowering whose operand is not used.
front::Szd* designator_shape(const void* variable, const sema::Dco* descriptor) {
    forget_held_values(as_record(variable));
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kOperandForm;
    r.source = as_record(variable);
    r.shape_source = descriptor;
    LoweringState& s = lowering_state();
    const void* const top = s.region_stack_top;
    lower_data_reference(r);
    if (!r.shape) lowering_error(fe3_error::kNotBuilt);
    // Vector subscripts are read in a region of their own: closed and
    // left, its reads unused.
    if (s.region_stack_top != top && current_region()) {
        close_array_region(0);
        pop_array_region(2);
    }
    if (s.region_stack_top != top) lowering_error(fe3_error::kNotBuilt);
    return reinterpret_cast<front::Szd*>(r.shape);
}

// The scalar subscripts, triplet bounds and substring bounds of a target
// that read what the statement assigns (`v(v(i)) = e`, `b%v(b%v(i)) = e`,
// `z(i, 1:z(1, 1))`): each is evaluated for every index value before any
// element is stored.
struct DependentSubscript {
    const void** place = nullptr;
};

void add_dependent_slots(std::vector<DependentSubscript>& out, const void* subscripts, const void* substring,
                         const Dsb* element, const Var* base) {
    auto dependent = [&](const void* p) {
        const Record* r = as_record(p);
        return r && (element ? !independent_of(element, r) : mentions(r, base));
    };
    if (auto* range = static_cast<sema::Dsg*>(const_cast<void*>(substring)); range && range->kind == sema::kDsgKind)
        for (const void** part : {&range->start, &range->end})
            if (dependent(*part)) out.push_back({part});
    auto* list = static_cast<Dsu*>(const_cast<void*>(subscripts));
    if (!list || list->kind != kDsuKind) return;
    for (int i = 0; i < list->count && i < decl::kMaxRank; ++i) {
        const Record* slot = as_record(list->slots[i]);
        if (!slot) continue;
        if (slot->kind != kDasKind) {
            if (dependent(slot)) out.push_back({&list->slots[i]});
            continue;
        }
        auto* t = reinterpret_cast<Das*>(const_cast<Record*>(slot));
        if (t->flags & kDasVector) continue;
        for (const void** part : {&t->lower, &t->upper, &t->stride})
            if (dependent(*part)) out.push_back({part});
    }
}

std::vector<DependentSubscript> dependent_subscripts(const Record* target) {
    std::vector<DependentSubscript> out;
    if (!target) return out;
    if (target->kind == kDsbKind) {
        const auto* t = reinterpret_cast<const Dsb*>(target);
        add_dependent_slots(out, t->subscripts, t->substring, t, nullptr);
    } else if (target->kind == kDseKind) {
        const Var* base = target_variable(target);
        for (const auto* e = reinterpret_cast<const Dse*>(target); e; e = e->next)
            add_dependent_slots(out, e->subscripts, e->substring, nullptr, base);
    }
    return out;
}

// Kept subscript values: one address-size vector per subscript, walked by
// its own offset.
struct KeptSubscript {
    DependentSubscript at;
    Var* values = nullptr;
    Record* address = nullptr;
    Var* offset = nullptr;
};

Record* index_size() { return address_constant(il::type_property_table[lowering_state().address_type].size); }

// A vector per dependent subscript, its offset set to 0.
std::vector<KeptSubscript> kept_subscript_vectors(ForallContext* c, const std::vector<DependentSubscript>& dependent) {
    const il::Ted* index_record = get_type_record(lowering_state().address_type, nullptr, 4);
    std::vector<KeptSubscript> out;
    for (const DependentSubscript& at : dependent) {
        KeptSubscript k;
        k.at = at;
        k.values = make_allocated_vector(index_record, nest_count(c), &k.address);
        k.offset = new_address_temporary();
        emit_move_into(k.offset, address_constant(0));
        out.push_back(k);
    }
    return out;
}

// The subscripts' values at the current index values, each at its offset
// (which steps past it).
void keep_subscripts(const std::vector<KeptSubscript>& kept) {
    const int index_type = lowering_state().address_type;
    for (const KeptSubscript& k : kept) {
        Record* subscript = as_record(*k.at.place);
        forget_held_values(subscript);
        std::uint8_t is_array = 0;
        Record* x = lower_expression(subscript, nullptr, &is_array, nullptr, 0);
        if (!x || is_array) lowering_error(fe3_error::kNotBuilt);
        convert_operand(x, index_type, 0, 0, nullptr, temporary_element(k.values, k.address, k.offset, index_type),
                        nullptr);
        add_to(k.offset, index_size());
    }
}

void rewind_subscripts(const std::vector<KeptSubscript>& kept) {
    for (const KeptSubscript& k : kept) emit_move_into(k.offset, address_constant(0));
}

// The kept subscripts of the current index values stand in for their
// expressions; answers the expressions, for restore_subscripts.
std::vector<const void*> substitute_subscripts(const std::vector<KeptSubscript>& kept) {
    const int index_type = lowering_state().address_type;
    std::vector<const void*> written;
    for (const KeptSubscript& k : kept) {
        Var* x = new_scalar_temporary(index_type);
        emit_move_into(x, emit_il_load(0, nullptr, temporary_element(k.values, k.address, k.offset, index_type), nullptr));
        add_to(k.offset, index_size());
        written.push_back(*k.at.place);
        *k.at.place = x;
    }
    return written;
}

void restore_subscripts(const std::vector<KeptSubscript>& kept, const std::vector<const void*>& written) {
    for (std::size_t k = 0; k < kept.size(); ++k) *kept[k].at.place = written[k];
}

// Sections of a shape known only at run time: their elements are counted
// by a nest of their own, and each value steps the offset by its size.
void lower_run_time_shape_assignment(ForallContext* c, AnalysedAssignment& a, int type, const il::Ted* element_type,
                                     const std::vector<DependentSubscript>& dependent) {
    LoweringState& s = lowering_state();
    Var* total = new_address_temporary();
    emit_move_into(total, address_constant(0));
    in_index_nest(c, nullptr, nullptr, [&] {
        add_to(total, element_count_operand(target_shape(a), 1, s.address_type));
    });
    Record* address = nullptr;
    Var* temporary = make_allocated_vector(element_type, total, &address);
    Record* size = element_length_operand(temporary);
    const OwningSections owning = owning_sections(c, a, type, element_type, total);
    auto step_by = [&](Var* offset, Record* shape) {
        Record* n = element_count_operand(reinterpret_cast<front::Szd*>(shape), 1, s.address_type);
        add_to(offset, emit_operation(opc::kMult, s.address_type, n, size));
    };
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    Record* bytes = is_block(type) ? size : nullptr;
    const std::vector<KeptSubscript> kept_subscripts = kept_subscript_vectors(c, dependent);
    in_index_nest(c, nullptr, nullptr, [&] {
        keep_subscripts(kept_subscripts);
        Var* at = element_base(address, offset);
        Record* shape = nullptr;
        owning.keep(at, [&] {
            shape = store_packed_value(a.expression, a.expression_descriptor, temporary, at, type, bytes, a.variable);
            return element_count_operand(reinterpret_cast<front::Szd*>(shape), 1, s.address_type);
        });
        step_by(offset, shape);
    });
    emit_move_into(offset, address_constant(0));
    rewind_subscripts(kept_subscripts);
    in_index_nest(c, nullptr, nullptr, [&] {
        const std::vector<const void*> written = substitute_subscripts(kept_subscripts);
        front::Szd* shape = target_shape(a);
        owning.release(a, offset, type, bytes);
        load_packed_value(a.variable, a.assignment_descriptor, temporary, element_base(address, offset), type, shape, false,
                          bytes);
        restore_subscripts(kept_subscripts, written);
        step_by(offset, reinterpret_cast<Record*>(shape));
    });
}

// Subscripts and bounds of the target that read it are kept with the values.
void lower_array_temporary_assignment(ForallContext* c, AnalysedAssignment& a, int type, const il::Ted* element_type,
                                      const std::vector<DependentSubscript>& dependent) {
    LoweringState& s = lowering_state();
    front::Szd* shape = constant_shape(a.assignment_descriptor->shape);
    if (!shape) {
        lower_run_time_shape_assignment(c, a, type, element_type, dependent);
        return;
    }
    const std::int64_t per = value_of(shape->count);
    Record* values = nest_count(c);
    Record* count = is_cnt(values) ? address_constant(value_of(values) * per)
                                   : emit_operation(opc::kMult, s.address_type, values, address_constant(per));
    Record* address = nullptr;
    Var* temporary = make_allocated_vector(element_type, count, &address);
    Record* length = element_length_operand(temporary);
    Record* step = is_cnt(length) ? address_constant(per * value_of(length))
                                  : emit_operation(opc::kMult, s.address_type, length, address_constant(per));
    const OwningSections owning = owning_sections(c, a, type, element_type, count);
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    Record* bytes = is_block(type) ? length : nullptr;
    const std::vector<KeptSubscript> kept_subscripts = kept_subscript_vectors(c, dependent);
    in_index_nest(c, offset, step, [&] {
        keep_subscripts(kept_subscripts);
        Var* at = element_base(address, offset);
        owning.keep(at, [&] {
            store_packed_value(a.expression, a.expression_descriptor, temporary, at, type, bytes, a.variable);
            return address_constant(per);
        });
    });
    emit_move_into(offset, address_constant(0));
    rewind_subscripts(kept_subscripts);
    in_index_nest(c, offset, step, [&] {
        const std::vector<const void*> written = substitute_subscripts(kept_subscripts);
        owning.release(a, offset, type, bytes);
        load_packed_value(a.variable, a.assignment_descriptor, temporary, element_base(address, offset), type, shape, true,
                          bytes);
        restore_subscripts(kept_subscripts, written);
    });
}

// ---- WHERE inside FORALL ----------------------------------------------------------

// The statements of the WHERE construct that begins with the item, to its END WHERE.
std::vector<const scan::StatementItem*> where_construct(const scan::StatementItem* item) {
    std::vector<const scan::StatementItem*> out;
    int depth = 0;
    for (const scan::StatementItem* i = item; i; i = i->next) {
        out.push_back(i);
        if (i->code == kWhere) ++depth;
        else if (i->code == kEndWhere && --depth == 0) return out;
    }
    lowering_error(fe3_error::kNoStatement);
}

// The two references name the same elements for every index value.
bool same_reference(const Record* a, const Record* b) {
    if (a == b) return true;
    if (!a || !b || a->kind != kDsbKind || b->kind != kDsbKind) return false;
    const auto* x = reinterpret_cast<const Dsb*>(a);
    const auto* y = reinterpret_cast<const Dsb*>(b);
    if (x->entity != y->entity || x->substring || y->substring) return false;
    const auto* t = reinterpret_cast<const Dsu*>(x->subscripts);
    const auto* r = reinterpret_cast<const Dsu*>(y->subscripts);
    if (!t || !r || t->kind != kDsuKind || r->kind != kDsuKind || t->count != r->count) return false;
    for (int i = 0; i < t->count && i < decl::kMaxRank; ++i)
        if (!same_subscript(as_record(t->slots[i]), as_record(r->slots[i]))) return false;
    return true;
}

// Reads of the reference's subscripts and substring only.
const Record* subscripts_of(const Record* target) {
    if (target && target->kind == kDsbKind) return as_record(reinterpret_cast<const Dsb*>(target)->subscripts);
    return nullptr;
}

}  // namespace

bool forall_where_begins() {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    if (!c) return false;
    // A WHERE nested in a crossing construct is part of it.
    if (c->crossing) return true;
    // The whole construct runs for one index value after another when no
    // statement of it reads or writes what another index value's
    // statements write.
    std::vector<const Record*> targets, reads;
    for (const scan::StatementItem* i : where_construct(reinterpret_cast<const scan::StatementItem*>(s.current_statement))) {
        if (i->code == stmt::kAssignment) {
            const auto* a = reinterpret_cast<const AnalysedAssignment*>(i);
            if (!target_variable(as_record(a->variable))) lowering_error(fe3_error::kNotBuilt);
            targets.push_back(as_record(a->variable));
            reads.push_back(as_record(a->expression));
            reads.push_back(subscripts_of(as_record(a->variable)));
        } else if (i->code == stmt::kCall) {
            // A defined assignment: the variable and the right side are its arguments.
            const auto* call = reinterpret_cast<const scan::CallItem*>(i);
            const scan::ActualArgument* first = call->arguments ? call->arguments->first : nullptr;
            if (!first || !first->next || !target_variable(as_record(first->value))) lowering_error(fe3_error::kNotBuilt);
            targets.push_back(as_record(first->value));
            reads.push_back(as_record(first->next->value));
            reads.push_back(subscripts_of(as_record(first->value)));
        } else if (i->code == kWhere || i->code == kElseWhere) {
            const auto* w = static_cast<const sema::AnalysedWhere*>(reinterpret_cast<const scan::WhereItem*>(i));
            if (reinterpret_cast<const scan::WhereItem*>(i)->mask) reads.push_back(as_record(w->mask_value));
        } else if (i->code != kEndWhere) {
            lowering_error(fe3_error::kNotBuilt);
        }
    }
    identical_reads_independent = true;
    bool independent = true;
    for (std::size_t k = 0; k < targets.size() && independent; ++k) {
        for (const Record* e : reads)
            if (!forall_references_independent(targets[k], e)) independent = false;
        // Targets written alike: each index value's elements differ from
        // every other's, as for one assignment.
        for (std::size_t j = 0; j < targets.size(); ++j)
            if (j != k && !same_reference(targets[k], targets[j]) &&
                !forall_references_independent(targets[k], targets[j]))
                independent = false;
    }
    identical_reads_independent = false;
    if (!independent) {
        // Statement by statement over all index values, the masks kept.
        c->crossing = new CrossingWhere();
        CrossingWhere* w = c->crossing;
        for (const scan::StatementItem* i : where_construct(reinterpret_cast<const scan::StatementItem*>(s.current_statement))) {
            if (w->first_target) break;
            if (i->code == stmt::kAssignment) {
                const auto* a = reinterpret_cast<const AnalysedAssignment*>(i);
                w->first_target = a->variable;
                w->first_target_descriptor = a->variable_descriptor;
            } else if (i->code == stmt::kCall) {
                // forall_where_begins checked its arguments.
                const scan::ActualArgument* first = reinterpret_cast<const scan::CallItem*>(i)->arguments->first;
                w->first_target = first->value;
                w->first_target_descriptor = static_cast<const sema::Dco*>(first->descriptor);
            }
        }
        return true;
    }
    c->where_nest = new LoopNest(open_loop_nest(c));
    // Its statements are lowered as outside FORALL, inside the loops.
    s.forall_nest_current = nullptr;
    return true;
}

bool forall_where_crossing() {
    const ForallContext* c = current_context();
    return c && c->crossing;
}

void open_forall_mask_nest(const sema::Dco* descriptor, ArrayTemporary* mask, ArrayTemporary* complement) {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    CrossingWhere* w = c ? c->crossing : nullptr;
    if (!w || w->nest) lowering_error(fe3_error::kNoStatement);
    // The first part settles the layout: every later mask conforms.
    if (!w->shape && !w->shaped_by_target) {
        if (front::Szd* shape = constant_shape(descriptor ? descriptor->shape : nullptr)) {
            w->shape = shape;
            w->bytes = value_of(shape->count) * kMaskElement;
        } else {
            // Known only at run time: the first assignment's target's, its
            // masks' bytes counted by a nest of their own.
            if (!w->first_target) lowering_error(fe3_error::kNotBuilt);
            w->shaped_by_target = true;
        }
    }
    if (w->shaped_by_target && !w->total) {
        LoopNest counting = open_loop_nest(c);
        ++s.loop_depth;
        fe3_free_pending_temporaries(1);
        --s.loop_depth;
        close_loop_nest(counting, nullptr, nullptr);
        w->total = counting.view_offset;
    }
    const il::Ted* logical = get_type_record(il::type::kL4, nullptr, 4);
    for (ArrayTemporary* v : {mask, complement}) {
        if (!v || v->variable) continue;
        Record* count = nullptr;
        if (w->total) {
            count = emit_operation(ctl_opc::kDiv, s.address_type, w->total, address_constant(kMaskElement));
        } else {
            Record* values = nest_count(c);
            const std::int64_t elements = w->bytes / kMaskElement;
            count = is_cnt(values) ? address_constant(value_of(values) * elements)
                                   : emit_operation(opc::kMult, s.address_type, values, address_constant(elements));
        }
        Record* address = nullptr;
        Var* kept = make_allocated_vector(logical, count, &address);
        // Its storage lasts to the outermost END WHERE.
        auto* r = s.pending_releases;
        if (!r || r->object != kept->companion) lowering_error(fe3_error::kOperandForm);
        s.pending_releases = static_cast<ReleaseRecord*>(r->link);
        r->link = w->releases;
        w->releases = r;
        *v = ArrayTemporary{};
        v->variable = kept;
        v->address = new_address_temporary();
        v->strides = w->shape ? build_stride_multipliers(kept, w->shape) : nullptr;
        v->shape = w->shape;
        // A context record reused by a later construct names new storage.
        auto same = std::find_if(w->views.begin(), w->views.end(), [v](const MaskView& m) { return m.view == v; });
        if (same != w->views.end()) same->address = address;
        else w->views.push_back(MaskView{v, address});
    }
    w->nest = new LoopNest(open_loop_nest(c));
    ++s.loop_depth;
    // The part's mask is lowered as outside FORALL, inside the loops.
    s.forall_nest_current = nullptr;
}

void close_forall_mask_nest() {
    LoweringState& s = lowering_state();
    auto* c = static_cast<ForallContext*>(s.forall_nest_head);
    CrossingWhere* w = c ? c->crossing : nullptr;
    if (!w || !w->nest) lowering_error(fe3_error::kNoStatement);
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(*w->nest, nullptr, nullptr);
    delete w->nest;
    w->nest = nullptr;
    s.forall_nest_current = c;
}

void forall_where_ends() {
    LoweringState& s = lowering_state();
    auto* c = static_cast<ForallContext*>(s.forall_nest_head);
    if (c && c->crossing) {
        if (s.where_current) return;
        // The kept masks go with the END WHERE's temporaries.
        for (ReleaseRecord* r = c->crossing->releases; r;) {
            auto* next = static_cast<ReleaseRecord*>(r->link);
            r->link = s.pending_releases;
            s.pending_releases = r;
            r = next;
        }
        delete c->crossing;
        c->crossing = nullptr;
        return;
    }
    if (!c || s.forall_nest_current || !c->where_nest || s.where_current) return;
    close_loop_nest(*c->where_nest, nullptr, nullptr);
    delete c->where_nest;
    c->where_nest = nullptr;
    s.forall_nest_current = c;
}

void add_to(Var* counter, Record* step) {
    IlTemplate t{};
    t.opcode = opc::kAdd;
    t.type = static_cast<std::uint8_t>(counter->type);
    t.operand[0] = counter;
    t.operand[1] = counter;
    t.operand[2] = step;
    emit_il(t);
}

Record* clamped_trip_count(int type, Record* lower, Record* upper, Record* stride) {
    // An INTEGER(4) count is taken in INTEGER(8), where upper - lower + stride
    // does not wrap, and cut to the INTEGER(4) range.
    const int wide = type == il::type::kI4 ? il::type::kI8 : type;
    auto widened = [wide](Record* r) { return convert_operand(r, wide, 0, 0, nullptr, nullptr, nullptr); };
    auto bounded = [wide](int opcode, Record* value, std::int64_t limit) {
        Var* result = new_scalar_temporary(wide);
        IlTemplate m{};
        m.opcode = static_cast<decltype(m.opcode)>(opcode);
        m.type = static_cast<std::uint8_t>(wide);
        m.operand[0] = result;
        m.operand[1] = value;
        m.operand[2] = integer_constant(wide, limit);
        emit_il(m);
        return result;
    };
    Record* difference = emit_operation(opc::kSub, wide, widened(upper), widened(lower));
    Record* sum = emit_operation(opc::kAdd, wide, difference, widened(stride));
    Record* quotient = emit_operation(ctl_opc::kDiv, wide, sum, widened(stride));
    Var* count = bounded(opc::kMax, quotient, 0);
    return wide == type ? count : narrowed_count(count, type);
}

Var* narrowed_count(Record* wide, int type) {
    Var* held = new_scalar_temporary(il::type::kI8);
    IlTemplate m{};
    m.opcode = opc::kMin;
    m.type = static_cast<std::uint8_t>(il::type::kI8);
    m.operand[0] = held;
    m.operand[1] = wide;
    m.operand[2] = integer_constant(il::type::kI8, INT32_MAX);
    emit_il(m);
    Var* count = new_scalar_temporary(type);
    convert_operand(held, type, 0, 0, nullptr, count, nullptr);
    return count;
}

CountedLoop open_counted_loop(Var* variable, Record* start, Record* trip) {
    LoweringState& s = lowering_state();
    CountedLoop loop;
    emit_move_into(variable, start);
    loop.count = new_scalar_temporary(trip->type);
    emit_move_into(loop.count, trip);
    loop.exit = new_label();
    if (!(is_cnt(trip) && value_of(trip) > 0))
        emit_branch(ctl_opc::kBle, loop.exit, loop.count, integer_constant(loop.count->type, 0));
    loop.body = new_label();
    start_labelled_block(loop.body, s.statement_line_record);
    return loop;
}

void close_counted_loop(const CountedLoop& loop, Var* variable, Record* step) {
    add_to(variable, step);
    IlTemplate t{};
    t.opcode = ctl_opc::kBct;
    t.type = static_cast<std::uint8_t>(loop.count->type);
    t.operand[0] = loop.count;
    t.operand[1] = loop.body;
    emit_il(t);
    start_labelled_block(loop.exit, lowering_state().statement_line_record);
}

int forall_references_independent(const Record* target, const Record* expression) {
    if (target && target->kind == kDsbKind) return independent_of(reinterpret_cast<const Dsb*>(target), expression) ? 1 : 0;
    const Var* v = target_variable(target);
    return v && !mentions(expression, v) ? 1 : 0;
}

void fe3_lower_forall_statement() {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    auto* item = reinterpret_cast<scan::StatementItem*>(s.current_statement);
    if (item->code == kForall) {
        lower_forall(static_cast<const sema::AnalysedForall*>(item));
        return;
    }
    ForallContext* c = current_context();
    if (item->code != kEndForall || !c) lowering_error(fe3_error::kNoStatement);
    s.forall_nest_head = c->parent;
    s.forall_nest_current = c->parent;
}

namespace {

// The statement lowered once inside one nest of the FORALL's loops.
void lower_in_one_nest(ForallContext* c, const AnalysedAssignment& a, void (*lower)()) {
    LoweringState& s = lowering_state();
    s.forall_nest_current = nullptr;
    in_index_nest(c, nullptr, nullptr, [&] {
        forget_held_values(as_record(a.expression));
        forget_held_values(as_record(a.variable));
        lower();
    });
    s.forall_nest_current = c;
}

}  // namespace

void lower_forall_pointer_assignment(void (*handler)()) {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    const auto& a = *reinterpret_cast<const AnalysedAssignment*>(s.current_statement);
    // The targets are found for every index value before any pointer is
    // associated: one nest holds when no target reads the pointers.
    const Var* pointer = target_variable(as_record(a.variable));
    if (!pointer) lowering_error(fe3_error::kNotBuilt);
    if (!mentions(as_record(a.expression), pointer)) {
        lower_in_one_nest(c, a, handler);
        return;
    }
    // Otherwise every index value's association goes into a temporary of
    // descriptors first, then into the pointers.
    const Record* variable = as_record(a.variable);
    if (!variable || variable->kind != kDseKind) lowering_error(fe3_error::kNotBuilt);
    const Dse* last = reinterpret_cast<const Dse*>(variable);
    while (last->next) last = last->next;
    Var* component = last->component;
    if (!component || !(component->flags2 & scan::kVar2Pointer)) lowering_error(fe3_error::kNotBuilt);
    const decl::ArraySpec* spec = specification_of(component);
    const std::uint32_t words = rzv::storage::descriptor_words(spec ? spec->rank : 0);
    Record* bytes = address_constant(static_cast<std::int64_t>(words) * s.address_size);
    Record* count = nest_count(c);
    Record* per = address_constant(words);
    count = is_cnt(count) ? address_constant(value_of(count) * words) : emit_operation(opc::kMult, s.address_type, count, per);
    Record* address = nullptr;
    make_allocated_vector(get_type_record(s.address_type, nullptr, 4), count, &address);
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    s.forall_nest_current = nullptr;
    in_index_nest(c, offset, bytes, [&] {
        forget_held_values(as_record(a.expression));
        associate_descriptor(component, descriptor_view(element_base(address, offset)), as_record(a.expression));
    });
    emit_move_into(offset, address_constant(0));
    in_index_nest(c, offset, bytes, [&] {
        forget_held_values(as_record(a.variable));
        const StorageObject target = storage_object(as_record(a.variable));
        if (!target.descriptor) lowering_error(fe3_error::kNotBuilt);
        Var* kept = descriptor_view(element_base(address, offset));
        for (std::uint32_t w = 0; w < words; ++w)
            emit_il_store(0, descriptor_word(target.descriptor, static_cast<int>(w)), load_descriptor_word(kept, w), nullptr);
    });
    s.forall_nest_current = c;
}

namespace {


}  // namespace

// A vector of one element per index value, and its offset set to 0.
struct KeptVector {
    Record* address = nullptr;
    Var* temporary = nullptr;
    Record* size = nullptr;
    Var* offset = nullptr;
};

KeptVector make_kept_vector(ForallContext* c, const il::Ted* element_type) {
    KeptVector k;
    k.temporary = make_allocated_vector(element_type, nest_count(c), &k.address);
    k.size = element_length_operand(k.temporary);
    k.offset = new_address_temporary();
    emit_move_into(k.offset, address_constant(0));
    return k;
}

// An expression's value at the current index values.
Record* lower_right_side(const void* expression, const sema::Dco* descriptor) {
    forget_held_values(as_record(expression));
    LoweringRequest value{};
    value.source = as_record(expression);
    value.shape_source = descriptor;
    return lower_data_reference(value);
}

// An expression's value into a kept slot: a block copy of the slot's
// length (a CHARACTER value padded or cut to it), else converted.
void keep_value(const void* expression, const sema::Dco* descriptor, Record* slot, int type, Record* size) {
    Record* v = lower_right_side(expression, descriptor);
    if (is_block(type)) emit_il_cmove(0, with_block_length(slot, size), with_block_length(v, size), nullptr, nullptr);
    else convert_operand(v, type, 0, 0, nullptr, slot, nullptr);
}
void keep_right_side(const AnalysedAssignment& a, Record* slot, int type, Record* size) {
    keep_value(a.expression, a.expression_descriptor, slot, type, size);
}

// A scalar of the kept element's block type and constant size, or null.
Var* block_scalar_temporary(int type, const il::Ted* element_type) {
    if (!element_type) return nullptr;
    Var* t = nullptr;
    if (type == il::type::kChar) {
        if (!is_cnt(element_type->size) || value_of(element_type->size) < 1) return nullptr;
        front::make_temporary(&t, il::type::kChar, 0, 1, static_cast<Cnt*>(element_type->size), front::kVarRecordSize, 0);
        return t;
    }
    if (!scan::has_laid_out_size(*element_type)) return nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    t->descriptor = const_cast<il::Ted*>(element_type);
    if (element_type->alignment) t->alignment = static_cast<std::uint8_t>(element_type->alignment);
    return t;
}

// The current index value's kept value in a scalar the assignment reads:
// BLOCK (of a CHARACTER or derived type) or a new temporary of the type.
Var* load_kept_scalar(Var* block, const KeptVector& k, int type) {
    Var* kept = block ? block : new_scalar_temporary(type);
    Record* value = kept_element(k.temporary, k.address, k.offset, type);
    if (block) {
        il::Lgs* copy = nullptr;
        make_operand(&copy, il::kind::kAxd, kept);
        copy->type = static_cast<std::uint8_t>(type);
        emit_il_cmove(0, with_block_length(copy, k.size), with_block_length(value, k.size), nullptr, nullptr);
    } else if (il::is_complex_type(type)) {
        std::uint8_t is_array = 0;
        convert_operand(value, type, 0, 0, nullptr, lower_expression(as_record(kept), nullptr, &is_array, nullptr, 0),
                        nullptr);
    } else {
        emit_move_into(kept, emit_il_load(0, nullptr, value, nullptr));
    }
    return kept;
}

// A scalar right side of section targets (`m(k, 1:3) = m(k, 4)`) that
// reads what the statement assigns: each index value's value is kept
// first, then assigned to its section. CHARACTER and derived-type values
// are kept at the target's element type: one of constant size is
// assigned from a scalar temporary, a CHARACTER value of run-time length
// is copied from its kept slot into every element of the section. A
// value owning storage through allocatable components (owner given) is
// kept with copies of its own, which the assignment copies into each
// element; the kept ones are released after it. Subscripts and bounds of
// the target that read it are kept with the values. False when the form
// is not built.
bool lower_scalar_into_sections(ForallContext* c, AnalysedAssignment& a, const il::Ted* element_type, const Var* owner,
                                const std::vector<DependentSubscript>& dependent) {
    LoweringState& s = lowering_state();
    const int type = a.expression_descriptor ? a.expression_descriptor->type : 0;
    if (!type) return false;
    const int target_type = a.variable_descriptor ? a.variable_descriptor->type : 0;
    if (is_block(type) && target_type != type) return false;
    Var* block = is_block(type) ? block_scalar_temporary(type, element_type) : nullptr;
    // Kept slots copied straight into the sections: CHARACTER only.
    const bool copied = is_block(type) && !block;
    if (copied && type != il::type::kChar) return false;
    if (owner && !block) return false;
    const KeptVector k = make_kept_vector(c, is_block(type) ? element_type : get_type_record(type, nullptr, 4));
    Record* address = k.address;
    Var* temporary = k.temporary;
    Record* size = k.size;
    Var* offset = k.offset;
    const std::vector<KeptSubscript> kept_subscripts = kept_subscript_vectors(c, dependent);
    in_index_nest(c, offset, size, [&] {
        keep_subscripts(kept_subscripts);
        if (!owner) {
            keep_right_side(a, kept_element(temporary, address, offset, type), type, size);
            return;
        }
        // What lowering the right side allocates goes at each index value.
        ReleaseRecord* const actions = s.entity_actions;
        s.entity_actions = nullptr;
        keep_right_side(a, kept_element(temporary, address, offset, type), type, size);
        Record* at = operand_address(kept_element(temporary, address, offset, type));
        copy_allocatable_components(owner, at, at, address_constant(1));
        if (s.entity_actions) fe3_flush_entity_list(2);
        s.entity_actions = actions;
    });
    emit_move_into(offset, address_constant(0));
    rewind_subscripts(kept_subscripts);
    in_index_nest(c, offset, size, [&] {
        forget_held_values(as_record(a.variable));
        const std::vector<const void*> written = substitute_subscripts(kept_subscripts);
        if (copied) {
            front::Szd* constant = constant_shape(a.assignment_descriptor->shape);
            front::Szd* shape = constant ? constant : target_shape(a);
            Var* at = element_base(address, offset);
            load_packed_value(a.variable, a.assignment_descriptor, temporary, at, type, shape, constant != nullptr, size,
                              true);
            restore_subscripts(kept_subscripts, written);
            return;
        }
        Var* kept = load_kept_scalar(block, k, type);
        const void* expression = a.expression;
        a.expression = kept;
        fe3_lower_assignment();
        a.expression = expression;
        restore_subscripts(kept_subscripts, written);
        // The elements hold copies of their own: the kept value's go.
        if (owner)
            release_allocatable_components(owner, operand_address(kept_element(temporary, address, offset, type)),
                                           address_constant(1));
    });
    return true;
}

void lower_forall_assignment(AnalysedAssignment& a) {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    // The body is lowered as an ordinary assignment inside the loops.
    s.forall_nest_current = nullptr;
    const std::vector<DependentSubscript> dependent = dependent_subscripts(as_record(a.variable));
    if (dependent.empty() && forall_references_independent(as_record(a.variable), as_record(a.expression))) {
        lower_in_one_nest(c, a, fe3_lower_assignment);
        return;
    }
    const int type = a.variable_descriptor ? a.variable_descriptor->type : 0;
    const Var* stored = stored_part(as_record(a.variable));
    const il::Ted* element_type = type ? temporary_element_type(type, stored) : nullptr;
    if (!element_type) lowering_error(fe3_error::kNotBuilt);
    const bool owning = owning_type(type, stored);
    const bool sections = a.assignment_descriptor && a.assignment_descriptor->shape;
    const bool scalar_value = a.expression_descriptor && !a.expression_descriptor->shape;
    if (sections) {
        if (scalar_value && lower_scalar_into_sections(c, a, element_type, owning ? stored : nullptr, dependent)) {
            s.forall_nest_current = c;
            return;
        }
        // A scalar value owning storage is kept by the form above only.
        if (owning && scalar_value) lowering_error(fe3_error::kNotBuilt);
        lower_array_temporary_assignment(c, a, type, element_type, dependent);
        s.forall_nest_current = c;
        return;
    }
    // Under a kept WHERE mask the statement assigns arrays.
    if (c->crossing) lowering_error(fe3_error::kNotBuilt);
    // First nest: every right side into the temporary, in index order.
    const KeptVector kept_values = make_kept_vector(c, element_type);
    Record* address = kept_values.address;
    Var* temporary = kept_values.temporary;
    Record* size = kept_values.size;
    Var* offset = kept_values.offset;
    const std::vector<KeptSubscript> kept_subscripts = kept_subscript_vectors(c, dependent);
    in_index_nest(c, offset, size, [&] {
        if (owning) {
            // The kept value owns copies of its own of what the right side
            // holds; what lowering the right side allocates goes at each
            // index value.
            ReleaseRecord* const actions = s.entity_actions;
            s.entity_actions = nullptr;
            keep_right_side(a, kept_element(temporary, address, offset, type), type, size);
            Record* at = operand_address(kept_element(temporary, address, offset, type));
            copy_allocatable_components(stored, at, at, address_constant(1));
            if (s.entity_actions) fe3_flush_entity_list(2);
            s.entity_actions = actions;
        } else {
            keep_right_side(a, kept_element(temporary, address, offset, type), type, size);
        }
        keep_subscripts(kept_subscripts);
    });
    // Second nest: the values into the targets.
    emit_move_into(offset, address_constant(0));
    rewind_subscripts(kept_subscripts);
    in_index_nest(c, offset, size, [&] {
        forget_held_values(as_record(a.variable));
        // The kept subscripts stand in for their expressions while the target is lowered.
        const std::vector<const void*> written = substitute_subscripts(kept_subscripts);
        LoweringRequest store{};
        Record* target = nullptr;
        int target_type = 0;
        std::uint8_t array = 0;
        lower_reference_descriptor(&target, &target_type, &array, as_record(a.variable), &store, nullptr, 0);
        restore_subscripts(kept_subscripts, written);
        if (array) lowering_error(fe3_error::kNotBuilt);
        Record* kept = kept_element(temporary, address, offset, type);
        // The target's storage goes; it takes over the kept value's, which
        // nothing else holds.
        if (owning) release_allocatable_components(stored, operand_address(target), address_constant(1));
        if (is_block(type)) {
            emit_il_cmove(0, with_block_length(target, size), with_block_length(kept, size), nullptr, nullptr);
        } else {
            Record* element = kept->kind == fe3_kind::kComplexPair ? kept : emit_il_load(0, nullptr, kept, nullptr);
            convert_operand(element, target_type, 0, 0, nullptr, target, nullptr);
        }
    });
    s.forall_nest_current = c;
}

namespace {

// The element type a call's right side is kept in, or null where the form
// is not built: CHARACTER of a constant length, a derived type, numeric
// and LOGICAL types.
const il::Ted* kept_value_type(const void* value, const sema::Dco* d) {
    const int type = d ? d->type : 0;
    if (!type || type == il::type::kNchar) return nullptr;
    if (type == il::type::kChar) {
        const std::int64_t n = sema::character_constant_length(value);
        return n > 0 ? get_type_record(il::type::kChar, integer_constant(il::type::kI4, n), 1) : nullptr;
    }
    if (type != il::type::kStruct) return get_type_record(type, nullptr, 4);
    const auto* derived = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    if (!derived || !scan::has_laid_out_size(*derived)) return nullptr;
    return derived->type;
}

// A call's right side kept for every index value: a scalar, or an array
// value packed one index value's after the other's (its shape that of the
// call's variable, each index value's counted first when it is known only
// at run time); each call then reads the current index value's. Values
// owning storage through allocatable components are kept with copies of
// their own, released after the calls.
struct KeptArgument {
    int type = 0;
    const il::Ted* element_type = nullptr;
    bool array = false;
    front::Szd* shape = nullptr;  // an array value's, when constant
    Var* temporary = nullptr;
    Record* address = nullptr;
    Record* step = nullptr;  // bytes of one index value's value, when constant
    Record* length = nullptr;
    Var* offset = nullptr;
    Var* block = nullptr;  // the scalar a CHARACTER or derived-type value is read into
    ArrayTemporary view;  // the current index value's array value
    bool owning = false;
    Record* count = nullptr;  // the elements kept
    // A scalar CHARACTER value of a length known only at run time: kept in
    // slots of the longest index value's length, each index value's own
    // length in this vector (one address-sized word each, at `at`).
    Var* lengths = nullptr;
    Record* lengths_address = nullptr;
    Var* at = nullptr;
};

// A CHARACTER operand's length as an address-sized value.
Record* address_sized_length(Record* operand) {
    if (!operand || !il::is_lgs_kind(operand->kind) ||
        !(static_cast<il::Lgs*>(operand)->flags & operand_flag::kHasLength))
        lowering_error(fe3_error::kNotBuilt);
    Record* length = operand_length(operand);
    const int address_type = lowering_state().address_type;
    if (value_type_of(length) != address_type) length = convert_operand(length, address_type, 0, 0, nullptr, nullptr, nullptr);
    // Held in a temporary: a copy of run-time length may split the block.
    return length && length->kind == il::kind::kStd ? materialize_operand(&length, 0) : length;
}

// The kept length of the current index value.
Record* kept_length(const KeptArgument& k) {
    return temporary_element(k.lengths, k.lengths_address, k.at, lowering_state().address_type);
}

// The shape of a call's array argument for the current index values.
front::Szd* argument_shape(const scan::ActualArgument& a) {
    return designator_shape(a.value, static_cast<const sema::Dco*>(a.descriptor));
}

KeptArgument make_kept_argument(ForallContext* c, const scan::ActualArgument& variable, const scan::ActualArgument& a) {
    LoweringState& s = lowering_state();
    const auto* d = static_cast<const sema::Dco*>(a.descriptor);
    KeptArgument k;
    k.type = d ? d->type : 0;
    k.element_type = kept_value_type(a.value, d);
    if (!k.element_type && k.type == il::type::kChar && d && !d->shape) {
        // The longest length first: the value (a designator, FE2 takes no
        // other form) is read twice.
        Var* most = new_address_temporary();
        emit_move_into(most, address_constant(0));
        Var* const where_mask = s.where_mask;
        s.where_mask = nullptr;
        in_index_nest(c, nullptr, nullptr, [&] {
            IlTemplate t{};
            t.opcode = opc::kMax;
            t.type = static_cast<std::uint8_t>(s.address_type);
            t.operand[0] = most;
            t.operand[1] = most;
            t.operand[2] = address_sized_length(lower_right_side(a.value, d));
            emit_il(t);
        });
        s.where_mask = where_mask;
        k.element_type = get_type_record(il::type::kChar, most, 1);
        k.lengths = make_allocated_vector(get_type_record(s.address_type, nullptr, 4), nest_count(c), &k.lengths_address);
        k.at = new_address_temporary();
        emit_move_into(k.at, address_constant(0));
    }
    if (!k.element_type) lowering_error(fe3_error::kNotBuilt);
    k.array = d->shape != nullptr;
    Record* count = nullptr;
    std::int64_t per = 1;
    if (k.array) {
        k.shape = constant_shape(d->shape);
        if (k.shape) {
            per = value_of(k.shape->count);
        } else {
            Var* total = new_address_temporary();
            emit_move_into(total, address_constant(0));
            in_index_nest(c, nullptr, nullptr, [&] {
                add_to(total, element_count_operand(argument_shape(variable), 1, s.address_type));
            });
            count = total;
        }
    } else if (is_block(k.type) && !k.lengths) {
        k.block = block_scalar_temporary(k.type, k.element_type);
        if (!k.block) lowering_error(fe3_error::kNotBuilt);
    }
    if (!count) {
        Record* values = nest_count(c);
        count = per == 1 ? values
                : is_cnt(values) ? address_constant(value_of(values) * per)
                                 : emit_operation(opc::kMult, s.address_type, values, address_constant(per));
    }
    k.temporary = make_allocated_vector(k.element_type, count, &k.address);
    k.length = element_length_operand(k.temporary);
    k.count = count;
    if (k.type == il::type::kStruct && (static_cast<const scan::DerivedTypeDef*>(d->derived_type)->type_flags &
                                        scan::kTypeFlagAllocatableComponent)) {
        k.owning = true;
        give_structure_type(k.temporary, d->derived_type);
    }
    if (!k.array || k.shape)
        k.step = per == 1 ? k.length
                 : is_cnt(k.length) ? address_constant(per * value_of(k.length))
                                    : emit_operation(opc::kMult, s.address_type, k.length, address_constant(per));
    k.offset = new_address_temporary();
    emit_move_into(k.offset, address_constant(0));
    return k;
}

// A run-time shape's elements step the offset past them.
void step_past(const KeptArgument& k, const Record* shape) {
    if (k.step) return;
    LoweringState& s = lowering_state();
    Record* n = element_count_operand(reinterpret_cast<const front::Szd*>(shape), 1, s.address_type);
    add_to(k.offset, emit_operation(opc::kMult, s.address_type, n, k.length));
}

// The right side's value at the current index values into its kept place.
void keep_argument(const KeptArgument& k, const scan::ActualArgument& a) {
    LoweringState& s = lowering_state();
    const auto* d = static_cast<const sema::Dco*>(a.descriptor);
    // What lowering the value allocates goes at each index value.
    ReleaseRecord* const actions = s.entity_actions;
    if (k.owning) s.entity_actions = nullptr;
    Var* at = element_base(k.address, k.offset);
    Record* count = address_constant(1);
    if (k.lengths) {
        // The value padded into its slot, its own length beside it.
        Record* v = lower_right_side(a.value, d);
        Record* length = address_sized_length(v);
        emit_il_cmove(0, with_block_length(kept_element(k.temporary, k.address, k.offset, k.type), k.length), v, nullptr,
                      nullptr);
        emit_il_store(0, kept_length(k), length, nullptr);
        add_to(k.at, address_constant(lowering_state().address_size));
    } else if (!k.array) {
        keep_value(a.value, d, kept_element(k.temporary, k.address, k.offset, k.type), k.type, k.length);
    } else {
        forget_held_values(as_record(a.value));
        Record* shape = store_packed_value(a.value, d, k.temporary, at, k.type, is_block(k.type) ? k.length : nullptr);
        count = k.shape ? k.shape->count
                        : element_count_operand(reinterpret_cast<const front::Szd*>(shape), 1, s.address_type);
        step_past(k, shape);
    }
    if (!k.owning) return;
    copy_allocatable_components(k.temporary, at, at, count);
    if (s.entity_actions) fe3_flush_entity_list(2);
    s.entity_actions = actions;
}

// The current index values' kept value, in the scalar the call reads or,
// for an array, as the view the call reads (forall_kept_array).
Record* load_kept_argument(KeptArgument& k, const scan::ActualArgument& variable) {
    if (k.lengths) {
        // The slot at the index value's own length.
        Record* length = emit_il_load(0, nullptr, kept_length(k), nullptr);
        if (length && length->kind == il::kind::kStd) length = materialize_operand(&length, 0);
        auto* e = static_cast<il::Lgs*>(kept_element(k.temporary, k.address, k.offset, k.type));
        e->flags |= operand_flag::kHasLength;
        e->fourth.operand = length;
        add_to(k.at, address_constant(lowering_state().address_size));
        return e;
    }
    if (!k.array) {
        KeptVector v;
        v.address = k.address;
        v.temporary = k.temporary;
        v.size = k.length;
        v.offset = k.offset;
        return load_kept_scalar(k.block, v, k.type);
    }
    front::Szd* shape = k.shape ? k.shape : argument_shape(variable);
    k.view = ArrayTemporary{};
    k.view.variable = k.temporary;
    k.view.address = element_base(k.address, k.offset);
    k.view.shape = shape;
    k.view.strides = build_stride_multipliers(k.temporary, shape);
    return k.temporary;
}

const ArrayTemporary* kept_array = nullptr;

}  // namespace

const ArrayTemporary* forall_kept_array(const Record* value) {
    return kept_array && value == kept_array->variable ? kept_array : nullptr;
}

void lower_forall_call(void (*handler)()) {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    const auto* item = reinterpret_cast<const scan::CallItem*>(s.current_statement);
    scan::ActualArgument* first = item && item->arguments ? item->arguments->first : nullptr;
    scan::ActualArgument* second = first ? first->next : nullptr;
    if (!second || second->next) lowering_error(fe3_error::kNotBuilt);
    const Record* target = as_record(first->value);
    const std::vector<DependentSubscript> dependent = dependent_subscripts(target);
    const bool independent = forall_references_independent(target, as_record(second->value)) != 0;
    s.forall_nest_current = nullptr;
    if (dependent.empty() && independent) {
        in_index_nest(c, nullptr, nullptr, [&] {
            forget_held_values(target);
            forget_held_values(as_record(second->value));
            handler();
        });
        s.forall_nest_current = c;
        return;
    }
    // The right side when it may read what the calls define, and the
    // subscripts of the variable that read it, are kept for every index
    // value first; then each call takes its index value's. Under a WHERE
    // mask the values are kept for every element (the calls skip the
    // elements whose mask element is false).
    KeptArgument k = independent ? KeptArgument{} : make_kept_argument(c, *first, *second);
    const std::vector<KeptSubscript> kept_subscripts = kept_subscript_vectors(c, dependent);
    Var* const where_mask = s.where_mask;
    s.where_mask = nullptr;
    in_index_nest(c, k.step ? k.offset : nullptr, k.step, [&] {
        if (!independent) keep_argument(k, *second);
        keep_subscripts(kept_subscripts);
    });
    s.where_mask = where_mask;
    if (k.offset) emit_move_into(k.offset, address_constant(0));
    if (k.at) emit_move_into(k.at, address_constant(0));
    rewind_subscripts(kept_subscripts);
    in_index_nest(c, k.step ? k.offset : nullptr, k.step, [&] {
        forget_held_values(target);
        if (independent) forget_held_values(as_record(second->value));
        const std::vector<const void*> written = substitute_subscripts(kept_subscripts);
        const void* expression = second->value;
        if (!independent) second->value = load_kept_argument(k, *first);
        if (k.array) kept_array = &k.view;
        handler();
        kept_array = nullptr;
        if (k.array) step_past(k, reinterpret_cast<Record*>(k.view.shape));
        second->value = const_cast<void*>(expression);
        restore_subscripts(kept_subscripts, written);
    });
    if (k.owning) release_allocatable_components(k.temporary, k.address, k.count);
    s.forall_nest_current = c;
}

}  // namespace rzq::lower
