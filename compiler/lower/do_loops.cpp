// DO loops: the counted DO runs on an iteration count computed once at its
// entry and counted down by BCT at its end; DO WHILE tests at its head and
// branches back from its end; a DO without control branches back only.
// The loop's labels start their blocks where the front end placed them:
// the body after the DO statement, the continue label at the END DO (or
// the terminal statement's loop end), the exit label after it.
#include <algorithm>
#include <bit>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/scan/statement_items.h"
#include "front/sema/loop_records.h"
#include "il/memory_pool.h"
#include "il/variables.h"
#include "lower/loop_parameters.h"
#include "lower/call_checks.h"
#include "lower/call_services.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

scan::StatementItem* current_item() {
    return reinterpret_cast<scan::StatementItem*>(lowering_state().current_statement);
}

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }

std::int64_t value_of(const Record* c) { return front::integer_value(static_cast<const Cnt*>(c)); }


// destination := left op right, folded when both are integer constants;
// a new value when no destination is given.
Record* binary(int opcode, Record* destination, Record* left, Record* right, std::uint32_t flags = 0) {
    int type = value_type_of(left);
    const bool folds = opcode == opc::kAdd || opcode == opc::kSub || opcode == opc::kMult ||
                       (opcode == ctl_opc::kDiv && is_constant(right) && value_of(right));
    if (folds && is_constant(left) && is_constant(right) && il::is_integer_type(type)) {
        std::int64_t a = value_of(left), b = value_of(right);
        std::int64_t r = opcode == opc::kAdd ? a + b : opcode == opc::kSub ? a - b : opcode == opc::kMult ? a * b : a / b;
        Record* c = integer_constant(type, r);
        if (!destination) return c;
        emit_move_into(destination, c);
        return destination;
    }
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.flags = flags;
    t.operand[0] = destination;
    t.operand[1] = left;
    t.operand[2] = right;
    return emit_il_binary(t);
}

// value converted into target, of target's type.
void convert_into(Var* target, Record* value, std::uint32_t flags = 0) {
    IlTemplate t{};
    t.opcode = opc::kConv;
    t.flags = flags;
    t.operand[0] = target;
    t.operand[1] = value;
    t.operand[2] = get_type_record(target->type, nullptr, 0);
    emit_il(t);
}

// A REAL value rounded to its kind, as a store into a variable rounds it:
// a REAL loop's count is computed in the kind of its DO variable.
Record* rounded_to_kind(Record* value) {
    const int type = value_type_of(value);
    if (type != il::type::kR4 && type != il::type::kR8) return value;
    Var* kept = new_scalar_temporary(type);
    convert_into(kept, value, il::gen_flag::kRoundToKind);
    return kept;
}

// value shifted right by k bits (opcode kShftra or kShftrl).
Record* shifted(int opcode, Record* value, int k) {
    const int type = value_type_of(value);
    const int count_type = lowering_state().addr64 && type == il::type::kI8 ? il::type::kI8 : il::type::kI4;
    return binary(opcode, nullptr, value, integer_constant(count_type, k));
}

// floor(value / 2**k).
Record* floor_halved(Record* value, int k) { return shifted(opc::kShftra, value, k); }

Record* to_i4(Record* value) { return convert_operand(value, il::type::kI4, 0, 0, nullptr, nullptr, nullptr); }

std::uint64_t magnitude_of(std::int64_t step) {
    return step > 0 ? static_cast<std::uint64_t>(step) : 0 - static_cast<std::uint64_t>(step);
}

bool power_of_two(std::uint64_t v) { return (v & (v - 1)) == 0; }

