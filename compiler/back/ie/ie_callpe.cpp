// CALLPE and STOP: the argument set-up, the callee in a callable form, the
// call gen with its result fetched from where the convention leaves it, and
// the caller's removal of the pushed words.
#include "back/ie/ie.h"
#include "back/ie/ie_conversion.h"
#include "il/front_records.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

constexpr std::int32_t kAllocaProbe = 2101;

Record* callee_record(Record* callee) {
    return is_kind(callee, il::kind::kAxd) || is_kind(callee, il::kind::kBxd) ? callee->link : callee;
}

bool halves_type(ValueTypeCode t) { return ie_settings().split && (caps_of(t) & cap::kHalves); }

Record* first_argument(const Record* arguments) {
    if (!is_kind(arguments, il::kind::kAad)) return nullptr;
    Record* e = static_cast<const il::Aad*>(arguments)->words[0];
    return e ? static_cast<il::Aae*>(e)->value : nullptr;
}

// Bytes the caller removes after the call.
std::uint32_t pop_bytes(Record* callee, const il::Aad* aad) {
    Record* r = callee_record(callee);
    if (is_kind(r, il::kind::kPud) && is_stdcall_kind(static_cast<Pud*>(r)->convention)) return 0;
    if (is_kind(r, il::kind::kSed) && is_stdcall_kind(static_cast<il::Sed*>(r)->convention)) return 0;
    if (!aad || is_stdcall_kind(aad->field) || ie_switches().fast || aad->words[1]) return 0;
    return aad->argument_bytes;
}

Gen* call(ValueTypeCode type, Record* result, Record* callee, il::Aad* aad) {
    Gen* g = IE_Gen(4, mop::kCall, result, callee, aad);
    g->type = type;
    return g;
}

void load_pair_result(Ctd* result, Var* temporary) {
    ValueTypeCode part = result->first->type;
    std::int32_t size = il::type_property_table[part].size;
    Record* fp = IE_AreaBase(il::area_kind::kFp);
    IE_Load(part, result->first, IE_CreateBXD(temporary->offset, temporary, nullptr, fp, part));
    IE_Load(part, result->second, IE_CreateBXD(temporary->offset + size, temporary, nullptr, fp, part));
}

}  // namespace

bool IE_ImportedProcedure(const Record* r) {
    return is_kind(r, il::kind::kErd) &&
           (reinterpret_cast<const il::ExternalReference*>(r)->marks & il::kErdMarkLinkage3) != 0;
}

Lgs* IE_ImportEntry(Record* erd) { return IE_CreateAXD(0, erd, nullptr, address_type()); }

void IE_GenAllocaProbe(Record* result, Record* callee, Record* size) {
    ValueTypeCode at = address_type();
    Record* rounded;
    if (is_kind(size, il::kind::kCnt)) {
        std::int32_t n = IE_GetValue(size);
        rounded = IE_CreateCNT(kI4, (n + 3) & -4);
    } else {
        Record* sum = IE_CreateTemp(at);
        IE_GenAdd(at, sum, size, IE_CreateCNT(at, 3));
        rounded = IE_CreateTemp(at);
        IE_GenAnd(at, rounded, sum, IE_CreateCNT(at, -4));
    }
    il::Aad* args = IE_ArgsByValue(nullptr, {rounded});
    IE_CallRoutine(3, nullptr, callee, args);
    if (!result) return;
    Record* sp = IE_AreaBase(il::area_kind::kSp);
    if (IE_isRegister(result)) {
        ie_state().forced_type = at;
        IE_Gen(3, mop::kMove, result, sp);
    } else {
        IE_Store(at, result, sp);
    }
}

