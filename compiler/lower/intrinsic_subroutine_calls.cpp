#include "lower/parameter_lists.h"
#include "lower/intrinsic_subroutine_calls.h"

#include <vector>

#include "driver/base/option_block.h"
#include "front/const/temporaries.h"
#include "il/variables.h"
#include "lower/allocation.h"
#include "lower/call_services.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/reference_checks.h"

namespace rzq::lower {
namespace {

namespace t = il::type;
namespace sc = subroutine_code;

constexpr std::uint8_t kSaveList = 1;    // "save": a static block of its own
constexpr std::uint8_t kAddress = il::esd_entry::kReference, kValue = il::esd_entry::kValue, kImmediate = il::esd_entry::kImmediate;
constexpr std::uint8_t kUpdated = il::esd_use::kBoth;

bool in(int v, int low, int high) { return v >= low && v <= high; }
std::uint8_t kind_of(const Record* r) { return r ? r->kind : 0; }

bool random_number_family(int code) { return code == sc::kRandomNumber || code == sc::kRandomReal4 || code == sc::kRandomReal8; }
bool random_seed_family(int code) { return code == sc::kRandomSeed || code == sc::kRandomSeed8; }

const char* subroutine_name(int code) {
    switch (code) {
        case sc::kDateAndTime: return "DATE_AND_TIME";
        case sc::kSystemClock: case sc::kSystemClock8: return "SYSTEM_CLOCK";
        case sc::kRandomNumber: case sc::kRandomReal4: case sc::kRandomReal8: return "RANDOM_NUMBER";
        case sc::kRandomSeed: case sc::kRandomSeed8: return "RANDOM_SEED";
        case sc::kCpuTime: return "CPU_TIME";
        case sc::kFree: case sc::kFree64: return "FREE";
        case 861: return "DVCHK";
        case 862: return "INVALOP";
        case sc::kNdpexc: return "NDPEXC";
        case 865: return "OVEFL";
        case 866: return "UNDFL";
        case 867: return "ERROR";
        case 868: return "FLUSH";
        case 869: return "GETCL";
        case 870: return "PRECFILL";
        case 871: return "PROMPT";
        case 872: return "SYSTEM";
        case 873: return "IOSTAT_MSG";
        case 874: return "EXIT";
        case 875: return "GETENV";
        case sc::kBreak: return "BREAK";
        case sc::kNbreak: return "NBREAK";
        default: return in(code, sc::kMvbits1, sc::kMvbits8) ? "MVBITS" : "";
    }
}

// An argument as the lists describe it.
struct Argument {
    Record* operand = nullptr;  // what its address is taken of
    int type = 0;
    int rank = 0;
    std::int64_t length = 0;    // CHARACTER length (0: known at run time), else the element size
    Record* length_operand = nullptr;  // CHARACTER: the length as an address-sized value
    std::vector<Record*> strides, extents;  // per dimension: the cells of the stride multiplier and extent
};

// A cell whose address a list holds: a constant (placed in memory), a
// variable or a computed value (stored by the back end).
Record* cell(Record* r) {
    if (kind_of(r) == il::kind::kCnt) {
        static_cast<Cnt*>(r)->flags |= il::cnt_flag::kMemory;
        return r;
    }
    if (kind_of(r) == il::kind::kVar || kind_of(r) == il::kind::kStd) return r;
    lowering_error(fe3_error::kNotBuilt);
}

// A section, or a POINTER or ALLOCATABLE array (any array when the calls
// walk its elements): its first element, the byte strides and extents of
// its lowering.
Argument lowered_array(Record* value, Argument a, const Dco* descriptor = nullptr) {
    // An array expression: its values in a temporary.
    if (SectionActual e; descriptor && lower_array_expression(value, descriptor, &e)) {
        if (e.rank != a.rank) lowering_error(fe3_error::kNotBuilt);
        for (int k = 0; k < a.rank; ++k) {
            a.strides.push_back(cell(value_in_storage(e.strides->multipliers[k])));
            a.extents.push_back(cell(value_in_storage(e.shape->extents[k])));
        }
        a.operand = e.first;
        return a;
    }
    if (is_vector_subscripted(value)) lowering_error(fe3_error::kNotBuilt);
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* first = lower_expression(value, &request, &is_array, nullptr, 0);
    if (first && first->kind == fe3_kind::kComplexPair) first = static_cast<ComplexPair*>(first)->real;
    const auto* shape = reinterpret_cast<const front::Szd*>(request.shape);
    const auto* strides = reinterpret_cast<const front::Sfd*>(request.strides);
    if (!first || !il::is_lgs_kind(first->kind) || !is_array || !shape || !strides || shape->rank != a.rank ||
        static_cast<int>(strides->rank) < a.rank)
        lowering_error(fe3_error::kNotBuilt);
    for (int k = 0; k < a.rank; ++k) {
        if (!strides->multipliers[k] || !shape->extents[k]) lowering_error(fe3_error::kNotBuilt);
        a.strides.push_back(cell(value_in_storage(strides->multipliers[k])));
        a.extents.push_back(cell(value_in_storage(shape->extents[k])));
    }
    a.operand = first;
    return a;
}

// A whole array: its first element, its element size and each dimension's
// cells (the extents FE2 folded, else those of the array's record).
Argument array_argument(Record* value, const Dco& d) {
    Var* v = whole_variable(value);
    const int type = d.type;
    if (type == t::kChar || type == t::kNchar || type == t::kStruct) lowering_error(fe3_error::kNotBuilt);
    Argument a;
    a.type = type;
    a.rank = static_cast<int>(d.shape->rank);
    a.length = il::type_property_table[type].size;
    if (a.rank < 1 || a.rank > front::kMaxRank) lowering_error(fe3_error::kNotBuilt);
    const bool section = is_section_actual(value) || is_whole_component_array(value);
    if (!v && !section) lowering_error(fe3_error::kNotBuilt);
    // A vector-subscripted section (of an argument the routine reads) goes
    // through a copy of its values.
    if (section || entity_descriptor(v)) return lowered_array(value, a, &d);
    const front::Ard* info = front::array_of(v);
    front::Szd shape{};
    shape.kind = il::kind::kSzd;
    shape.rank = static_cast<std::uint16_t>(a.rank);
    for (int k = 0; k < a.rank; ++k) {
        auto* e = static_cast<Record*>(const_cast<void*>(d.shape->extents[k]));
        if (!e && info && info->szd) e = info->szd->extents[k];
        if (!e) lowering_error(fe3_error::kNotBuilt);
        shape.extents[k] = e;
    }
    const front::Sfd* multipliers = info && info->sfd ? info->sfd : build_stride_multipliers(v, &shape);
    for (int k = 0; k < a.rank; ++k) {
        a.strides.push_back(cell(multipliers->multipliers[k]));
        a.extents.push_back(cell(shape.extents[k]));
    }
    a.operand = storage_operand(v);
    return a;
}

Record* converted(Record* operand, int target);

// An actual passed by address: a whole array, or a scalar in storage (a
// computed value through a temporary).
Argument lower_argument(const scan::ActualArgument& actual) {
    auto* value = static_cast<Record*>(actual.value);
    const auto* d = static_cast<const Dco*>(actual.descriptor);
    const int type = d ? d->type : value->type;
    if (d && d->shape) return array_argument(value, *d);
    if (type == t::kNchar || type == t::kStruct) lowering_error(fe3_error::kNotBuilt);
    Argument a;
    a.type = type;
    a.length = type == t::kChar ? character_length_of_actual(value) : il::type_property_table[type].size;
    if (kind_of(value) == il::kind::kCnt) static_cast<Cnt*>(value)->flags |= il::cnt_flag::kMemory;
    std::uint8_t is_array = 0;
    Record* v = lower_expression(value, nullptr, &is_array, nullptr, 0);
    if (!v || is_array || v->kind == fe3_kind::kComplexPair) lowering_error(fe3_error::kNotBuilt);
    if (type == t::kChar) {
        if (a.length > 0) {
            a.length_operand = address_constant(a.length);
        } else {
            // A length known at run time: the one the operand carries.
            const auto* l = il::is_lgs_kind(v->kind) ? static_cast<const il::Lgs*>(v) : nullptr;
            if (!l || !(l->flags & operand_flag::kHasLength) || !l->fourth.operand) lowering_error(fe3_error::kNotBuilt);
            a.length_operand = converted(l->fourth.operand, lowering_state().address_type);
        }
    }
    if (v->kind == il::kind::kStd) v = materialize_operand(&v, 0);
    a.operand = v;
    return a;
}

// A value of the target type in storage.
Record* converted(Record* operand, int target) {
    if (value_type_of(operand) == target) return operand;
    Record* c = convert_operand(operand, target, 1, 0, nullptr, nullptr, nullptr);
    if (c && c->kind == il::kind::kStd) c = materialize_operand(&c, 0);
    return c;
}

// Entries of a list under construction.
class Entries {
public:
    void immediate(int type, std::int64_t value) {
        il::EsdEntry e{};
        e.kind = kImmediate;
        e.bytes[0] = static_cast<std::uint8_t>(type);
        e.bytes[1] = 1;
        e.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(value)));
        entries.push_back(e);
    }
    void address(Record* operand) {
        il::EsdEntry e{};
        e.kind = kAddress;
        e.bytes[1] = kUpdated;
        e.operand = operand;
        entries.push_back(e);
    }
    void value(Record* operand) {
        il::EsdEntry e{};
        e.kind = kValue;
        e.bytes[0] = operand->type;
        e.bytes[1] = 1;
        e.operand = operand;
        entries.push_back(e);
    }
    il::Esd* make(std::uint8_t list_kind) const {
        il::Esd* list = make_esd(lowering_unit(), static_cast<int>(entries.size()), list_kind);
        for (std::size_t i = 0; i < entries.size(); ++i) list->entries()[i] = entries[i];
        return list;
    }
    std::vector<il::EsdEntry> entries;
};