// The trip count floor(span / |step|) + 1 of a constant step other than 1
// or -1 over INTEGER(4) start and end converted to INTEGER(8), where span
// is end - start (start - end for a negative step): exact for every start
// and end when |step| is a power of two or 3 * |step| - 1 fits INTEGER(4),
// 0 or less for a loop of no trips. Only the span and its halving
// are INTEGER(8); the rest is INTEGER(4) shifts or divisions by the constant.
Record* constant_step_count(Record* start8, Record* end8, std::int64_t step) {
    const std::uint64_t magnitude = magnitude_of(step);
    Record* high = step > 0 ? end8 : start8;
    Record* low = step > 0 ? start8 : end8;
    Record* one = integer_constant(il::type::kI4, 1);
    if (power_of_two(magnitude)) {
        const int k = std::countr_zero(magnitude);
        return binary(opc::kAdd, nullptr, to_i4(floor_halved(binary(opc::kSub, nullptr, high, low), k)), one);
    }
    // q = floor(span / 2) / |step| (a truncation: span / 2 is below 0 only
    // for a loop of no trips), and span - 2 * |step| * q lies in 0 to
    // 2 * |step| - 1, so the count is 2 * q + (that + |step|) / |step|;
    // that difference is taken in INTEGER(4), whose wrap keeps it exact.
    Var* span = new_scalar_temporary(il::type::kI8);
    binary(opc::kSub, span, high, low);
    Var* q = new_scalar_temporary(il::type::kI4);
    Record* s = integer_constant(il::type::kI4, static_cast<std::int64_t>(magnitude));
    binary(ctl_opc::kDiv, q, to_i4(floor_halved(span, 1)), s);
    Record* rest = binary(opc::kSub, nullptr, to_i4(span),
                          binary(opc::kMult, nullptr, q, integer_constant(il::type::kI4, static_cast<std::int64_t>(2 * magnitude))));
    Record* carry = binary(ctl_opc::kDiv, nullptr, binary(opc::kAdd, nullptr, rest, s), s);
    return binary(opc::kAdd, nullptr, carry, binary(opc::kMult, nullptr, q, integer_constant(il::type::kI4, 2)));
}

// An INTEGER(4) or INTEGER(8) constant of the low bits of v.
Record* wrapped_constant(int type, std::uint64_t v) {
    return integer_constant(type, type == il::type::kI4 ? static_cast<std::int32_t>(static_cast<std::uint32_t>(v))
                                                        : static_cast<std::int64_t>(v));
}

// span / s + 1 for span and s taken as unsigned, s not a power of two
// (twice: 2 * s, wrapped): q = (span / 2) / s, and the rest span - 2 * s * q
// lies in 0 to 2 * s - 1, so the count is 2 * q + 1 + rest / s; when
// 2 * s - 1 may pass the kind's range (fits_twice false), the rest less s
// lies within it, and its sign tells whether rest / s is 0 or 1.
Record* unsigned_quotient_count(Var* span, Record* s, Record* twice, bool fits_twice) {
    const int type = value_type_of(span);
    Var* q = new_scalar_temporary(type);
    binary(ctl_opc::kDiv, q, shifted(opc::kShftrl, span, 1), s);
    Record* rest = binary(opc::kSub, nullptr, span, binary(opc::kMult, nullptr, q, twice));
    Record* doubled = binary(opc::kMult, nullptr, q, integer_constant(type, 2));
    if (fits_twice)
        return binary(opc::kAdd, nullptr, binary(opc::kAdd, nullptr, doubled, integer_constant(type, 1)),
                      binary(ctl_opc::kDiv, nullptr, rest, s));
    Record* below = floor_halved(binary(opc::kSub, nullptr, rest, s), type == il::type::kI8 ? 63 : 31);
    return binary(opc::kAdd, nullptr, binary(opc::kAdd, nullptr, doubled, integer_constant(type, 2)), below);
}

// The trip count span / |step| + 1 of a loop that runs, span = high - low
// taken in the kind of high and low, whose wrap keeps it exact as an
// unsigned value; the count wraps past the kind's range alike, as BCT
// counts (0 for 2**32 or 2**64 trips).
Record* unsigned_step_count(Record* high, Record* low, std::uint64_t magnitude) {
    const int type = value_type_of(high);
    Var* span = new_scalar_temporary(type);
    binary(opc::kSub, span, high, low);
    if (power_of_two(magnitude)) {
        const int k = std::countr_zero(magnitude);
        return binary(opc::kAdd, nullptr, k ? shifted(opc::kShftrl, span, k) : span, integer_constant(type, 1));
    }
    const std::uint64_t top = type == il::type::kI8 ? INT64_MAX : INT32_MAX;
    return unsigned_quotient_count(span, wrapped_constant(type, magnitude), wrapped_constant(type, 2 * magnitude),
                                   magnitude <= top / 2);
}