void IE_GenCall(ValueTypeCode type, Record* result, Record* callee, Record* arguments) {
    if (IE_InlineLibraryCall(type, result, callee, arguments)) return;
    IeState& s = ie_state();
    const IeSettings& st = ie_settings();
    il::Aad* aad = nullptr;
    Record* target = result;
    std::vector<BoundEntry> bound;
    if (is_kind(arguments, il::kind::kEsd)) {
        aad = il::new_aad(s.unit);
        auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
        e->value = arguments;
        aad->words[0] = e;
        aad->count = 1;
        aad->argument_bytes = 4;
        IE_SetESD(static_cast<il::Esd*>(arguments), false);
        if (is_kind(result, il::kind::kCtd) && il::type_in_class(result->type, il::type_class::kComplex))
            ie_error(err::kCallResult);
    } else {
        if (arguments && !is_kind(arguments, il::kind::kAad)) ie_error(err::kCallArguments);
        aad = arguments ? static_cast<il::Aad*>(arguments) : il::new_aad(s.unit);
        if (result && result->type == kR16 && IE_isRegister(result)) target = IE_ScratchVar(kR16);
        else if (is_kind(result, il::kind::kCtd) && !(caps_of(result->type) & cap::kHalves) && !st.managed)
            target = IE_ScratchVar(result->type);
        bound = IE_TakeBoundEntries(aad);
        IE_SetArgs(target, aad, bound);
    }
    // The callee in a callable form.
    if (is_kind(callee, il::kind::kCnt) || is_kind(callee, il::kind::kVar)) {
        Record* r = IE_CreateTemp(address_type());
        IE_LoadReg(r, callee);
        callee = r;
    }
    switch (callee->kind) {
        case il::kind::kPud: case il::kind::kPrg: case il::kind::kStd: case il::kind::kSed: case il::kind::kErd:
        case il::kind::kInd: case il::kind::kLbd: break;
        default: ie_error(err::kCallee);
    }
    // An imported procedure is called through its import-table entry.
    if (IE_ImportedProcedure(callee)) callee = IE_ImportEntry(callee);
    // The call and its result.
    if (!result || is_kind(result, il::kind::kBtl)) {
        call(type, result, callee, aad);
    } else if (is_kind(result, il::kind::kVar) && (static_cast<Var*>(result)->flags & il::var_flag::kResultInMemory)) {
        call(type, nullptr, callee, aad);
    } else if (halves_type(result->type)) {
        Ctd* pair = IE_CreateCTD(kI8, IE_CreateTemp(kI4), IE_CreateTemp(kI4));
        call(type, pair, callee, aad);
        IE_Move(result, pair);
    } else if (is_kind(result, il::kind::kCtd)) {
        auto* temporary = static_cast<Var*>(target);
        call(type, temporary, callee, aad);
        load_pair_result(static_cast<Ctd*>(result), temporary);
    } else if (is_kind(result, il::kind::kVar) && result->type == kStruct && type == kChar) {
        call(type, nullptr, callee, aad);
    } else if (result->type == kR16) {
        call(type, IE_CreateAXDSized(0, target, IE_CreateCNT(kI4, 16), kR16), callee, aad);
        if (IE_isRegister(result)) IE_Load(kR16, result, target);
    } else {
        Record* r = IE_CreateTemp(result->type);
        call(type, r, callee, aad);
        s.forced_type = result->type;
        if (IE_isRegister(result)) {
            IE_Gen(3, mop::kMove, result, r);
        } else {
            Record* m = IE_CreateTemp(result->type);
            IE_Gen(3, mop::kMove, m, r);
            IE_Store(result->type, result, m);
        }
    }
    if (!st.managed) {
        if (std::uint32_t n = pop_bytes(callee, aad)) {
            Record* sp = IE_AreaBase(il::area_kind::kSp);
            s.forced_type = address_type();
            IE_Gen(4, mop::kAdd, sp, sp, il::make_il_constant(kU4, 0, n));
        }
    }
    IE_GiveBoundEntries(bound);
}

void IE_ExpandCall(Gen* gen) {
    if (ie_settings().mathlib && IE_InlineMathCall(gen)) return;
    Record* result = gen->operand(1);
    Record* callee = gen->operand(2);
    Record* arguments = gen->operand(3);
    if (is_kind(callee, il::kind::kLbd) && static_cast<il::Lbd*>(callee)->key == kAllocaProbe) {
        Record* size = first_argument(arguments);
        IE_GenAllocaProbe(result, callee, size ? size : IE_CreateCNT(kI4, 0));
        return;
    }
    ie_state().current_callee = callee;
    IE_GenCall(gen->type, result, callee, arguments);
    ie_state().current_callee = nullptr;
}

}  // namespace rzq::back::ie
