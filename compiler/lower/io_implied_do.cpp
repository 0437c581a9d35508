#include "lower/call_checks.h"
#include "lower/io_implied_do.h"

#include <unordered_set>

#include "front/const/temporaries.h"
#include "front/sema/loop_records.h"
#include "il/records.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/io_sections.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

constexpr int kIndex = il::type::kI4;

bool is_constant(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

// The temporaries made for the statement's values.
std::unordered_set<const Record*> g_kept;

Var* new_temporary(int type) {
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    g_kept.insert(t);
    return t;
}

// A value kept for the statement: a constant, or a temporary holding it.
Record* settle(Record* v) {
    if (is_constant(v) || g_kept.count(v)) return v;
    const int type = value_type_of(v);
    Var* t = new_temporary(type);
    convert_operand(v, type, 0, 0, nullptr, t, nullptr);  // loaded when an operand record reaches v
    return t;
}

Record* to_type(Record* v, int type) {
    if (value_type_of(v) == type) return v;
    return settle(convert_operand(v, type, 0, 0, nullptr, nullptr, nullptr));
}

// left op right in the index type, folded for constants.
Record* arith(int opcode, Record* left, Record* right) {
    if (is_constant(left) && is_constant(right)) {
        const std::int64_t a = value_of(left), b = value_of(right);
        switch (opcode) {
            case opc::kAdd: return integer_constant(kIndex, a + b);
            case opc::kSub: return integer_constant(kIndex, a - b);
            case opc::kMult: return integer_constant(kIndex, a * b);
            default:
                if (b != 0) return integer_constant(kIndex, a / b);
        }
    }
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.operand[1] = left;
    t.operand[2] = right;
    return settle(emit_il_binary(t));
}

// max(v, floor) for a settled v: by a branch round the store of the floor
// (MAX against zero expands wrongly in the instruction expansion).
Record* at_least(Record* v, std::int64_t floor) {
    if (is_constant(v)) return integer_constant(kIndex, value_of(v) > floor ? value_of(v) : floor);
    LoweringState& s = lowering_state();
    Oud* done = nullptr;
    front::make_label(&done, 0);
    emit_branch(ctl_opc::kBge, done, v, integer_constant(kIndex, floor));
    Oud* low = nullptr;
    front::make_label(&low, 0);
    start_labelled_block(low, s.statement_line_record);
    emit_il_move(0, v, integer_constant(kIndex, floor));
    start_labelled_block(done, s.statement_line_record);
    return v;
}

// A level parameter lowered and brought to the DO variable's type.
Record* parameter(const void* node, int type) {
    auto* r = static_cast<Record*>(const_cast<void*>(node));
    std::uint8_t is_array = 0;
    Record* v = is_constant(r) ? r : lower_expression(r, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kOperandForm);
    return settle(convert_operand(v, type, 0, 0, nullptr, nullptr, nullptr));
}

IoAdvance advance_of(Record* r, IoNames& names) {
    if (is_constant(r)) return IoAdvance{value_of(r), ""};
    return IoAdvance{0, names.add(r)};
}

Var* level_variable(const sema::DdoLevel& l) {
    Var* v = l.variable;
    if (!v || v->kind != il::kind::kVar) lowering_error(fe3_error::kNotBuilt);
    return v;
}

}  // namespace

Record* io_kept_value(Record* v) { return settle(v); }

namespace {

// Stores into each level's DO variable, outermost first; an inner level's
// only when the levels around it run.
template <typename Store>
void store_levels(const std::vector<IoLevelValues>& levels, Store store) {
    LoweringState& s = lowering_state();
    Oud* skip = nullptr;
    for (std::size_t i = levels.size(); i-- > 0;) {
        if (i + 1 < levels.size()) {
            Record* outer = levels[i + 1].trip;
            if (is_constant(outer)) {
                if (value_of(outer) < 1) break;
            } else {
                if (!skip) front::make_label(&skip, 0);
                emit_branch(ctl_opc::kBle, skip, outer, integer_constant(kIndex, 0));
                Oud* next = nullptr;
                front::make_label(&next, 0);
                start_labelled_block(next, s.statement_line_record);
            }
        }
        store(levels[i]);
    }
    if (skip) start_labelled_block(skip, s.statement_line_record);
}

}  // namespace

