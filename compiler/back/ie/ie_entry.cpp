// Procedure entry and results: incoming argument words, stores through
// argument addresses, the function value's holder and RETURN.
#include "back/ie/ie.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

std::int32_t address_size() { return il::type_property_table[address_type()].size; }
std::int32_t type_size(ValueTypeCode t) { return il::type_property_table[t].size; }

// The frame offset of the k-th incoming argument word (k from 1).
std::int32_t incoming_offset(int k) { return ie_settings().incoming_argument_base + address_size() * (k - 1); }

Lgs* frame_word(std::int32_t offset, ValueTypeCode t) {
    return IE_CreateBXD(offset, nullptr, nullptr, IE_AreaBase(il::area_kind::kFp), t);
}

bool static_like(const Record* e) {
    switch (entity_area(e)) {
        case 7: case 9: case 11: case 15: case 19: case 20: return true;
        default: return false;
    }
}

// Operand 1 receives the incoming word at the frame offset.
void read_incoming(Record* d, std::int32_t offset) {
    ValueTypeCode t = d->type;
    if (IE_isRegister(d)) {
        IE_Load(t, d, frame_word(offset, t));
        return;
    }
    if (!ie_settings().managed && is_kind(d, il::kind::kVar) && !static_like(d) && entity_offset(d) == offset) {
        IE_Gen(1, mop::kCont);  // the variable lives in its incoming slot
        return;
    }
    Record* v = IE_CreateTemp(t);
    IE_Load(t, v, frame_word(offset, t));
    IE_Store(t, d, v);
}

il::Aae* dummy_item(Record* r) {
    if (!is_kind(r, il::kind::kAae)) ie_error(err::kGeneral);
    return static_cast<il::Aae*>(r);
}

// The address of a dummy argument, read from its incoming word.
Record* argument_address(const il::Aae* dummy) {
    Record* a = il::new_std(address_type());
    IE_Load(address_type(), a, frame_word(incoming_offset(dummy->position), address_type()));
    return a;
}

std::int32_t element_displacement(const Gen* gen, const il::Aae* dummy, ValueTypeCode t) {
    if (gen_element_mode(gen) != 2) return 0;
    std::int32_t d = type_size(t);
    if (is_kind(dummy->value, il::kind::kVar) &&
        (static_cast<const Var*>(dummy->value)->flags & il::var_flag::kComplexUnsafe))
        d *= 2;
    return d;
}

Record* hidden_result_address() {
    Record* r = il::new_std(address_type());
    IE_Load(address_type(), r, frame_word(incoming_offset(1), address_type()));
    return r;
}

