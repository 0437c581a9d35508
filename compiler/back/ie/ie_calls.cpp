// Calls of helper and run-time routines: argument lists by reference, by
// value and in registers, the call gen with its result, and the caller's
// clean-up of the pushed bytes.
#include <vector>

#include "back/ie/ie.h"
#include "il/memory_pool.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

Record* address_temp() { return IE_CreateTemp(address_type()); }

int slot_size(ValueTypeCode t) { return ie_settings().arg_slot_size[t]; }

il::Aae* new_aae(Record* value, std::uint16_t position) {
    auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
    e->value = value;
    e->use = 1;
    e->position = position;
    if (value) e->type = value->type;
    return e;
}

// Appends an argument item to the list.
void append_item(il::Aad* aad, il::Aae*& tail, Record* value) {
    il::Aae* e = new_aae(value, static_cast<std::uint16_t>(aad->count + 1));
    if (tail) tail->link = e;
    else aad->words[0] = e;
    tail = e;
    aad->count++;
}

Record* chain_of(const std::vector<Record*>& values) {
    Record* head = nullptr;
    for (auto it = values.rbegin(); it != values.rend(); ++it) {
        Record* g = new_gpl(*it);
        g->link = head;
        head = g;
    }
    return head;
}

bool static_like_area(int area) {
    return area == 7 || area == 20 || area == 9 || area == 11 || area == 19 || area == 15;
}

void raise_outgoing_area(std::int32_t bytes) {
    Pud* unit = ie_state().unit;
    if (bytes > static_cast<std::int32_t>(unit->outgoing_area_size)) unit->outgoing_area_size = static_cast<std::uint32_t>(bytes);
}

}  // namespace

Record* new_gpl(Record* value) {
    Record* g = il::new_perm_record<Record>(il::kind::kGpl, sizeof(Record*));
    gpl_value(g) = value;
    return g;
}


Record* IE_Helper(std::uint32_t code) { return il::find_or_add_ind(code); }
Record* IE_Service(std::int32_t code) { return il::find_or_add_lbd(code); }

void IE_ArgAddress(Record* r, Record* item) {
    const IeSettings& st = ie_settings();
    bool absolute = false;
    if (!st.managed && !st.pic) {
        bool static_like = is_kind(item, il::kind::kBtl) || static_like_area(entity_area(item));
        bool short_base = st.imagebase &&
                          (is_kind(item, il::kind::kVar) || is_kind(item, il::kind::kEsd) ||
                           is_kind(item, il::kind::kCnt)) &&
                          (entity_area(item) == 7 || entity_area(item) == 9 || entity_area(item) == 20) &&
                          entity_offset(item) >= 0 && entity_offset(item) < 2 * st.short_disp_high;
        bool held = is_kind(item, il::kind::kVar) && ((static_cast<Var*>(item)->flags & il::var_flag::kIm) ||
                                                      (static_cast<Var*>(item)->flags2 & il::var_flag2::kHeldAtSymbol));
        absolute = static_like && !short_base && !held;
    }
    if (absolute) {
        AddressParts p;
        IE_LoadBaseAddress(r, p, item);
        if (p.flags & parts::kAdcBase) {
            ie_state().forced_type = address_type();
            IE_Gen(3, mop::kMove, r, p.base);
        }
    } else {
        IE_LoadAddress(r, item);
    }
}

