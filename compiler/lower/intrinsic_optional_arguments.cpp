// Intrinsics given an OPTIONAL dummy that may be absent at run time: CMPLX
// and DCMPLX (Y), ISHFTC (SIZE), MAX and MIN from the third argument on,
// and the BACK of INDEX, SCAN and VERIFY (lowered with the character
// calls). Such an argument is passed as its address, which is 0 when it is
// absent, with that address as its presence word and its type code; the
// run-time "o" entries read it only when it is present. Of array
// arguments the reference is evaluated elementwise in the statement's
// region, the OPTIONAL scalar read by its entry for each element. An
// OPTIONAL array goes through the element loops of the elemental character
// calls: each element's address is passed with the array's presence word,
// so no element of an absent array is read.
#include <vector>

#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/const/symbols.h"
#include "front/sema/intrinsic_references.h"
#include "lower/allocation.h"
#include "lower/calls.h"
#include "lower/emit.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_character.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "rzv/storage_request.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr int kAddrOp = 5;
constexpr int kComplexEntry = 901;                  // f_cmplxo, f_dcmpxo, g_qcmpxo
constexpr int kShiftEntry = 921;                    // f_isfco1, f_isfco2, f_isfco, f_isfcoj by the kind of I
constexpr int kMaxEntries[] = {911, 910, 905, 906};  // INTEGER(1), (2), (4), (8)
constexpr int kMinEntries[] = {919, 918, 913, 914};
constexpr int kRealMaxEntry = 907, kRealMinEntry = 915;  // REAL(4); REAL(8) and REAL(16) follow
constexpr int kSelectEq = 243;  // operand 1 = (operand 4 == operand 5) ? operand 2 : operand 3

using Argument = EntryArgument;

bool possibly_absent(const scan::ActualArgument* e) { return e && has_optional_dummy_argument(e, 0); }

// The element operands of possibly absent OPTIONAL arrays that the element
// loops bound, with their arrays' presence words.
struct AbsentElement {
    const scan::ActualArgument* argument;
    Record* presence;
};
std::vector<AbsentElement>& absent_elements() {
    static std::vector<AbsentElement> elements;
    return elements;
}

bool is_max_min(int code) { return (code >= 51 && code <= 64) || code == 368 || code == 371; }
bool is_search(int code) { return code == 166 || code == 173 || code == 175 || code == 716 || code == 718 || code == 719; }

Record* convert(Record* value, int type, const IntrinsicContext& context) {
    return value_type_of(value) == type ? value
                                        : convert_operand(value, type, 0, context.vector ? 1 : 0, nullptr, nullptr,
                                                          nullptr);
}

// The CALLI of the entry with the arguments into a new value of the type
// (a COMPLEX one answered as its pair); elementwise, the VCALLI into a
// vector value.
Record* call_entry(int code, int type, const std::vector<Argument>& arguments, const scan::ProcedureReference& r,
                   bool vector) {
    il::Aad* list = entry_argument_list(arguments);
    Record* routine = front::note_helper_routine(code, type);
    check_intrinsic_entry(r, routine);
    const bool complex = il::is_complex_type(type);
    Record* value = nullptr;
    const int kind = complex ? (vector ? il::kind::kVct : il::kind::kCtd) : (vector ? il::kind::kVtd : il::kind::kStd);
    new_node_of_kind(&value, kind, type);
    IlTemplate call{};
    call.opcode = static_cast<std::uint16_t>(vector ? opc::kVcalli : opc::kCalli);
    call.type = static_cast<std::uint8_t>(type);
    call.operand[0] = value;
    call.operand[1] = routine;
    call.operand[2] = list;
    emit_il(call);
    if (!complex) return value;
    if (vector) {
        auto* c = static_cast<il::Vtd*>(value);
        return new_complex_pair(type, nullptr, c->words[0], c->words[2]);
    }
    auto* c = static_cast<il::Ctd*>(value);
    return new_complex_pair(type, nullptr, c->first, c->second);
}

// The argument's address by value (0 when it is absent), its presence
// word and its type code. An OPTIONAL array comes here only as one
// element of the element loops.
void add_possibly_absent(std::vector<Argument>& arguments, const scan::ActualArgument* e, int type) {
    if (argument_is_array(e)) lowering_error(fe3_error::kNotBuilt);
    Record* presence = nullptr;
    Record* address = possibly_absent_address(e, &presence);
    arguments.push_back({address, true});
    arguments.push_back({presence, false});
    arguments.push_back({intrinsic_integer_constant(t::kI4, type), false});
}

int integer_index(int type) { return type - t::kI1; }