bool integer8_default() {
    const Pud* unit = lowering_unit();
    const auto* o = unit && unit->option_block ? static_cast<const driver::OptionBlock*>(unit->option_block)
                                               : nullptr;
    return o && o->default_integer_mapping == 1;
}

// The sub-list that describes an argument of DATE_AND_TIME, RANDOM_NUMBER
// or RANDOM_SEED.
il::Esd* describe(int code, const Argument& a) {
    const LoweringState& s = lowering_state();
    Entries e;
    e.address(a.operand);
    e.immediate(t::kU1, a.type);
    e.immediate(t::kU1, a.rank);
    e.immediate(t::kU1, 0);
    e.immediate(t::kU1, random_number_family(code) ? (integer8_default() ? 4 : 3) : 0);
    if (s.addr64) e.immediate(t::kI4, 0);
    if (!(random_number_family(code) && a.rank == 0)) {
        if (code == sc::kDateAndTime) e.value(a.type == t::kChar ? a.length_operand : address_constant(a.length));
        else e.immediate(s.address_type, 0);
    }
    const int dimensions = random_number_family(code) ? a.rank : (a.rank ? 1 : 0);
    for (int k = 0; k < dimensions; ++k) {
        e.address(a.strides[k]);
        e.address(a.extents[k]);
    }
    if (static_cast<int>(e.entries.size()) != subroutine_sub_entries(code, a.rank, s.addr64))
        lowering_error(fe3_error::kEsdValue);
    return e.make(kSaveList);
}