// The unsigned trip count of an INTEGER(8) loop of a run-time step when it
// runs; m is 0 for a positive step, -1 for a negative one (the loop runs
// when start xor m <= end xor m): the span (end - start) xor m - m divided
// by the step's magnitude (step xor m) - m.
Record* run_time_step_count(Record* start, Record* end, Record* step, Var* m) {
    const int type = il::type::kI8;
    emit_move_into(m, floor_halved(step, 63));
    Var* span = new_scalar_temporary(type);
    binary(opc::kSub, span, binary(opc::kExor, nullptr, binary(opc::kSub, nullptr, end, start), m), m);
    Var* magnitude = new_scalar_temporary(type);
    binary(opc::kSub, magnitude, binary(opc::kExor, nullptr, step, m), m);
    return unsigned_quotient_count(span, magnitude, binary(opc::kAdd, nullptr, magnitude, magnitude), false);
}

// Whether a constant step's loop over these bounds tests its bounds for no
// trips rather than its count (one bound or none a constant): when the
// INTEGER(4) count may pass the range, or its rest for a step other than a
// power of two; when the INTEGER(8) span may.
bool tests_bounds(Record* start, Record* end, std::int64_t step, int type) {
    if (type != il::type::kI4 && type != il::type::kI8) return false;
    const __int128 top = type == il::type::kI4 ? INT32_MAX : INT64_MAX;
    const __int128 magnitude = step > 0 ? static_cast<__int128>(step) : -static_cast<__int128>(step);
    Record* low = step > 0 ? start : end;
    Record* high = step > 0 ? end : start;
    const __int128 from = is_constant(low) ? value_of(low) : -top - 1;
    const __int128 to = is_constant(high) ? value_of(high) : top;
    if (to >= from && (type == il::type::kI8 ? to - from : (to - from) / magnitude + 1) > top) return true;
    return type == il::type::kI4 && !power_of_two(static_cast<std::uint64_t>(magnitude)) && 3 * magnitude - 1 > top;
}

}  // namespace

void emit_move_into(Record* target, Record* source) {
    if (il::is_lgs_kind(target->kind) || (source && il::is_lgs_kind(source->kind))) {
        emit_il_move(0, target, source);  // a load or a store
        return;
    }
    IlTemplate t{};
    t.opcode = opc::kMove;
    t.type = static_cast<std::uint8_t>(target->type);
    t.operand[0] = target;
    t.operand[1] = source;
    emit_il(t);
}

Record* settle_loop_parameter(const void* expression, int type, bool release) {
    auto* node = static_cast<Record*>(const_cast<void*>(expression));
    if (is_constant(node)) {
        Record* c = convert_operand(node, type, 0, 0, nullptr, nullptr, nullptr);
        if (is_constant(c)) return c;
    }
    std::uint8_t is_array = 0;
    Record* v = lower_expression(node, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kOperandForm);
    // Converted, or loaded when an operand record reaches it, into the temporary.
    Var* t = new_scalar_temporary(type);
    convert_operand(v, type, 0, 0, nullptr, t, nullptr);
    if (release) release_statement_temporaries();
    return t;
}