// MAX and MIN: the inline chain, each possibly absent argument first
// through the entry that gives it, or the neutral value when it is absent.
Record* max_min(scan::ProcedureReference& r, IntrinsicContext& context, bool is_max) {
    int common = 0;
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        int out = argument_dummy_type(e);
        if (common && front::operation_result_type(&out, front::kOpAdd, common, out) != 0)
            lowering_error(fe3_error::kConversion);
        common = out;
    }
    int entry = 0;
    if (il::is_integer_type(common)) entry = (is_max ? kMaxEntries : kMinEntries)[integer_index(common)];
    else if (il::is_real_type(common)) entry = (is_max ? kRealMaxEntry : kRealMinEntry) + common - t::kR4;
    else lowering_error(fe3_error::kConversion);
    Record* running = nullptr;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        Record* v = nullptr;
        if (e->position >= 3 && possibly_absent(e)) {
            std::vector<Argument> arguments;
            // A scalar, called once per element inside an array statement's region.
            add_possibly_absent(arguments, e, argument_dummy_type(e));
            v = call_entry(entry, common, arguments, r, false);
        } else {
            v = convert(lower_intrinsic_argument(e, context), common, context);
        }
        running = running ? emit_intrinsic_operation(is_max ? opc::kMax : opc::kMin, context, common, nullptr, running, v)
                          : v;
    }
    if (!running) lowering_error(fe3_error::kNodeKind);
    return convert(running, intrinsic_result_type(r), context);
}

}  // namespace

bool possibly_absent_array_argument(const scan::ProcedureReference& r, const scan::ActualArgument* e) {
    if (!e || !argument_is_array(e) || !has_optional_dummy_argument(e, 0)) return false;
    const int form = reference_call_form(r);
    if (form == call_form::kUserFunction || form == call_form::kUserSubroutine) {
        // An elemental reference whose shape another array gives.
        if (!(r.array_reference & scan::kDfrElementalArray)) return false;
        for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
            if (a != e && a->value && argument_is_array(a) && !has_optional_dummy_argument(a, 0)) return true;
        return false;
    }
    if (form != call_form::kIntrinsicFunction) return false;
    const int code = intrinsic_code_of(r);
    if (code >= 18 && code <= 20) return e->position == 2 && needs_optional_argument_form(r, code);
    if (is_max_min(code)) return e->position >= 3;
    return (is_search(code) || (code >= 213 && code <= 216)) && e->position == 3;
}

bool elemental_absent_array_reference(const scan::ProcedureReference& r) {
    if (!(r.flags & sema::kDfrElementalArrayResult) || reference_call_form(r) != call_form::kIntrinsicFunction)
        return false;
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next)
        if (possibly_absent_array_argument(r, e)) return true;
    return false;
}

Record* optional_array_presence(const scan::ActualArgument* e) {
    auto* v = static_cast<Var*>(e->value);
    if (!is_storage_dummy(v)) return optional_argument_address(v);
    // A POINTER or ALLOCATABLE dummy: the caller's descriptor's address,
    // read through the stand-in only the dummy's own unit has.
    if (!has_stand_in_descriptor(v)) lowering_error(fe3_error::kNotBuilt);
    return dummy_address_slot(v);
}

AbsentElementScope::AbsentElementScope(const scan::ActualArgument* element, Record* presence) : argument_(element) {
    absent_elements().push_back({element, presence});
}

AbsentElementScope::~AbsentElementScope() {
    std::vector<AbsentElement>& elements = absent_elements();
    for (auto i = elements.begin(); i != elements.end(); ++i)
        if (i->argument == argument_) {
            elements.erase(i);
            return;
        }
}

StandInArguments::StandInArguments(const scan::ProcedureReference& r) {
    constexpr int kPresent = 240;  // reads the slot itself
    if (intrinsic_code_of(r) == kPresent) return;
    for (const scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        auto* v = static_cast<Var*>(e->value);
        // Arrays only: a scalar's value is read by optional_value_address.
        if (v && v->kind == il::kind::kVar && argument_is_array(e)) read_through_stand_in(v);
    }
}

StandInArguments::StandInArguments(Var* dummy) {
    if (dummy && dummy->kind == il::kind::kVar) read_through_stand_in(dummy);
}

void StandInArguments::read_through_stand_in(Var* v) {
    if (!has_stand_in_descriptor(v)) return;
    // Read through the stand-in already (an enclosing reference's).
    if (v->companion && v->companion->companion != dummy_address_slot(v)) return;
    Var* view = emit_stand_in_descriptor(v);
    if (!view) return;
    swapped_.emplace_back(v, v->companion);
    v->companion = view;
}

StandInArguments::~StandInArguments() {
    for (auto i = swapped_.rbegin(); i != swapped_.rend(); ++i) i->first->companion = i->second;
}

Record* absent_element_presence(const scan::ActualArgument* e) {
    for (const AbsentElement& a : absent_elements())
        if (a.argument == e) return a.presence;
    return nullptr;
}

Record* possibly_absent_address(const scan::ActualArgument* e, Record** presence) {
    if (Record* word = absent_element_presence(e)) {
        // The element's address: taken, never read through.
        auto* element = static_cast<Record*>(e->value);
        if (!element || !il::is_lgs_kind(element->kind)) lowering_error(fe3_error::kOperandForm);
        IlTemplate a{};
        a.opcode = kAddrOp;
        a.operand[1] = copy_operand(static_cast<il::Lgs*>(element));
        *presence = word;
        return emit_il(a);
    }
    Record* address = optional_value_address(static_cast<Var*>(e->value));
    *presence = address;
    return address;
}