il::Aad* IE_ArgsByReference(Record* result, ValueTypeCode t, std::initializer_list<Record*> values) {
    IeSettings& st = ie_settings();
    bool fast = ie_switches().fast;
    std::int32_t base = st.incoming_argument_base;
    std::int32_t a = fast ? (result && result->type == kR16 ? 4 : 0) : base;
    il::Aad* aad = il::new_aad(ie_state().unit);
    il::Aae* tail = nullptr;
    std::vector<Record*> pushes;
    for (Record* v : values) {
        if (!v) break;
        Record* passed = v;
        if (IE_isRegister(v) || v->type != t) {
            Var* scratch = IE_ScratchVar(t);
            Record* r = v;
            if (!IE_isRegister(r)) {
                r = IE_CreateTemp(v->type);
                IE_LoadReg(r, v);
            }
            if (r->type != t) {
                Record* c = IE_CreateTemp(t);
                IE_Convert(c, t, r, r->type);
                r = c;
            }
            IE_Store(t, scratch, r);
            passed = scratch;
        }
        append_item(aad, tail, passed);
        if (fast) pushes.push_back(passed);
        else pushes.insert(pushes.begin(), passed);
        if (!fast) a += slot_size(kU4);
    }
    std::vector<Record*> pinned;
    for (Record*& item : pushes) {
        Record* r = address_temp();
        IE_ArgAddress(r, item);
        if (st.managed) {
            Record* m = ie_switches().s ? IE_CreateTemp(r->type) : IE_NewPrg(r->type);
            ie_state().forced_type = r->type;
            IE_Gen(3, mop::kMove, m, r);
            value_flags(m) |= kPinned;
            value_register(m) = 0;
            pinned.push_back(m);
        } else if (!fast) {
            IE_Gen(2, mop::kPush, r)->type = address_type();
        } else {
            Lgs* slot = IE_CreateBXD(a, nullptr, nullptr, IE_AreaBase(il::area_kind::kSp), address_type());
            ie_state().forced_type = address_type();
            IE_Gen(3, mop::kStore, slot, r);
            a += slot_size(address_type());
        }
    }
    raise_outgoing_area(a);
    aad->argument_bytes = static_cast<std::uint32_t>(a - base);
    aad->words[1] = st.managed ? chain_of(pinned) : nullptr;
    return aad;
}

il::Aad* IE_ArgsByValue(Record* result, std::initializer_list<Record*> values) {
    IeSettings& st = ie_settings();
    if (ie_switches().fast) {
        if (values.size() > 32) ie_error(err::kBadConstant);
        return IE_MakeRuntimeArgs(result, values);
    }
    ie_state().mark_next_call = false;
    std::int32_t base = st.incoming_argument_base;
    std::int32_t a = base;
    std::vector<Record*> pushes;
    ValueTypeCode at = address_type();
    for (Record* v : values) {
        if (!v) break;
        ValueTypeCode t = v->type;
        if (t == kR16) {
            v = IE_quad_arg(v);
            t = at;
        }
        int n = st.push_words[t];
        bool constant = is_kind(v, il::kind::kCnt);
        bool by_words = !st.managed && !constant &&
                        ((caps_of(t) & cap::kFloating) || ((t == kI8 || t == kU8 || t == kL8) && !st.wide_addresses));
        Record* r = nullptr;
        if (by_words) {
            Record* memory = v;
            if (IE_isRegister(v)) {
                memory = IE_ScratchVar(t);
                IE_Store(t, memory, v);
            }
            if (st.split && is_kind(memory, il::kind::kVar)) static_cast<Var*>(memory)->flags |= il::var_flag::kA;  // read word by word
            r = address_temp();
            IE_LoadAddress(r, memory);
            v = memory;
        }
        std::vector<Record*> items;
        for (int w = 0; w < n; ++w) {
            Record* item;
            if (!st.managed && constant) {
                item = IE_ConstantWord(static_cast<Cnt*>(v), n - w);
                a += slot_size(at);
            } else if (by_words) {
                ValueTypeCode wt = t == kR4 ? kU4 : at;
                item = IE_CreateBXD(4 * w, st.split ? nullptr : v, nullptr, r, wt);
                a += slot_size(at);
            } else {
                item = v;
                a += slot_size(t);
            }
            items.push_back(item);
        }
        // Words from the first to the last; each goes to the front of the push list.
        for (Record* item : items) {
            if (st.managed) pushes.push_back(item);
            else pushes.insert(pushes.begin(), item);
        }
    }
    std::vector<Record*> pinned;
    for (Record*& item : pushes) {
        Record* value = item;
        if (!IE_isRegister(value) && !is_kind(value, il::kind::kCnt)) {
            value = IE_CreateTemp(value->type);
            IE_LoadReg(value, item);
        }
        if (!st.managed) {
            IE_Gen(2, mop::kPush, value)->type = value->type;
        } else {
            Record* m = IE_CreateTemp(value->type);
            ie_state().forced_type = value->type;
            IE_Gen(3, mop::kMove, m, value);
            value_flags(m) |= kPinned;
            pinned.push_back(m);
        }
    }
    il::Aad* aad = il::new_aad(ie_state().unit);
    aad->words[1] = st.managed ? chain_of(pinned) : nullptr;
    aad->argument_bytes = static_cast<std::uint32_t>(a - base);
    return aad;
}