namespace {

// What the loop end needs of each counted loop, kept from its DO statement.
struct OpenDoLoop {
    const scan::DoControl* control;
    Var* variable;
    Record* step;
    Var* count;
    OpenDoLoop* next;
    // The values the DO variable takes, when known at compile time.
    bool range_known;
    std::int64_t low, high;
};
OpenDoLoop* g_open_loops = nullptr;

// The optimizer's marks of a counted loop's blocks: the block before the
// loop, the loop's head (the target of its BCT) and its end.
constexpr std::uint32_t kDoInitialBlock = 0x01, kDoTopBlock = 0x04, kDoLastBlock = 0x08;

il::Iod* unit_root_descriptor() {
    Pud* unit = lowering_unit();
    if (!unit->root_iod) {
        auto* root = il::new_perm_record<il::Iod>(il::kind::kIod);
        root->operands[il::iod_slot::kInitialBlock] = unit->first_block;
        unit->root_iod = root;
    }
    return static_cast<il::Iod*>(unit->root_iod);
}

// The loops whose descriptors are open, innermost first; a loop's
// descriptor is a child of the enclosing one's (or of the unit's root),
// after its earlier children: the loops open in block order.
struct OpenDescriptor {
    const void* control;
    il::Iod* descriptor;
    OpenDescriptor* next;
};
OpenDescriptor* g_open_descriptors = nullptr;

// The descriptor of a loop from the block before it to its head, which
// the optimizer's regions take it from. An implied DO is a loop of the
// lowering's kind (no loop messages).
il::Iod* open_descriptor(const void* control, Oud* preheader, Oud* head, Var* v, std::uint32_t kind) {
    il::Iod* parent = g_open_descriptors ? g_open_descriptors->descriptor : unit_root_descriptor();
    auto* d = il::new_perm_record<il::Iod>(il::kind::kIod);
    d->operands[il::iod_slot::kInitialBlock] = preheader;
    d->operands[il::iod_slot::kTopBlock] = head;
    d->operands[il::iod_slot::kVariable] = v;
    d->not_root = 1;
    d->lowering_words[il::iod_slot::kLoopKind] = kind;
    d->lowering_words[il::iod_slot::kDepth] = parent->lowering_words[il::iod_slot::kDepth] + 1;
    d->parent = parent;
    Record** tail = reinterpret_cast<Record**>(&parent->first_child);
    while (*tail) tail = &(*tail)->link;
    *tail = d;
    preheader->flags |= kDoInitialBlock;
    head->flags |= kDoTopBlock;
    head->region = d;
    auto* open = static_cast<OpenDescriptor*>(il::alloc_perm(sizeof(OpenDescriptor)));
    *open = OpenDescriptor{control, d, g_open_descriptors};
    g_open_descriptors = open;
    return d;
}

// At the loop's end block: the blocks from the head to it that no inner
// loop took belong to the loop. A loop without an open descriptor has none.
void close_descriptor(const void* control, Oud* end, Var* counter) {
    OpenDescriptor* open = g_open_descriptors;
    while (open && open->control != control) open = open->next;
    if (!open) return;
    g_open_descriptors = open->next;
    il::Iod* d = open->descriptor;
    d->operands[il::iod_slot::kLastBlock] = end;
    d->operands[il::iod_slot::kCounter] = counter;
    end->flags |= kDoLastBlock;
    std::vector<Oud*> blocks;
    for (Oud* b = static_cast<Oud*>(d->operands[il::iod_slot::kTopBlock]); b; b = static_cast<Oud*>(b->link)) {
        blocks.push_back(b);
        if (b != end) continue;
        for (Oud* x : blocks)
            if (!x->region) x->region = d;
        return;
    }
    lowering_error(fe3_error::kLoopPlacement);
}

// The conditions of the open DO UNTIL loops, tested at their ends.
struct UntilLoop {
    const scan::WhileControl* control;
    const void* condition;
    UntilLoop* next;
};
UntilLoop* g_until_loops = nullptr;

void lower_loop_condition(const void* condition, Oud* true_target, Oud* false_target) {
    LoweringState& s = lowering_state();
    s.condition_junction = 0;
    s.branch_on_true = 0;
    s.true_target = true_target;
    s.false_target = false_target;
    lower_branch_condition(static_cast<Record*>(const_cast<void*>(condition)));
    s.true_target = nullptr;
    s.false_target = nullptr;
}

Var* do_variable(const scan::DoControl& c) {
    Var* v = c.variable;
    if (!v) return nullptr;
    if (v->kind != il::kind::kVar) lowering_error(fe3_error::kNotBuilt);
    return v;
}

// The DO variable as an operand: v itself, or a new operand record when it
// is reached through an address (a dummy, a POINTER) or a holder.
Record* do_variable_operand(Var* v) {
    std::uint8_t is_array = 0;
    Record* r = lower_expression(v, nullptr, &is_array, nullptr, 0);
    if (!r || is_array) lowering_error(fe3_error::kOperandForm);
    return r;
}

}  // namespace