Record* length_operand(const Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    const auto* l = static_cast<const Lgs*>(r);
    return (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
}

void ie_getifa(Gen* gen) { read_incoming(gen->operand(1), incoming_offset(1)); }
void ie_getifl(Gen* gen) { read_incoming(gen->operand(1), incoming_offset(2)); }

void ie_getdaa(Gen* gen) {
    if (ie_settings().managed) {
        IE_Gen(1, mop::kCont);
        return;
    }
    read_incoming(gen->operand(1), incoming_offset(dummy_item(gen->operand(2))->position));
}

// GETADA (a descriptor address) and GETIAL (a hidden length): the word at
// operand 3 past the list's own words; descriptor addresses follow the
// hidden lengths of the list's CHARACTER dummies.
void ie_get_hidden(Gen* gen) {
    constexpr int kGetada = 114, kGetial = 117;
    if (gen->opcode != kGetada && gen->opcode != kGetial) ie_error(err::kGetOpcode);
    Record* d = gen->operand(1);
    if (!is_kind(gen->operand(2), il::kind::kAad)) ie_error(err::kGeneral);
    auto* list = static_cast<il::Aad*>(gen->operand(2));
    auto* first = static_cast<il::Aae*>(list->words[0]);
    if (!is_kind(gen->operand(3), il::kind::kCnt)) ie_error(err::kNotConstant);
    std::int32_t index = IE_GetValue(gen->operand(3));
    if (IE_value_failed) ie_error(err::kNotConstant);
    std::int32_t p = index + (first ? first->position : 0) + list->offset_count - 1;
    if (gen->opcode == kGetada) {
        for (Record* r = list->words[0]; r; r = r->link) {
            Record* v = static_cast<il::Aae*>(r)->value;
            if (!v || (v->type != kChar && v->type != kNchar)) continue;
            if (is_kind(v, il::kind::kVar) && (static_cast<Var*>(v)->flags & il::var_flag::kNoHiddenLength)) continue;
            ++p;
        }
    }
    if (ie_settings().managed) {
        if (IE_isRegister(d)) ie_error(err::kTableIndex);
        IE_Gen(1, mop::kCont);
        return;
    }
    read_incoming(d, incoming_offset(p));
}

void ie_getdav(Gen* gen) {
    Record* d = gen->operand(1);
    il::Aae* dummy = dummy_item(gen->operand(2));
    Record* a = argument_address(dummy);
    ValueTypeCode t = d->type;
    Lgs* ref = IE_CreateBXD(element_displacement(gen, dummy, t), nullptr, nullptr, a, t);
    Record* target = IE_isRegister(d) ? d : IE_CreateTemp(t);
    ie_state().forced_type = t;
    IE_Gen(3, mop::kLoad, target, ref);
    if (target != d) IE_Store(t, d, target);
}

void ie_putdav(Gen* gen) {
    il::Aae* dummy = dummy_item(gen->operand(2));
    Record* value = gen->operand(3);
    Record* a = argument_address(dummy);
    ValueTypeCode t = gen->type;
    if (!IE_isRegister(value) && !is_kind(value, il::kind::kCnt)) {
        Record* r = IE_CreateTemp(value->type);
        IE_LoadReg(r, value);
        value = r;
    }
    IE_Store(t, IE_CreateBXD(element_displacement(gen, dummy, gen->operand(3)->type), nullptr, nullptr, a, t), value);
}

void ie_putdfv(Gen* gen) {
    IeState& s = ie_state();
    Record* value = gen->operand(2);
    ValueTypeCode t = value->type;
    int mode = gen_element_mode(gen);
    if (mode == 1 || mode == 2) {
        Record* r = hidden_result_address();
        IE_Store(t, IE_CreateBXD(mode == 2 ? type_size(t) : 0, nullptr, nullptr, r, t), value);
        s.return_value = nullptr;
        return;
    }
    if (t == kR16) {
        if (IE_isRegister(value)) ie_error(err::kRealQuadRegister);
        Record* r = hidden_result_address();
        Cnt* sixteen = IE_CreateCNT(kI4, 16);
        Lgs* to = IE_CreateBXD(0, nullptr, nullptr, r, kR16);
        to->fourth.operand = sixteen;
        to->flags |= il::lgs_flag::kFourthOperand;
        Lgs* from = IE_CreateAXDSized(0, value, sixteen, kR16);
        IE_MoveBlock(to, from);
        s.return_value = nullptr;
        return;
    }
    if (ie_settings().split && (caps_of(t) & cap::kHalves)) {
        Ctd* pair = IE_CreateCTD(t, IE_NewPrg(kI4), IE_NewPrg(kI4));
        IE_Move(pair, value);
        s.return_value = pair;
        return;
    }
    // A one-byte value leaves in EAX extended by its type (INTEGER(1) by its
    // sign, LOGICAL(1) and unsigned ones with zeros), so that a caller that
    // reads AX or EAX (QSORT reads its comparison function's AX) gets the
    // same value.
    const ValueTypeCode rt = gen->type;
    if (!ie_settings().managed && (rt == kI1 || rt == kL1 || rt == kU1) && t == rt) {
        Record* h = IE_NewPrg(kI4);
        IE_ConvertMove(h, value);
        s.return_value = h;
        return;
    }
    Record* h = ie_settings().managed ? IE_CreateTemp(gen->type) : IE_NewPrg(gen->type);
    IE_Move(h, value);
    s.return_value = h;
}

void ie_setrc(Gen* gen) {
    IeState& s = ie_state();
    Record* value = gen->operand(2);
    if (!s.return_value) s.return_value = IE_NewPrg(value->type);
    IE_Move(s.return_value, value);
}

void ie_putstr(Gen* gen) {
    IeState& s = ie_state();
    Record* value = gen->operand(2);
    ValueTypeCode t = value->type;
    Record* length = length_operand(value);
    bool complex = il::type_in_class(t, il::type_class::kComplex);
    std::int32_t size = complex ? type_size(t) : (length ? IE_GetValue(length) : 0);
    bool known = complex || (length && !IE_value_failed);
    if (ie_settings().managed) {
        Record* h = IE_CreateTemp(kStruct);
        IE_Load(t, h, value);
        s.return_value = h;
        return;
    }
    if (known && size <= 8) {
        if (!complex && size == 0) return;
        ValueTypeCode ht = size == 1 ? kI1 : size == 2 ? kI2 : size <= 4 ? kI4 : kI8;
        Record* a = il::new_std(address_type());
        IE_LoadAddress(a, value);
        Record* h = IE_NewPrg(ht);
        IE_Load(ht, h, IE_CreateBXD(0, nullptr, nullptr, a, ht));
        s.return_value = h;
        return;
    }
    Record* r = hidden_result_address();
    Record* entity = value;
    if (il::is_lgs_kind(value->kind)) entity = value->link;
    if (is_kind(entity, il::kind::kVar) && static_cast<Var*>(entity)->descriptor)
        entity = reinterpret_cast<Record*>(static_cast<Var*>(entity)->descriptor);
    // A derived reference is made on its entity, which gives it its length.
    bool derived = t == kStruct || t == kUnion;
    Lgs* to = IE_CreateBXD(0, derived ? entity : nullptr, nullptr, r, t);
    to->link = entity;
    if (complex) to->fourth.operand = IE_CreateCNT(kI4, size);
    else if (length) to->fourth.operand = length;
    if (to->fourth.operand) to->flags |= il::lgs_flag::kFourthOperand;
    to->alignment = static_cast<std::uint8_t>(IE_GetOperandBoundary(value));
    IE_MoveBlock(to, value);
}

void mark_result(Record* v, std::uint8_t preference) {
    value_mark(v) |= kFunctionResult;
    value_register(v) = preference;
}

void ie_return(Gen*) {
    IeState& s = ie_state();
    Record* h = s.return_value;
    ValueTypeCode t = h ? h->type : 0;
    std::uint8_t base = t && il::type_in_class(t, il::type_class::kComplex | il::type_class::kReal) ? 24 : 0;
    if (is_kind(h, il::kind::kCtd)) {
        auto* pair = static_cast<Ctd*>(h);
        mark_result(pair->first, base);
        ValueTypeCode part = pair->second->type;
        mark_result(pair->second, static_cast<std::uint8_t>(base + (part == kR8 ? 2 : part == kR16 ? 4 : 1)));
    } else if (h) {
        mark_result(h, base);
    }
    Gen* g = IE_Gen(2, mop::kReturn, h);
    g->type = t;
    s.return_value = nullptr;
}

}  // namespace

int gen_element_mode(const Gen* gen) { return static_cast<int>((gen->flags & kGenElementMode) >> 8); }

void IE_install_entry_handlers(Handler* table) {
    table[112] = ie_getdav;
    table[113] = ie_getdaa;
    table[114] = table[117] = ie_get_hidden;
    table[119] = ie_getifa;
    table[121] = ie_getifl;
    table[136] = ie_putdav;
    table[137] = ie_putdfv;
    table[138] = ie_return;
    table[142] = ie_setrc;
    table[143] = ie_putstr;
}

}  // namespace rzq::back::ie