void emit_call(int opcode, Record* routine, Record* arguments) {
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(opcode);
    call.operand[1] = routine;
    call.operand[2] = arguments;
    emit_il(call);
}

// A call of the self-describing families.
void lower_described_call(scan::ProcedureReference& r, int code) {
    const LoweringState& s = lowering_state();
    Entries main;
    const int n = subroutine_main_entries(code);
    for (int k = 0; k < n; ++k) main.immediate(s.address_type, 0);
    int position = 0;
    // The INTEGER(8) clock entry stores 8 bytes through each address: an
    // INTEGER(4) argument gets a wide temporary, stored back after the call
    // (an OPTIONAL dummy only when present).
    struct Narrowed {
        Record* target;
        Var* wide;
        Var* presence;
    };
    std::vector<Narrowed> narrowed;
    for (const scan::ActualArgument* actual = r.arguments ? r.arguments->first : nullptr; actual;
         actual = actual->next) {
        ++position;
        if (!actual->value) continue;
        if (position > n) lowering_error(fe3_error::kEsdValue);
        Argument a = lower_argument(*actual);
        if (code == sc::kSystemClock8 && a.type != t::kI8) {
            Var* presence = nullptr;
            if (has_optional_dummy_argument(actual, 0)) {
                presence = new_address_temporary();
                emit_il_move(0, presence, optional_value_address(static_cast<Var*>(actual->value)));
            }
            Var* wide = new_scalar_temporary(t::kI8);
            narrowed.push_back({a.operand, wide, presence});
            a.operand = wide;
        }
        il::EsdEntry& slot = main.entries[static_cast<std::size_t>(position - 1)];
        if (code == sc::kCpuTime) {
            Entries record;
            record.address(a.operand);
            record.immediate(t::kU1, a.type);
            record.immediate(t::kU1, 0);
            record.immediate(t::kI2, 0);
            main = record;
            break;
        }
        Entries one;
        const bool described = !(code == sc::kSystemClock || code == sc::kSystemClock8) &&
                               subroutine_sub_entries(code, a.rank, s.addr64) > 0;
        if (described) one.address(describe(code, a));
        else one.address(a.operand);
        slot = one.entries[0];
    }
    emit_call(opc::kCalli, static_cast<Record*>(r.callee), main.make(kSaveList));
    // The stores of the arguments always present first: an address pending
    // from before the call does not live across a branch.
    for (const Narrowed& e : narrowed)
        if (!e.presence) emit_il_move(0, e.target, converted(e.wide, t::kI4));
    for (const Narrowed& e : narrowed) {
        if (!e.presence) continue;
        Oud* absent = nullptr;
        front::make_label(&absent, 0);
        emit_branch(ctl_opc::kBeq, absent, e.presence, address_zero());
        fe3_start_block();
        emit_il_move(0, e.target, converted(e.wide, t::kI4));
        start_labelled_block(absent, s.statement_line_record);
    }
}