void set_do_variable(Var* v, Record* value) {
    Record* target = do_variable_operand(v);
    if (target == v) emit_move_into(v, value);
    else convert_operand(value, v->type, 0, 0, nullptr, target, nullptr);
}

void fe3_lower_do() {
    LoweringState& s = lowering_state();
    auto* item = reinterpret_cast<sema::AnalysedDo*>(current_item());
    const scan::DoControl* c = item->control;
    if (!c) lowering_error(fe3_error::kOperandForm);
    auto* loop = static_cast<OpenDoLoop*>(il::alloc_perm(sizeof(OpenDoLoop)));
    *loop = OpenDoLoop{};
    loop->control = c;
    loop->next = g_open_loops;
    g_open_loops = loop;
    if (item->marks & sema::kDoNoControl) {
        // The loop end branches back to the body: a loop of the DO WHILE's kind.
        if (c->body) {
            il::Iod* d = open_descriptor(c, s.current_block, c->body, nullptr, il::iod_kind::kDoWhile);
            d->operands[il::iod_slot::kStatement] = reinterpret_cast<Record*>(item->statement);
        }
        return;
    }
    Var* v = do_variable(*c);
    if (c->body)
        open_descriptor(c, s.current_block, c->body, v,
                        (item->marks & sema::kDoImplied) ? il::iod_kind::kArrayStatement : il::iod_kind::kCountedDo);
    const int vtype = v->type;
    const bool level6 = s.language_level == '6';
    Record* start = nullptr;
    Record* count = nullptr;
    auto init = [&] { set_do_variable(v, start); };
    if (is_constant(static_cast<const Record*>(item->trip_count))) {
        auto* n = static_cast<Cnt*>(const_cast<void*>(item->trip_count));
        start = convert_operand(static_cast<Record*>(const_cast<void*>(item->start)), vtype, 0, 0, nullptr, nullptr,
                                nullptr);
        init();
        loop->count = new_scalar_temporary(n->type);
        const bool none = value_of(n) < 1;
        Record* first = none ? integer_constant(n->type, level6 ? 1 : 0) : static_cast<Record*>(n);
        emit_move_into(loop->count, first);
        loop->step = item->step ? convert_operand(static_cast<Record*>(const_cast<void*>(item->step)), vtype, 0, 0,
                                                  nullptr, nullptr, nullptr)
                                : integer_constant(vtype, 1);
        if (il::is_integer_type(vtype) && is_constant(start) && is_constant(loop->step)) {
            const std::int64_t first = value_of(start);
            // The last value lies between start and end; only the product may pass the 64-bit range.
            using U = std::uint64_t;
            const std::int64_t last =
                none ? first
                     : static_cast<std::int64_t>(U(first) + U(value_of(n) - 1) * U(value_of(loop->step)));
            loop->range_known = true;
            loop->low = std::min(first, last);
            loop->high = std::max(first, last);
        }
        if (!level6 && none) {
            emit_branch(ctl_opc::kBle, c->exit_target, loop->count, integer_constant(n->type, 0));
            Oud* entry = nullptr;
            front::make_label(&entry, 0);
            start_labelled_block(entry, item->statement);
            init();
        }
        return;
    }
    if (!il::is_integer_type(vtype) && vtype != il::type::kR4 && vtype != il::type::kR8 && vtype != il::type::kR16)
        lowering_error(fe3_error::kNotBuilt);
    start = settle_loop_parameter(item->start, vtype);
    Record* end = settle_loop_parameter(item->end, vtype);
    Record* step = item->step ? settle_loop_parameter(item->step, vtype) : integer_constant(vtype, 1);
    loop->step = step;
    if (!is_constant(step)) {
        emit_increment_check(static_cast<Var*>(step), named_step(item->step));
    }
    init();
    const bool step_one = is_constant(step) && il::is_integer_type(vtype) && value_of(step) == 1;
    // A loop whose count may pass its counter's range tests its bounds for
    // no trips; its count is unsigned.
    const bool may_pass =
        is_constant(step) && il::is_integer_type(vtype) && tests_bounds(start, end, value_of(step), vtype);
    const bool bounds_test = !level6 && may_pass;
    // INTEGER(1) and INTEGER(2) parameters count in INTEGER(4): their
    // difference need not fit their own kind. INTEGER(4) ones count in
    // INTEGER(8) unless the step is 1 or -1, whose count passes the
    // INTEGER(4) range only when the loop has no trips or more trips than
    // the counter holds.
    const bool narrow = vtype == il::type::kI1 || vtype == il::type::kI2;
    const bool unit_step = is_constant(step) && (value_of(step) == 1 || value_of(step) == -1);
    const bool wide = vtype == il::type::kI4 && !unit_step;
    const int count_type = narrow ? il::type::kI4 : wide ? il::type::kI8 : vtype;
    auto widened = [&](Record* r) {
        return narrow || wide ? convert_operand(r, count_type, 0, 0, nullptr, nullptr, nullptr) : r;
    };
    Var* counter = (vtype == il::type::kI4 || vtype == il::type::kI8 || narrow) && !level6
                       ? new_scalar_temporary(narrow ? il::type::kI4 : vtype)
                       : nullptr;
    Var* wide_count = nullptr;
    Var* step_sign = nullptr;
    if (level6 && may_pass && vtype == il::type::kI4) {
        // One trip at least: the exact INTEGER(8) count, floored below.
        const std::int64_t k = value_of(step);
        const std::uint64_t magnitude = magnitude_of(k);
        auto eight = [](Record* r) { return convert_operand(r, il::type::kI8, 0, 0, nullptr, nullptr, nullptr); };
        Record* span = binary(opc::kSub, nullptr, eight(k > 0 ? end : start), eight(k > 0 ? start : end));
        Record* s8 = integer_constant(il::type::kI8, static_cast<std::int64_t>(magnitude));
        const int shift = std::countr_zero(magnitude);
        if (!power_of_two(magnitude))
            count = binary(ctl_opc::kDiv, nullptr, binary(opc::kAdd, nullptr, span, s8), s8);
        else
            count = binary(opc::kAdd, nullptr, shift ? floor_halved(span, shift) : span, integer_constant(il::type::kI8, 1));
    } else if (level6 && may_pass && vtype == il::type::kI8) {
        // One trip at least: the unsigned count up to the far bound, that
        // bound moved to the start when the loop would run no trips.
        const std::int64_t k = value_of(step);
        count = k > 0 ? unsigned_step_count(binary(opc::kMax, nullptr, end, start), start, magnitude_of(k))
                      : unsigned_step_count(start, binary(opc::kMin, nullptr, end, start), magnitude_of(k));
        Var* once = new_scalar_temporary(il::type::kI8);
        emit_move_into(once, count);
        loop->count = once;
        return;
    } else if (level6 && vtype == il::type::kI8 && !is_constant(step)) {
        // So with a run-time step: the far bound is the later in the step's
        // order (bounds xor its sign m) of the end and the start.
        Var* m = new_scalar_temporary(il::type::kI8);
        emit_move_into(m, floor_halved(step, 63));
        Record* later = binary(opc::kMax, nullptr, binary(opc::kExor, nullptr, end, m), binary(opc::kExor, nullptr, start, m));
        Var* once = new_scalar_temporary(il::type::kI8);
        emit_move_into(once, run_time_step_count(start, binary(opc::kExor, nullptr, later, m), step, m));
        loop->count = once;
        return;
    } else if (vtype == il::type::kI8 && !is_constant(step) && !level6) {
        step_sign = new_scalar_temporary(il::type::kI8);
        count = run_time_step_count(start, end, step, step_sign);
    } else if (bounds_test) {
        const std::int64_t k = value_of(step);
        const std::uint64_t magnitude = magnitude_of(k);
        if (wide && power_of_two(magnitude))
            count = constant_step_count(widened(start), widened(end), k);
        else
            count = unsigned_step_count(k > 0 ? end : start, k > 0 ? start : end, magnitude);
    } else if (il::is_integer_type(vtype) && is_constant(start) && step_one && value_of(start) == 1) {
        count = widened(end);
        if (counter) {
            emit_move_into(counter, count);
            count = counter;
        }
    } else if (wide && is_constant(step)) {
        count = constant_step_count(widened(start), widened(end), value_of(step));
    } else {
        // (end - start + step) / step
        Var* quotient = wide ? nullptr : counter;
        Record* difference = rounded_to_kind(binary(opc::kSub, nullptr, widened(end), widened(start)));
        Record* sum = binary(opc::kAdd, step_one ? quotient : nullptr, difference, widened(step));
        count = step_one ? sum : binary(ctl_opc::kDiv, quotient, rounded_to_kind(sum), widened(step),
                                        il::is_integer_type(vtype) ? 0 : 0x2);
        if (!il::is_integer_type(vtype)) count = rounded_to_kind(count);
        // A run-time step's INTEGER(8) count of an INTEGER(4) loop is tested
        // for no trips before it wraps into the counter.
        if (wide && !is_constant(step) && !level6) {
            wide_count = new_scalar_temporary(il::type::kI8);
            emit_move_into(wide_count, count);
            count = wide_count;
        }
    }
    if (level6) {
        // One trip at least; a REAL count is truncated into an INTEGER(4) one first.
        if (!il::is_integer_type(value_type_of(count))) {
            Var* truncated = new_scalar_temporary(il::type::kI4);
            convert_into(truncated, count);
            count = truncated;
        }
        Var* one_trip = new_scalar_temporary(value_type_of(count));
        binary(opc::kMax, one_trip, count, integer_constant(one_trip->type, 1));
        loop->count = one_trip;
        if (value_type_of(one_trip) == il::type::kI8 && vtype == il::type::kI4) {
            loop->count = new_scalar_temporary(il::type::kI4);
            convert_operand(one_trip, il::type::kI4, 0, 0, nullptr, loop->count, nullptr);
        }
        return;
    }
    if (counter && value_type_of(count) == il::type::kI8 && counter->type == il::type::kI4) {
        convert_operand(count, il::type::kI4, 0, 0, nullptr, counter, nullptr);
    } else if (!counter || !il::is_integer_type(value_type_of(count))) {
        // REAL counts are truncated into an INTEGER(4) count.
        counter = new_scalar_temporary(il::type::kI4);
        if (value_type_of(count) == il::type::kI4) {
            emit_move_into(counter, count);
        } else {
            convert_into(counter, count);
        }
    } else if (count != counter) {
        emit_move_into(counter, count);
    }
    loop->count = counter;
    if (bounds_test)
        emit_branch(value_of(step) > 0 ? ctl_opc::kBgt : ctl_opc::kBlt, c->exit_target, start, end);
    else if (step_sign)
        emit_branch(ctl_opc::kBgt, c->exit_target, binary(opc::kExor, nullptr, start, step_sign),
                    binary(opc::kExor, nullptr, end, step_sign));
    else if (wide_count)
        emit_branch(ctl_opc::kBle, c->exit_target, wide_count, integer_constant(il::type::kI8, 0));
    else
        emit_branch(ctl_opc::kBle, c->exit_target, counter, integer_constant(counter->type, 0));
    Oud* entry = nullptr;
    front::make_label(&entry, 0);
    start_labelled_block(entry, item->statement);
    init();
}