IoImpliedDo build_run_time_implied_do(IoNames& names, const sema::Ddo& nest, const IoItemPlace& place,
                                      std::uint8_t ref_class) {
    LoweringState& s = lowering_state();
    if (s.addr64 || nest.rank < 1 || nest.count < 1 || !nest.levels || !nest.items || !nest.terms)
        lowering_error(fe3_error::kNotBuilt);
    const int c = nest.rank;
    g_kept.clear();
    IoImpliedDo out;
    // The levels' values, then the DO variables' initial values.
    std::vector<IoAdvance> counts;
    std::vector<Record*> trips, steps;
    for (int l = 0; l < c; ++l) {
        const sema::DdoLevel& level = nest.levels[l];
        Var* v = level_variable(level);
        const int vt = v->type;
        if (vt != il::type::kI2 && vt != il::type::kI4) lowering_error(fe3_error::kNotBuilt);
        IoLevelValues values;
        values.variable = v;
        values.start = parameter(level.start, vt);
        Record* end = parameter(level.end, vt);
        values.step = level.step ? parameter(level.step, vt) : integer_constant(vt, 1);
        if (level.step && values.step->kind == il::kind::kVar)
            emit_increment_check(static_cast<Var*>(values.step), named_step(level.step));
        Record* start4 = to_type(values.start, kIndex);
        Record* step4 = to_type(values.step, kIndex);
        Record* trip = nullptr;
        if (is_constant(static_cast<const Record*>(level.trip_count))) {
            trip = to_type(static_cast<Record*>(const_cast<void*>(level.trip_count)), kIndex);
        } else {
            // max((end - start + step) / step, 0), at least 1 under one-trip DO rules.
            trip = arith(opc::kAdd, arith(opc::kSub, to_type(end, kIndex), start4), step4);
            if (!is_constant(step4) || value_of(step4) != 1) trip = arith(ctl_opc::kDiv, trip, step4);
            trip = at_least(trip, s.language_level == '6' ? 1 : 0);
        }
        values.trip = trip;
        trips.push_back(trip);
        steps.push_back(step4);
        counts.push_back(advance_of(trip, names));
        out.levels.push_back(values);
    }
    // The items' first elements are addressed at the initial values; a
    // level that does not run leaves the addresses unused.
    store_levels(out.levels, [](const IoLevelValues& l) { set_do_variable(l.variable, l.start); });

    std::vector<IoGroup> groups;
    for (int k = 0; k < nest.count; ++k) {
        auto* node = static_cast<Record*>(const_cast<void*>(nest.items[k]));
        const auto* ref = reinterpret_cast<const sema::Dsb*>(node);
        const Var* array = ref->entity;
        const decl::ArraySpec* spec = array ? specification_of(array) : nullptr;
        const int type = ref->descriptor ? ref->descriptor->type : (array ? array->type : 0);
        if (!spec || !spec->extents || type < il::type::kI1 || type > il::type::kL4) lowering_error(fe3_error::kNotBuilt);
        std::uint8_t is_array = 0;
        Record* address = lower_expression(node, nullptr, &is_array, nullptr, 0);
        if (!address || is_array || address->kind < il::kind::kBxd || address->kind > il::kind::kExd)
            lowering_error(io_error::kItemReference);
        // The byte stride of each dimension.
        const std::int64_t size = il::type_property_table[type].size;
        std::vector<std::int64_t> strides;
        std::int64_t stride = size;
        for (std::uint32_t d = 0; d < spec->rank; ++d) {
            strides.push_back(stride);
            const auto* e = static_cast<const Record*>(spec->extents->extents[d]);
            if (!is_constant(e)) lowering_error(fe3_error::kNotBuilt);
            stride *= value_of(e);
        }
        // r_l: the bytes the address moves when level l steps once.
        std::vector<Record*> moves;
        const sema::Dsu* terms = nest.terms[k];
        for (int l = 0; l < c; ++l) {
            std::int64_t bytes = 0;
            for (int d = 0; terms && d < terms->count; ++d)
                for (auto* t = static_cast<const sema::Dss*>(terms->slots[d]); t; t = t->next)
                    if (t->variable == nest.levels[l].variable)
                        bytes += value_of(static_cast<const Record*>(t->expression)) * strides[static_cast<std::size_t>(d)];
            moves.push_back(arith(opc::kMult, integer_constant(kIndex, bytes), steps[static_cast<std::size_t>(l)]));
        }
        IoGroup g;
        g.element.type = static_cast<std::uint8_t>(type);
        g.element.size = size;
        // Its index is kept: an array expression after the nest becomes a
        // loop before the call.
        g.address = names.add(io_fixed_reference(address));
        Record* word = nullptr;
        for (int l = 0; l < c; ++l) {
            // Word l: word l-1 + (r_l - r_(l-1) * trip count of level l-1).
            word = l == 0 ? moves[0]
                          : settle(emit_il_mult_folded(word, moves[static_cast<std::size_t>(l - 1)],
                                                       moves[static_cast<std::size_t>(l)],
                                                       trips[static_cast<std::size_t>(l - 1)]));
            g.advances.push_back(advance_of(word, names));
        }
        groups.push_back(g);
    }
    out.list = build_array_item(place, counts, groups, ref_class, false);
    return out;
}

void emit_implied_do_final_values(const std::vector<IoLevelValues>& levels) {
    store_levels(levels, [](const IoLevelValues& l) {
        Record* value = arith(opc::kAdd, arith(opc::kMult, l.trip, to_type(l.step, kIndex)), to_type(l.start, kIndex));
        set_do_variable(l.variable, to_type(value, l.variable->type));
    });
}

}  // namespace rzq::lower