// An argument list of values by reference (or by value).
il::Aad* argument_list(const std::vector<Record*>& values, bool by_value = false) {
    il::Aad* list = il::new_aad(lowering_unit());
    il::Aae* tail = nullptr;
    for (std::size_t i = 0; i < values.size(); ++i) {
        il::Aae* e = make_argument_item(values[i], static_cast<std::uint16_t>(i + 1), by_value);
        if (tail) tail->link = e;
        else list->words[0] = e;
        tail = e;
        ++list->count;
    }
    return list;
}

// MVBITS(FROM, FROMPOS, LEN, TO, TOPOS); FROMPOS, LEN and TOPOS as
// INTEGER(4). The elemental form calls the entry once per element of TO,
// in array element order, in nested counted loops (none for an empty TO).
void lower_mvbits_call(scan::ProcedureReference& r) {
    LoweringState& s = lowering_state();
    std::vector<const scan::ActualArgument*> actuals;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        actuals.push_back(a);
    if (actuals.size() != 5) lowering_error(fe3_error::kEsdValue);
    std::vector<Argument> arrays(5);
    int rank = 0;
    for (std::size_t k = 0; k < 5; ++k) {
        const auto* d = static_cast<const Dco*>(actuals[k]->descriptor);
        if (!actuals[k]->value) lowering_error(fe3_error::kNotBuilt);
        if (!d || !d->shape) continue;
        Argument shape;
        shape.type = d->type;
        shape.rank = static_cast<int>(d->shape->rank);
        if (shape.rank < 1 || shape.rank > front::kMaxRank) lowering_error(fe3_error::kNotBuilt);
        arrays[k] = lowered_array(static_cast<Record*>(actuals[k]->value), shape, d);
        if (rank && arrays[k].rank != rank) lowering_error(fe3_error::kNotBuilt);
        rank = arrays[k].rank;
        auto* first = copy_operand(static_cast<const il::Lgs*>(arrays[k].operand));
        first->first = settled(first->first);
        first->second = settled(first->second);
        arrays[k].operand = first;
    }
    if (rank && !arrays[3].rank) lowering_error(fe3_error::kNotBuilt);  // an array TO
    const int at = s.address_type;
    std::vector<std::vector<Var*>> offsets(5);
    std::vector<Var*> counts(static_cast<std::size_t>(rank));
    std::vector<Oud*> bodies(static_cast<std::size_t>(rank));
    Oud* done = nullptr;
    if (rank) {
        front::make_label(&done, 0);
        for (int d = 0; d < rank; ++d) {
            Record* extent = arrays[3].extents[static_cast<std::size_t>(d)];
            if (extent->kind == il::kind::kCnt) {
                if (front::integer_value(static_cast<Cnt*>(extent)) >= 1) continue;
                emit_goto(done);
            } else {
                emit_branch(ctl_opc::kBle, done, extent, integer_constant(at, 0));
            }
            fe3_start_block();
        }
        for (std::size_t k = 0; k < 5; ++k)
            if (arrays[k].rank) offsets[k].resize(static_cast<std::size_t>(rank));
        for (int d = rank - 1; d >= 0; --d) {
            const auto j = static_cast<std::size_t>(d);
            for (std::size_t k = 0; k < 5; ++k) {
                if (!arrays[k].rank) continue;
                offsets[k][j] = new_address_temporary();
                emit_il_move(0, offsets[k][j],
                             d + 1 < rank ? static_cast<Record*>(offsets[k][j + 1]) : integer_constant(at, 0));
            }
            counts[j] = new_address_temporary();
            emit_il_move(0, counts[j], arrays[3].extents[j]);
            front::make_label(&bodies[j], 0);
            start_labelled_block(bodies[j], s.statement_line_record);
        }
    }
    std::vector<Record*> values(5);
    for (std::size_t k = 0; k < 5; ++k) {
        Record* v = nullptr;
        if (arrays[k].rank) {
            v = offset_operand(arrays[k].operand, offsets[k][0]);
            if (k == 1 || k == 2 || k == 4) v = emit_il_load(0, nullptr, v, nullptr);
        } else {
            v = lower_argument(*actuals[k]).operand;
        }
        values[k] = k == 1 || k == 2 || k == 4 ? converted(v, t::kI4) : v;
    }
    emit_call(opc::kCalli, static_cast<Record*>(r.callee), argument_list(values));
    for (int d = 0; d < rank; ++d) {
        const auto j = static_cast<std::size_t>(d);
        for (std::size_t k = 0; k < 5; ++k)
            if (arrays[k].rank)
                emit_il_move(0, offsets[k][j], emit_index_op(opc::kAdd, offsets[k][j], arrays[k].strides[j]));
        IlTemplate bct{};
        bct.opcode = ctl_opc::kBct;
        bct.type = static_cast<std::uint8_t>(at);
        bct.operand[0] = counts[j];
        bct.operand[1] = bodies[j];
        emit_il(bct);
        fe3_start_block();
    }
    if (done) start_labelled_block(done, s.statement_line_record);
}