void fe3_lower_do_while() {
    auto* item = reinterpret_cast<sema::AnalysedWhile*>(current_item());
    const scan::WhileControl* c = item->control;
    if (!c || !item->analysed_condition) lowering_error(fe3_error::kOperandForm);
    if (item->code == 14) {
        // DO UNTIL tests at its end.
        auto* u = static_cast<UntilLoop*>(il::alloc_perm(sizeof(UntilLoop)));
        *u = UntilLoop{c, item->analysed_condition, g_until_loops};
        g_until_loops = u;
        return;
    }
    // The loop from its test block, which the loop end branches back to.
    LoweringState& s = lowering_state();
    Oud* head = c->loop_top;
    if (head && c->body && head == s.current_block && head->previous) {
        il::Iod* d = open_descriptor(c, head->previous, head, nullptr, il::iod_kind::kDoWhile);
        d->operands[il::iod_slot::kStatement] = reinterpret_cast<Record*>(item->statement);
    }
    lower_loop_condition(item->analysed_condition, c->body, c->exit_target);
}

void fe3_lower_loop_end() {
    const void* control = static_cast<scan::LoopItem*>(current_item())->control;
    const auto* r = static_cast<const Record*>(control);
    if (!r) return;  // a CONTINUE that ends no loop
    if (r->kind == scan::kWhileControlKind) {
        const auto* c = static_cast<const scan::WhileControl*>(control);
        for (UntilLoop** at = &g_until_loops; *at; at = &(*at)->next) {
            if ((*at)->control != c) continue;
            const void* condition = (*at)->condition;
            *at = (*at)->next;
            // Until the condition holds: back to the body while it fails.
            lower_loop_condition(condition, c->exit_target, c->body);
            return;
        }
        close_descriptor(c, lowering_state().current_block, nullptr);
        emit_goto(c->loop_top);
        return;
    }
    if (r->kind != scan::kDoControlKind) lowering_error(fe3_error::kOperandForm);
    OpenDoLoop* loop = g_open_loops;
    if (!loop || loop->control != control) lowering_error(fe3_error::kOperandForm);
    g_open_loops = loop->next;
    const auto* c = static_cast<const scan::DoControl*>(control);
    if (!loop->count) {
        close_descriptor(c, lowering_state().current_block, nullptr);
        emit_goto(c->body);
        return;
    }
    close_descriptor(c, lowering_state().current_block, loop->count);
    if (Var* v = loop->control->variable) {
        Record* operand = do_variable_operand(v);
        if (operand == v) {
            binary(opc::kAdd, v, v, loop->step);
        } else {
            Record* value = convert_operand(operand, v->type, 1, 0, nullptr, nullptr, nullptr);
            set_do_variable(v, binary(opc::kAdd, nullptr, value, loop->step));
        }
    }
    IlTemplate t{};
    t.opcode = ctl_opc::kBct;
    t.type = loop->count->type;
    t.operand[0] = loop->count;
    t.operand[1] = c->body;
    emit_il(t);
}

bool do_variable_range(const Var* v, std::int64_t* low, std::int64_t* high) {
    for (const OpenDoLoop* l = g_open_loops; l; l = l->next) {
        if (!l->control || l->control->variable != v) continue;
        if (!l->range_known) return false;
        *low = l->low;
        *high = l->high;
        return true;
    }
    return false;
}

std::vector<Var*> open_do_variables() {
    std::vector<Var*> out;
    for (const OpenDoLoop* l = g_open_loops; l; l = l->next) {
        Var* v = l->control ? l->control->variable : nullptr;
        if (v && v->kind == il::kind::kVar && !v->companion) out.push_back(v);
    }
    return out;
}

bool is_active_do_variable(const Var* v) {
    if (!v) return false;
    if (v->flags3 & scan::kVar3ActiveDo) return true;
    for (const OpenDoLoop* l = g_open_loops; l; l = l->next)
        if (l->control && l->control->variable == v) return true;
    return false;
}

void reset_open_loops() {
    g_open_loops = nullptr;
    g_until_loops = nullptr;
    g_open_descriptors = nullptr;
}

}  // namespace rzq::lower
