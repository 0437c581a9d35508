// FORALL and END FORALL, and the assignments of their bodies.
#include "lower/call_checks.h"
#include "lower/forall_lowering.h"

#include <new>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/sema/control_statements.h"
#include "lower/array_temporaries.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

constexpr int kForall = 38, kEndForall = 39;
constexpr std::uint32_t kTarget = 0x100;       // second flag word: TARGET
constexpr std::uint32_t kPointer = 0x1000000;  // second flag word: POINTER
constexpr std::uint8_t kIntrinsicClass = 1;     // procedure class of an intrinsic reference

// One index of the construct: its variable and the values computed at the
// FORALL statement (link: the next index).
struct ForallLevel : Record {
    Var* index;
    Record* lower;
    Record* stride;
    Record* trip;  // never below zero
};

struct ForallContext : Record {
    const sema::AnalysedForall* item;
    ForallLevel* levels;
    Record* count;  // the product of the trip counts (address size)
    // The mask's values for every index value, in index order, when the
    // mask reads a variable the body assigns (else null).
    Var* mask_values;
    Record* mask_address;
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
bool mentions(const Record* node, const Var* v) {
    if (!node) return false;
    switch (node->kind) {
        case il::kind::kCnt:
            return false;
        case il::kind::kVar:
            return node == v;
        case kDdyKind: {
            const auto* d = reinterpret_cast<const Ddy*>(node);
            return mentions(as_record(d->left), v) || mentions(as_record(d->right), v);
        }
        case kDsbKind: {
            const auto* d = reinterpret_cast<const Dsb*>(node);
            return d->entity == v || mentions(as_record(d->subscripts), v) ||
                   mentions(as_record(d->substring), v);
        }
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(node);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (mentions(as_record(l->slots[i]), v)) return true;
            return false;
        }
        case kDasKind: {
            const auto* t = reinterpret_cast<const Das*>(node);
            return mentions(as_record(t->lower), v) || mentions(as_record(t->upper), v) || mentions(as_record(t->stride), v);
        }
        case fe3_kind::kFunctionReference: {
            // An intrinsic reads its arguments only.
            const auto* f = reinterpret_cast<const scan::ProcedureReference*>(node);
            if (f->procedure_class != kIntrinsicClass) return true;
            for (const scan::ActualArgument* a = f->arguments ? f->arguments->first : nullptr; a; a = a->next)
                if (mentions(as_record(a->value), v)) return true;
            return false;
        }
        default:
            return true;
    }
}

bool same_subscript(const Record* a, const Record* b) {
    if (a == b) return a != nullptr;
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
    for (const ForallLevel* l = current_context() ? current_context()->levels : nullptr; l;
         l = static_cast<const ForallLevel*>(l->link)) {
        bool used = false;
        for (int i = 0; i < t->count && i < decl::kMaxRank; ++i) used = used || t->slots[i] == l->index;
        if (!used) return false;
    }
    return true;
}