int dummy_type(const scan::ActualArgument& a) {
    const auto* d = static_cast<const Dco*>(a.descriptor);
    return d ? d->type : static_cast<const Record*>(a.value)->type;
}

}  // namespace

int subroutine_main_entries(int code) {
    switch (code) {
        case sc::kDateAndTime: case sc::kCpuTime: return 4;
        case sc::kSystemClock: case sc::kSystemClock8: case sc::kRandomSeed: case sc::kRandomSeed8: return 3;
        case sc::kRandomNumber: case sc::kRandomReal4: case sc::kRandomReal8: return 1;
        default: return 0;
    }
}

int subroutine_sub_entries(int code, int rank, bool addr64) {
    const int i = addr64 ? 1 : 0;
    if (code == sc::kDateAndTime) return i + (rank ? 8 : 6);
    if (random_number_family(code)) return rank ? i + 2 * rank + 6 : i + 5;
    if (random_seed_family(code)) {
        if (rank) return i + 8;
        return addr64 || code == sc::kRandomSeed8 ? 6 : 0;
    }
    return 0;
}

void lower_service_subroutine_call(scan::ProcedureReference& r) {
    const int code = static_cast<il::Lbd*>(r.callee)->key;
    auto* routine = static_cast<Record*>(r.callee);
    if (code == sc::kNdpexc || code == sc::kNbreak) {
        emit_call(opc::kCalli, routine, nullptr);
        return;
    }
    std::vector<Record*> values;
    std::vector<Record*> lengths;
    int position = 0;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        ++position;
        if (!a->value) lowering_error(fe3_error::kNotBuilt);
        const Argument lowered = lower_argument(*a);
        Record* v = lowered.operand;
        const int type = dummy_type(*a);
        if (code == 873 && position == 1 && type != t::kI4) v = converted(v, t::kI4);
        if (code == sc::kBreak && position == 1 && type != t::kL4) v = converted(v, t::kL4);
        if (code == 872 && position > 1 && type != t::kL4) v = converted(v, t::kL4);
        values.push_back(v);
        const bool length_of = code == 873 ? position == 2 : code == 875 ? position <= 2 : position == 1;
        if (length_of && (code == 867 || in(code, 869, 873) || code == 875)) lengths.push_back(lowered.length_operand);
    }
    il::Aad* list = nullptr;
    if (values.empty() && code == sc::kBreak) {
        list = argument_list({intrinsic_integer_constant(t::kI4, 0)}, true);
    } else {
        list = argument_list(values);
    }
    if (!lengths.empty()) {
        Entries l;
        for (Record* n : lengths) {
            if (!n) lowering_error(fe3_error::kEsdValue);
            l.value(n);
        }
        list->words[2] = l.make(kLengthList);
    }
    emit_call(opc::kCalli, routine, list);
}