Record* optional_argument_address(Var* dummy) {
    const LoweringState& s = lowering_state();
    if (!dummy || dummy->kind != il::kind::kVar || !(dummy->flags2 & scan::kVar2Optional))
        lowering_error(fe3_error::kOperandForm);
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    // A POINTER or ALLOCATABLE dummy's slot holds the address of the
    // caller's descriptor, not of a value (PRESENT reads the slot itself).
    if (is_storage_dummy(dummy)) lowering_error(fe3_error::kNotBuilt);
    IlTemplate a{};
    a.opcode = kAddrOp;
    // A bound dummy is reached through its address slot.
    a.operand[1] = dummy->companion ? static_cast<Record*>(make_operand(nullptr, il::kind::kExd, dummy)) : dummy;
    return emit_il(a);
}

namespace {

// An address temporary set without a branch: when_zero when tested is 0,
// else otherwise.
Var* address_selected(Record* tested, Record* when_zero, Record* otherwise) {
    Var* chosen = new_address_temporary();
    IlTemplate select{};
    select.opcode = kSelectEq;
    select.type = static_cast<std::uint8_t>(lowering_state().address_type);
    select.operand[0] = chosen;
    select.operand[1] = when_zero;
    select.operand[2] = otherwise;
    select.operand[3] = tested;
    select.operand[4] = address_constant(0);
    emit_il(select);
    return chosen;
}

}  // namespace

Record* address_if_present(Record* presence, il::Lgs* storage) {
    IlTemplate a{};
    a.opcode = kAddrOp;
    a.operand[1] = copy_operand(storage);
    Record* address = emit_il(a);
    return address_selected(presence, presence, address);
}

Record* optional_value_address(Var* dummy) {
    if (!dummy || !is_storage_dummy(dummy) || lowering_state().managed_target) return optional_argument_address(dummy);
    // A POINTER dummy's target, read without a branch (a value pending in
    // the statement would not live across one): from the caller's
    // descriptor, or from a zero word when there is none.
    Var* descriptor = storage_object(dummy).descriptor;
    Var* slot = dummy_address_slot(dummy);
    if (!descriptor || !slot) lowering_error(fe3_error::kOperandForm);
    Var* zero = new_address_temporary();
    emit_il_move(0, zero, address_constant(0));
    IlTemplate a{};
    a.opcode = kAddrOp;
    a.operand[1] = zero;
    Record* zero_address = emit_il(a);
    Var* base = address_selected(slot, zero_address, slot);
    il::Lgs* word = descriptor_word(descriptor, static_cast<int>(rzv::storage::word_base));
    word->second = base;
    return emit_il_load(0, new_address_temporary(), word, nullptr);
}

Record* lower_intrinsic_with_optional_arguments(scan::ProcedureReference& r, IntrinsicContext& context) {
    const int code = intrinsic_code_of(r);
    const int result = intrinsic_result_type(r);
    // The managed forms are not built yet.
    if (lowering_state().managed_target) lowering_error(fe3_error::kNotBuilt);
    // Elementwise, every argument is lowered in the statement's region.
    if (r.flags & sema::kDfrElementalArrayResult) context.vector = true;
    if (is_max_min(code))
        return max_min(r, context, (code >= 51 && code <= 57) || code == 368);
    // INDEX, SCAN and VERIFY: their BACK is read the same way.
    if (is_search(code)) return lower_character_intrinsic_call(r, context);
    std::vector<Argument> arguments;
    int entry = 0;
    for (scan::ActualArgument* e = r.arguments ? r.arguments->first : nullptr; e; e = e->next) {
        if (code >= 18 && code <= 20) {
            // The entry of the result's kind: CMPLX with KIND= gives any of them.
            entry = kComplexEntry + result - t::kC8;
            if (e->position == 2) {
                add_possibly_absent(arguments, e, argument_dummy_type(e));
                continue;
            }
            const int part = result - t::kC8 + t::kR4;
            arguments.push_back({convert(lower_intrinsic_argument(e, context), part, context), false});
        } else if (code >= 213 && code <= 216) {
            if (e->position == 1) entry = kShiftEntry + integer_index(argument_dummy_type(e));
            if (e->position == 3) {
                add_possibly_absent(arguments, e, argument_dummy_type(e));
                continue;
            }
            Record* v = lower_intrinsic_argument(e, context);
            arguments.push_back({e->position == 2 ? convert(v, t::kI4, context) : v, false});
        } else {
            lowering_error(fe3_error::kNotBuilt);
        }
    }
    if (!entry) lowering_error(fe3_error::kNodeKind);
    return call_entry(entry, result, arguments, r, context.vector);
}

}  // namespace rzq::lower
