// Argument blocks of run-time calls under the fast-argument setting: the
// values laid out one after the other in the outgoing area, each slot sized
// by its type; the hidden address of a REAL(16) result.
#include "back/ie/ie.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

std::int32_t address_size() { return il::type_property_table[address_type()].size; }

std::int32_t slot_size(ValueTypeCode t) { return t == kR10 ? 12 : ie_settings().arg_slot_size[t]; }

void store_scalar(Record* v, std::int32_t offset) {
    Record* r = IE_InRegister(v);
    switch (r->type) {
        case kI1: case kI2: case kU1: case kU2: {
            ValueTypeCode wide = IE_WidenedArgType(r->type);
            Record* w = IE_CreateTemp(wide);
            IE_Convert(w, wide, r, r->type);
            r = w;
            break;
        }
        case kI4: case kU4: case kR4: case kR8: case kR10: case kP4: break;
        default: ie_error(err::kBoundaryKind);
    }
    IE_StoreArgWord(r, offset);
}

// An aggregate passed by value: its bytes copied into the slots at the offset;
// answers the bytes the copy takes, rounded to whole words.
std::int32_t copy_aggregate(Record* v, std::int32_t offset) {
    Record* length = nullptr;
    int alignment = 1;
    Record* entity = v;
    Record* source = v;
    if (is_kind(v, il::kind::kVar)) {
        const il::Ted* d = static_cast<Var*>(v)->descriptor;
        if (!d) ie_error(err::kBadConstant);
        length = d->size;
        alignment = d->alignment;
        source = IE_CreateAXDSized(0, v, length, v->type);
        static_cast<Lgs*>(source)->alignment = static_cast<std::uint8_t>(alignment);
    } else if (il::is_lgs_kind(v->kind)) {
        auto* l = static_cast<Lgs*>(v);
        if (l->flags & il::lgs_flag::kFourthOperand) length = l->fourth.operand;
        alignment = IE_GetOperandBoundary(v);
        entity = v->link;
    } else {
        ie_error(err::kBadConstant);
    }
    std::int32_t n = is_kind(length, il::kind::kCnt) ? IE_GetValue(length) : 0;
    if (!is_kind(length, il::kind::kCnt) || IE_value_failed || n < 0) ie_error(err::kBadConstant);
    Lgs* to = IE_CreateBXD(offset, entity, nullptr, IE_AreaBase(il::area_kind::kSp), v->type);
    to->fourth.operand = length;
    to->flags |= il::lgs_flag::kFourthOperand;
    to->alignment = static_cast<std::uint8_t>(alignment);
    if (n > 0) IE_MoveBlockString(to, source, n);
    return (n + 3) & -4;
}

}  // namespace

ValueTypeCode IE_WidenedArgType(ValueTypeCode t) {
    switch (t) {
        case kI1: case kI2: case kI4: return kI4;
        case kU1: case kU2: case kU4: return kU4;
        default: ie_error(err::kBadConstant);
    }
}

void IE_StoreArgWord(Record* value, std::int32_t offset) {
    IE_Store(value->type, IE_CreateBXD(offset, nullptr, nullptr, IE_AreaBase(il::area_kind::kSp), value->type), value);
}

bool IE_LayOutArgs(il::Aad* aad, std::int32_t start) {
    std::int32_t s = start;
    for (Record* r = aad->words[0]; r; r = r->link) {
        auto* e = static_cast<il::Aae*>(r);
        Record* v = e->value;
        if (is_kind(v, il::kind::kPrg) || is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kCtd)) e->value = nullptr;
        ValueTypeCode t = v->type;
        if (is_kind(v, il::kind::kPud)) {
            Record* a = il::new_std(address_type());
            IE_ArgAddress(a, v);
            IE_StoreArgWord(a, s);
            s += address_size();
            continue;
        }
        if (is_kind(v, il::kind::kCnt)) {
            if (!(ie_switches().farg && il::type_in_class(t, il::type_class::kReal))) {
                auto* c = static_cast<Cnt*>(v);
                int n = (il::type_property_table[t].size + address_size() - 1) / address_size();
                for (int k = n; k >= 1; --k) IE_StoreArgWord(IE_ConstantWord(c, k), s + address_size() * (n - k));
            }
        } else if (il::type_in_class(t, il::type_class::kAggregate)) {
            s += copy_aggregate(v, s);
            continue;
        } else if (caps_of(t) & cap::kHalves) {
            Ctd* pair = is_kind(v, il::kind::kCtd) ? static_cast<Ctd*>(v)
                                                   : IE_CreateCTD(t, il::new_std(kI4), il::new_std(kI4));
            if (pair != v) IE_Load(t, pair, v);
            IE_StoreArgWord(pair->first, s);
            IE_StoreArgWord(pair->second, s + address_size());
        } else if (is_kind(v, il::kind::kVar) || is_kind(v, il::kind::kPrg) || is_kind(v, il::kind::kStd) ||
                   il::is_lgs_kind(v->kind)) {
            store_scalar(v, s);
        } else {
            ie_error(err::kBadConstant);
        }
        s += slot_size(t);
    }
    Pud* unit = ie_state().unit;
    if (static_cast<std::int32_t>(unit->outgoing_area_size) < s) unit->outgoing_area_size = static_cast<std::uint32_t>(s);
    aad->argument_bytes = static_cast<std::uint32_t>(s);
    return true;
}

il::Aad* IE_MakeRuntimeArgs(Record* result, std::initializer_list<Record*> values) {
    il::Aad* aad = il::new_aad(ie_state().unit);
    aad->bytes[0] |= kAadLaidOut;
    Record** tail = &aad->words[0];
    for (Record* v : values) {
        if (!v) break;
        // REAL(16) values go by address, as the quad routines take them.
        if (v->type == kR16) v = IE_quad_arg(v);
        auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
        e->value = v;
        e->type = v->type;
        e->use = 1;
        *tail = e;
        tail = &e->link;
        aad->count++;
    }
    // A REAL(16) result's hidden address takes the first slot.
    std::int32_t start = result && result->type == kR16 ? address_size() : 0;
    if (!IE_LayOutArgs(aad, start)) ie_error(err::kBadConstant);
    return aad;
}

void IE_PushResultAddress(il::Aad* args, Record* address) {
    IeState& s = ie_state();
    if (ie_switches().fast) {
        s.forced_type = address_type();
        IE_Gen(3, mop::kStore, IE_CreateBXD(0, nullptr, nullptr, IE_AreaBase(il::area_kind::kSp), address_type()),
               address);
    } else {
        IE_Gen(2, mop::kPush, address)->type = address_type();
    }
    if (!args) return;
    args->argument_bytes += static_cast<std::uint32_t>(address_size());
    if (!is_kind(address, il::kind::kStd)) {
        auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
        e->value = address;
        e->type = address->type;
        e->use = 3;
        e->link = args->words[0];
        args->words[0] = e;
    }
}

}  // namespace rzq::back::ie
