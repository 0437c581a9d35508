// WHERE, ELSEWHERE and END WHERE.
#include "lower/where_lowering.h"

#include <new>

#include "front/const/constant_nodes.h"
#include "front/sema/control_statements.h"
#include "lower/array_regions.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/forall_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"

namespace rzq::lower {
namespace {

constexpr int kAnd = 48, kExor = 50;
constexpr int kWhere = 23, kElseWhere = 24, kEndWhere = 25;

scan::WhereItem* current_where_item() {
    return reinterpret_cast<scan::WhereItem*>(lowering_state().current_statement);
}

WhereContext* new_context() {
    auto* c = new (statement_scratch_alloc(sizeof(WhereContext))) WhereContext();
    c->kind = kWhereContextKind;
    return c;
}

WhereContext* current_context() { return static_cast<WhereContext*>(lowering_state().where_current); }

// The context of a new construct: the next deeper record of the chain.
WhereContext* push_context() {
    LoweringState& s = lowering_state();
    WhereContext* parent = current_context();
    WhereContext* c = nullptr;
    if (parent) {
        if (!parent->child) parent->child = new_context();
        c = parent->child;
    } else {
        if (!s.where_head) s.where_head = new_context();
        c = static_cast<WhereContext*>(s.where_head);
    }
    c->parent = parent;
    c->mask = ArrayTemporary{};
    c->complement = ArrayTemporary{};
    c->published = nullptr;
    s.where_current = c;
    return c;
}

// The mask governing the assignments that follow (none: null).
void publish(const ArrayTemporary* mask) {
    LoweringState& s = lowering_state();
    if (WhereContext* c = current_context()) c->published = mask;
    s.where_mask = mask ? mask->variable : nullptr;
}

Record* element_of(const ArrayTemporary& t) { return array_temporary_operand(t); }
Record* strides_of(const ArrayTemporary& t) { return reinterpret_cast<Record*>(t.strides); }

Record* logical_one() {
    const std::uint32_t words[2] = {1, 0};
    return front::make_constant(il::type::kL4, 0, words);
}

Record* vector_operation(int opcode, Record* a, Record* b) { return emit_il_operation(opcode, 1, nullptr, a, b); }

// The mask expression of a part as a LOGICAL(4) vector value inside the
// region its evaluation opened; its shape in `shape`.
Record* lower_mask(const sema::AnalysedWhere* w, Record** shape) {
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kOperandForm;
    r.source = static_cast<Record*>(const_cast<void*>(w->mask_value));
    r.shape_source = w->mask_descriptor;
    Record* value = lower_data_reference(r);
    // A mask whose extents FE2 did not give is not taken yet.
    if (!r.shape) lowering_error(fe3_error::kNotBuilt);
    if (value && il::is_lgs_kind(value->kind)) {
        // An array in storage: loaded element by element in a region of its own.
        if (!current_region() || !current_region()->open) pop_array_region(1);
        open_array_region(r.shape);
        value = emit_il_load(1, nullptr, value, r.strides);
    }
    if (!value || value->kind != il::kind::kVtd) lowering_error(fe3_error::kOperandForm);
    if (value_type_of(value) != il::type::kL4) value = convert_operand(value, il::type::kL4, 0, 0, nullptr, nullptr, nullptr);
    *shape = r.shape;
    return value;
}

// Stores the vector value into the temporary (made first when it has no
// variable yet) over the region's shape.
void store_mask(ArrayTemporary& target, Record* value, Record* shape) {
    if (!target.variable) {
        auto* szd = reinterpret_cast<front::Szd*>(shape);
        target = make_array_temporary(nullptr, szd->rank, get_type_record(il::type::kL4, nullptr, 4), szd, nullptr, 0);
    }
    emit_il_store(1, element_of(target), value, strides_of(target));
}

void close_mask_region() {
    close_array_region(0);
    pop_array_region(2);
}

// The next part of the construct is a further ELSEWHERE: the statements
// after the part, nested constructs passed over (true when the statement
// list ends first).
bool elsewhere_follows(const scan::WhereItem* part) {
    int depth = 0;
    for (const scan::StatementItem* i = part->next; i; i = i->next) {
        if (i->code == kWhere) ++depth;
        else if (i->code == kEndWhere && depth-- == 0) return false;
        else if (i->code == kElseWhere && depth == 0) return true;
    }
    return true;
}

// The temporary's elements ANDed with the control's (all cleared without one),
// unmasked over the temporary's shape.
void and_into(ArrayTemporary& t, const ArrayTemporary* control) {
    if (!current_region() || !current_region()->open) pop_array_region(1);
    open_array_region(reinterpret_cast<Record*>(t.shape));
    const std::uint32_t zero[2] = {0, 0};
    Record* outer = control ? emit_il_load(1, nullptr, element_of(*control), strides_of(*control))
                            : front::make_constant(il::type::kL4, 0, zero);
    Record* own = emit_il_load(1, nullptr, element_of(t), strides_of(t));
    emit_il_store(1, element_of(t), vector_operation(kAnd, outer, own), strides_of(t));
    close_mask_region();
}

// A part's mask into the context's temporaries, and its complement when a
// further ELSEWHERE follows; both within the control mask when there is
// one (the enclosing part's, or what the earlier parts left). Publishes
// the part's mask. The mask's operations run only for the elements the
// control mask takes: a masked ELSEWHERE's control is the complement it
// rewrites, whose other elements stay false, its earlier mask cleared
// first; a nested WHERE's (`fresh`) temporaries are ANDed with the
// control after.
void lower_part_mask(WhereContext* c, const sema::AnalysedWhere* w, const ArrayTemporary* control, bool fresh) {
    if (control && !fresh) {
        if (control != &c->complement) lowering_error(fe3_error::kNotBuilt);
        publish(nullptr);
        and_into(c->mask, nullptr);
    }
    publish(control);
    Record* shape = nullptr;
    Record* mask = lower_mask(w, &shape);
    Record* complement = elsewhere_follows(w) ? vector_operation(kExor, mask, logical_one()) : nullptr;
    store_mask(c->mask, mask, shape);
    if (complement) store_mask(c->complement, complement, shape);
    close_mask_region();
    if (control && fresh) {
        publish(nullptr);
        and_into(c->mask, control);
        if (c->complement.variable) and_into(c->complement, control);
    }
    publish(&c->mask);
}

void lower_where(const sema::AnalysedWhere* w) {
    WhereContext* parent = current_context();
    const ArrayTemporary* control = parent ? parent->published : nullptr;
    lower_part_mask(push_context(), w, control, true);
}

void lower_elsewhere(const scan::WhereItem* item) {
    WhereContext* c = current_context();
    if (!c || !c->complement.variable) lowering_error(fe3_error::kNoStatement);
    // Unmasked: the rest of the construct's elements.
    if (!item->mask) publish(&c->complement);
    // Masked: within the elements no earlier part took.
    else lower_part_mask(c, static_cast<const sema::AnalysedWhere*>(item), &c->complement, false);
}

// A WHERE or masked ELSEWHERE of a crossing construct inside FORALL: the
// part's masks for every index value, before any assignment of the part.
void lower_crossing_part(const scan::WhereItem* item) {
    const auto* w = static_cast<const sema::AnalysedWhere*>(item);
    WhereContext* c = current_context();
    const ArrayTemporary* control = nullptr;
    if (item->code == kWhere) {
        control = c ? c->published : nullptr;
        c = push_context();
    } else {
        if (!c || !c->complement.variable) lowering_error(fe3_error::kNoStatement);
        control = &c->complement;
    }
    open_forall_mask_nest(w->mask_descriptor, &c->mask, elsewhere_follows(w) ? &c->complement : nullptr);
    lower_part_mask(c, w, control, item->code == kWhere);
    close_forall_mask_nest();
}

void lower_end_where() {
    LoweringState& s = lowering_state();
    WhereContext* c = current_context();
    if (!c) lowering_error(fe3_error::kNoStatement);
    publish(nullptr);
    s.where_current = c->parent;
    // The enclosing part's mask governs again.
    if (c->parent) publish(c->parent->published);
}

}  // namespace

void fe3_lower_where_statement() {
    if (lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    scan::WhereItem* item = current_where_item();
    switch (item->code) {
        case kWhere:
            if (!item->mask) lowering_error(fe3_error::kNoStatement);
            if (lowering_state().forall_nest_current && !forall_where_begins()) lowering_error(fe3_error::kNoStatement);
            if (forall_where_crossing()) lower_crossing_part(item);
            else lower_where(static_cast<const sema::AnalysedWhere*>(item));
            return;
        case kElseWhere:
            if (item->mask && forall_where_crossing()) lower_crossing_part(item);
            else lower_elsewhere(item);
            return;
        case kEndWhere:
            lower_end_where();
            forall_where_ends();
            return;
        default:
            lowering_error(fe3_error::kNoStatement);
    }
}

Record* load_published_mask() {
    LoweringState& s = lowering_state();
    WhereContext* c = current_context();
    if (!s.where_mask || !c || !c->published) return nullptr;
    return emit_il_load(1, nullptr, element_of(*c->published), strides_of(*c->published));
}

const ArrayTemporary* published_mask() {
    WhereContext* c = current_context();
    return lowering_state().where_mask && c ? c->published : nullptr;
}

const Record* published_mask_shape() {
    LoweringState& s = lowering_state();
    WhereContext* c = current_context();
    if (!s.where_mask || !c || !c->published) return nullptr;
    return reinterpret_cast<const Record*>(c->published->shape);
}

}  // namespace rzq::lower