bool may_alias(const Var* a, const Var* b) {
    return (a->flags2 & (kTarget | kPointer)) && (b->flags2 & (kTarget | kPointer));
}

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
                if (!maps_identically(target, d)) return false;
            } else if (!d->entity || may_alias(target->entity, d->entity)) {
                return false;
            }
            return independent_of(target, as_record(d->subscripts)) && independent_of(target, as_record(d->substring));
        }
        case kDsuKind: {
            const auto* l = reinterpret_cast<const Dsu*>(e);
            for (int i = 0; i < l->count && i < decl::kMaxRank; ++i)
                if (!independent_of(target, as_record(l->slots[i]))) return false;
            return true;
        }
        case kDasKind: {
            const auto* t = reinterpret_cast<const Das*>(e);
            return independent_of(target, as_record(t->lower)) && independent_of(target, as_record(t->upper)) &&
                   independent_of(target, as_record(t->stride));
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

// ---- loop nests -----------------------------------------------------------------

struct LoopNest {
    std::vector<CountedLoop> loops;
    Oud* next_iteration = nullptr;  // where a false mask element goes
    Var* mask_offset = nullptr;     // into the mask's values, when kept
};

constexpr std::int64_t kMaskElement = 4;  // LOGICAL(4)

// Opens a loop per index (the first outermost) at the insertion point;
// the body follows, skipped for the index values whose mask is false
// (unmasked: every index value).
LoopNest open_loop_nest(const ForallContext* c, bool unmasked = false) {
    LoweringState& s = lowering_state();
    LoopNest nest;
    if (c->mask_values && !unmasked) {
        nest.mask_offset = new_address_temporary();
        emit_move_into(nest.mask_offset, address_constant(0));
    }
    for (const ForallLevel* l = c->levels; l; l = static_cast<const ForallLevel*>(l->link))
        nest.loops.push_back(open_counted_loop(l->index, l->lower, l->trip));
    if (unmasked) return nest;
    if (c->mask_values) {
        nest.next_iteration = new_label();
        Record* kept = emit_il_load(0, nullptr, temporary_element(c->mask_values, c->mask_address, nest.mask_offset, il::type::kL4), nullptr);
        emit_branch(ctl_opc::kBeq, nest.next_iteration, kept, integer_constant(il::type::kL4, 0));
    } else if (const void* mask = c->item->mask_value) {
        nest.next_iteration = new_label();
        s.condition_junction = 0;
        s.branch_on_true = 0;
        s.true_target = nullptr;
        s.false_target = nest.next_iteration;
        lower_branch_condition(as_record(mask));
        s.true_target = nullptr;
        s.false_target = nullptr;
    }
    return nest;
}

// Ends the nest: counter += step on every iteration (when given), each
// index stepped and counted down, innermost first.
void close_loop_nest(const ForallContext* c, const LoopNest& nest, Var* counter, Record* step) {
    LoweringState& s = lowering_state();
    if (nest.next_iteration) start_labelled_block(nest.next_iteration, s.statement_line_record);
    if (counter) add_to(counter, step);
    if (nest.mask_offset) add_to(nest.mask_offset, address_constant(kMaskElement));
    std::vector<const ForallLevel*> levels;
    for (const ForallLevel* l = c->levels; l; l = static_cast<const ForallLevel*>(l->link)) levels.push_back(l);
    for (std::size_t k = levels.size(); k-- > 0;) close_counted_loop(nest.loops[k], levels[k]->index, levels[k]->stride);
}

// ---- the FORALL statement --------------------------------------------------------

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

// The forms not built yet: a nested FORALL, a body statement other than an
// assignment. True when the mask reads a variable the body assigns.
bool check_construct(const sema::AnalysedForall* item) {
    if (current_context()) lowering_error(fe3_error::kNotBuilt);
    bool mask_reads_target = false;
    for (const scan::StatementItem* i = item->next; i && i != item->end; i = i->next) {
        if (i->code == kEndForall) break;
        if (i->code != stmt::kAssignment) lowering_error(fe3_error::kNotBuilt);
        const Var* v = target_variable(as_record(reinterpret_cast<const AnalysedAssignment*>(i)->variable));
        if (!v) lowering_error(fe3_error::kNotBuilt);
        if (item->mask_value && mentions(as_record(item->mask_value), v)) mask_reads_target = true;
    }
    return mask_reads_target;
}

// The mask's value for every index value into a LOGICAL(4) vector, before
// any assignment of the body changes what it reads.
void keep_mask_values(ForallContext* c) {
    LoweringState& s = lowering_state();
    c->mask_values = make_allocated_vector(get_type_record(il::type::kL4, nullptr, 4), c->count, &c->mask_address);
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    LoopNest nest = open_loop_nest(c, true);
    ++s.loop_depth;
    LoweringRequest value{};
    value.source = as_record(c->item->mask_value);
    value.shape_source = c->item->mask_descriptor;
    Record* v = lower_data_reference(value);
    convert_operand(v, il::type::kL4, 0, 0, nullptr,
                    temporary_element(c->mask_values, c->mask_address, offset, il::type::kL4), nullptr);
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(c, nest, offset, address_constant(kMaskElement));
}

void lower_forall(const sema::AnalysedForall* item) {
    LoweringState& s = lowering_state();
    if (!item->triplets) lowering_error(fe3_error::kNoStatement);
    const bool mask_reads_target = check_construct(item);
    auto* c = new (statement_scratch_alloc(sizeof(ForallContext))) ForallContext();
    c->kind = kForallContextKind;
    c->item = item;
    ForallLevel** tail = &c->levels;
    Record* count = address_constant(1);
    for (const sema::ForallTriplet* t = item->triplets; t; t = t->next) {
        const int type = t->temporary->type;
        auto* l = new (statement_scratch_alloc(sizeof(ForallLevel))) ForallLevel();
        l->kind = kForallContextKind;
        l->index = t->temporary;
        l->lower = settle_loop_parameter(t->lower, type);
        Record* upper = settle_loop_parameter(t->upper, type);
        l->stride = t->stride ? settle_loop_parameter(t->stride, type) : integer_constant(type, 1);
        if (t->stride && l->stride->kind == il::kind::kVar)
            emit_increment_check(static_cast<Var*>(l->stride), named_step(t->stride));
        l->trip = trip_count(*t, l->lower, upper, l->stride);
        Record* trip = convert_operand(l->trip, s.address_type, 0, 0, nullptr, nullptr, nullptr);
        if (is_cnt(count) && is_cnt(trip)) count = address_constant(value_of(count) * value_of(trip));
        else count = emit_operation(opc::kMult, s.address_type, count, trip);
        *tail = l;
        tail = reinterpret_cast<ForallLevel**>(&l->link);
    }
    if (!is_cnt(count)) {
        Var* kept = new_scalar_temporary(s.address_type);
        emit_move_into(kept, count);
        count = kept;
    }
    c->count = count;
    if (mask_reads_target) keep_mask_values(c);
    s.forall_nest_head = c;
    s.forall_nest_current = c;
}

// The element type record of the temporary, or null where the form is not
// built: a derived type without allocatable components is copied as a
// block, and so is a CHARACTER type of constant length; COMPLEX and
// national elements are not built yet.
const il::Ted* temporary_element_type(int type, const Var* target) {
    if (type == il::type::kNchar || (type >= il::type::kC8 && type <= il::type::kC32)) return nullptr;
    if (type != il::type::kChar && type != il::type::kStruct) return get_type_record(type, nullptr, 4);
    const il::Ted* t = target ? target->descriptor : nullptr;
    if (!t) return nullptr;
    if (type == il::type::kChar) return is_cnt(t->size) && value_of(t->size) > 0 ? t : nullptr;
    const auto* a = scan::attributes_of(target);
    const auto* derived = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    if (!derived || (derived->type_flags & scan::kTypeFlagAllocatableComponent) || !t->size_bytes) return nullptr;
    return t;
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

}  // namespace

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
    auto widened = [type](Record* r) { return convert_operand(r, type, 0, 0, nullptr, nullptr, nullptr); };
    Record* difference = emit_operation(opc::kSub, type, widened(upper), widened(lower));
    Record* sum = emit_operation(opc::kAdd, type, difference, widened(stride));
    Record* quotient = emit_operation(ctl_opc::kDiv, type, sum, widened(stride));
    Var* count = new_scalar_temporary(type);
    IlTemplate m{};
    m.opcode = opc::kMax;
    m.type = static_cast<std::uint8_t>(type);
    m.operand[0] = count;
    m.operand[1] = quotient;
    m.operand[2] = integer_constant(type, 0);
    emit_il(m);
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
    if (item->code != kEndForall || !current_context()) lowering_error(fe3_error::kNoStatement);
    s.forall_nest_head = nullptr;
    s.forall_nest_current = nullptr;
}