void lower_free_call(scan::ProcedureReference& r) {
    const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr;
    if (!a || !a->value || a->next) lowering_error(fe3_error::kEsdValue);
    emit_call(opc::kCalli, static_cast<Record*>(r.callee), argument_list({lower_argument(*a).operand}));
}

void lower_external_intrinsic_call(scan::ProcedureReference& r) {
    std::vector<Record*> values;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        if (!a->value) lowering_error(fe3_error::kNotBuilt);
        values.push_back(lower_argument(*a).operand);
    }
    emit_call(opc::kCallpe, static_cast<Record*>(r.callee), argument_list(values));
}

void lower_intrinsic_subroutine_call(scan::ProcedureReference& r) {
    LoweringState& s = lowering_state();
    if (kind_of(static_cast<const Record*>(r.callee)) != il::kind::kLbd) lowering_error(call_error::kProcedureKind);
    const int code = static_cast<std::int16_t>(static_cast<il::Lbd*>(r.callee)->key);
    if (code == sc::kLdtoken && s.managed_target) lowering_error(fe3_error::kNotBuilt);
    if (in(code, 861, 862) || in(code, 864, 875) || in(code, 879, 880)) {
        lower_service_subroutine_call(r);
    } else if (code == sc::kFree || code == sc::kFree64) {
        lower_free_call(r);
    } else if (in(code, 2520, 2523)) {
        lower_external_intrinsic_call(r);
    } else if (in(code, sc::kMvbits1, sc::kMvbits8)) {
        lower_mvbits_call(r);
    } else if (in(code, sc::kDateAndTime, sc::kRandomSeed) || in(code, sc::kCpuTime, sc::kRandomReal8) ||
               code == sc::kSystemClock8 || code == sc::kRandomSeed8) {
        lower_described_call(r, code);
    } else {
        return;
    }
    if (const char* name = subroutine_name(code); *name) check_runtime_entry(static_cast<Record*>(r.callee), name);
    // The end-of-statement actions follow the call.
    release_statement_temporaries();
}

}  // namespace rzq::lower