il::Aad* IE_ArgsInRegisters(std::initializer_list<Record*> values) {
    static const std::uint8_t kRegisters[3] = {0, 2, 1};  // eax, edx, ecx
    std::vector<Record*> chain;
    int position = 0;
    for (Record* v : values) {
        if (!v) break;
        if (is_kind(v, il::kind::kPrg) || is_kind(v, il::kind::kCnt)) {
            Record* m = IE_CreateTemp(v->type);
            ie_state().forced_type = v->type;
            IE_Gen(3, mop::kMove, m, v);
            v = m;
        }
        value_flags(v) |= kPinned;
        if (!il::type_in_class(v->type, il::type_class::kReal)) {
            if (position >= 3) ie_error(err::kRegisterArgument);
            value_register(v) = kRegisters[position];
        }
        ++position;
        chain.push_back(v);
    }
    il::Aad* aad = il::new_aad(ie_state().unit);
    aad->words[1] = chain_of(chain);
    aad->argument_bytes = 0;
    return aad;
}

il::Aad* IE_NewArgList(std::initializer_list<Record*> values) {
    il::Aad* aad = il::new_aad(ie_state().unit);
    il::Aae* tail = nullptr;
    for (Record* v : values) {
        if (!v) break;
        append_item(aad, tail, v);
        tail->flags |= kByValue;
    }
    return aad;
}

Record* IE_quad_arg(Record* v) {
    if (IE_isRegister(v)) {
        Var* scratch = IE_ScratchVar(kR16);
        IE_Store(kR16, scratch, v);
        v = scratch;
    }
    ie_state().mark_next_call = true;
    Record* r = address_temp();
    IE_LoadAddress(r, v);
    return r;
}

Cnt* IE_CallPopCount(Record* q, Record* routine, const il::Aad* args) {
    if (!args) return nullptr;
    Record* r = is_kind(routine, il::kind::kAxd) ? routine->link : routine;
    // Routines whose callee pops its arguments; an ERD's calling kind is not read yet.
    if (is_kind(r, il::kind::kPud) && is_stdcall_kind(static_cast<Pud*>(r)->convention)) return nullptr;
    if (is_kind(r, il::kind::kSed) && is_stdcall_kind(static_cast<il::Sed*>(r)->convention)) return nullptr;
    if (is_stdcall_kind(args->field)) return nullptr;
    if (ie_switches().fast || args->words[1]) return nullptr;
    std::int32_t c = static_cast<std::int32_t>(args->argument_bytes);
    if (ie_settings().lib5 && q && il::type_in_class(q->type, il::type_class::kAggregate)) c -= 4;
    if (c == 0) return nullptr;
    return il::make_il_constant(kU4, 0, static_cast<std::uint32_t>(c));
}

void IE_CallRoutine(int count, Record* q, Record* routine, il::Aad* args) {
    if (count != 3) ie_error(err::kCallCount);
    IeState& s = ie_state();
    if (!q) {
        IE_Gen(4, mop::kCall, nullptr, routine, args);
    } else if (q->type == kR16) {
        Record* buffer = IE_isRegister(q) ? IE_ScratchVar(kR16) : q;
        Record* r = address_temp();
        IE_LoadAddress(r, buffer);
        IE_PushResultAddress(args, r);
        s.forced_type = kR16;
        IE_Gen(4, mop::kCall, IE_CreateAXDSized(0, buffer, il::make_il_constant(kI4, 0, 16), kR16), routine, args);
        if (IE_isRegister(q)) IE_Load(kR16, q, buffer);
    } else if (ie_settings().split && (caps_of(q->type) & cap::kHalves)) {
        ValueTypeCode half = q->type == kI8 ? kI4 : kU4;
        Ctd* pair = IE_CreateCTD(kI8, IE_CreateTemp(half), IE_CreateTemp(half));
        s.forced_type = q->type;
        IE_Gen(4, mop::kCall, pair, routine, args);
        IE_Move(q, pair);
    } else {
        Record* r = IE_CreateTemp(q->type);
        IE_Gen(4, mop::kCall, r, routine, args);
        if (IE_isRegister(q)) {
            s.forced_type = q->type;
            IE_Gen(3, mop::kMove, q, r);
        } else {
            Record* m = IE_CreateTemp(q->type);
            s.forced_type = q->type;
            IE_Gen(3, mop::kMove, m, r);
            IE_StoreReg(q, m);
        }
    }
    if (!ie_settings().managed) {
        if (Cnt* c = IE_CallPopCount(q, routine, args)) {
            Record* sp = IE_AreaBase(il::area_kind::kSp);
            s.forced_type = address_type();
            IE_Gen(4, mop::kAdd, sp, sp, c);
        }
    }
}

}  // namespace rzq::back::ie