void lower_forall_assignment(AnalysedAssignment& a) {
    LoweringState& s = lowering_state();
    ForallContext* c = current_context();
    // The body is lowered as an ordinary assignment inside the loops.
    s.forall_nest_current = nullptr;
    if (forall_references_independent(as_record(a.variable), as_record(a.expression))) {
        LoopNest nest = open_loop_nest(c);
        ++s.loop_depth;
        fe3_lower_assignment();
        fe3_free_pending_temporaries(1);
        --s.loop_depth;
        close_loop_nest(c, nest, nullptr, nullptr);
        s.forall_nest_current = c;
        return;
    }
    const int type = a.variable_descriptor ? a.variable_descriptor->type : 0;
    const il::Ted* element_type = type ? temporary_element_type(type, target_variable(as_record(a.variable))) : nullptr;
    if (!element_type || (a.assignment_descriptor && a.assignment_descriptor->shape))
        lowering_error(fe3_error::kNotBuilt);
    // First nest: every right side into the temporary, in index order.
    Record* address = nullptr;
    Var* temporary = make_allocated_vector(element_type, c->count, &address);
    Record* size = address_constant(element_size_of(temporary));
    Var* offset = new_address_temporary();
    emit_move_into(offset, address_constant(0));
    LoopNest first = open_loop_nest(c);
    ++s.loop_depth;
    LoweringRequest value{};
    value.source = as_record(a.expression);
    value.shape_source = a.expression_descriptor;
    Record* v = lower_data_reference(value);
    Record* slot = temporary_element(temporary, address, offset, type);
    if (is_block(type)) emit_il_cmove(0, with_block_length(slot, size), with_block_length(v, size), nullptr, nullptr);
    else convert_operand(v, type, 0, 0, nullptr, slot, nullptr);
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(c, first, offset, size);
    // Second nest: the values into the targets.
    emit_move_into(offset, address_constant(0));
    LoopNest second = open_loop_nest(c);
    ++s.loop_depth;
    LoweringRequest store{};
    Record* target = nullptr;
    int target_type = 0;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, &target_type, &array, as_record(a.variable), &store, nullptr, 0);
    if (array) lowering_error(fe3_error::kNotBuilt);
    Record* kept = temporary_element(temporary, address, offset, type);
    if (is_block(type)) {
        emit_il_cmove(0, with_block_length(target, size), with_block_length(kept, size), nullptr, nullptr);
    } else {
        Record* element = emit_il_load(0, nullptr, kept, nullptr);
        convert_operand(element, target_type, 0, 0, nullptr, target, nullptr);
    }
    fe3_free_pending_temporaries(1);
    --s.loop_depth;
    close_loop_nest(c, second, offset, size);
    s.forall_nest_current = c;
}

}  // namespace rzq::lower
