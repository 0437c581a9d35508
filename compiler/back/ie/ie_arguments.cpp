// Argument lists of procedure calls: hidden result arguments, the argument
// words pushed last first or stored into the outgoing area, and the blocks
// of an ESD filled before the call.
#include <algorithm>
#include <cstdio>
#include <vector>

#include "back/ie/ie.h"
#include "il/backend_env.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

// The run-time entries that take and give back bound entries.
constexpr std::int32_t kTakeBoundEntry = 83, kGiveBoundEntry = 84;

struct ArgSlot {
    Record* value;
    bool by_value;
    bool double_width = false;
    il::Aae* entry = nullptr;  // a two-part value's entry
};

std::int32_t address_size() { return il::type_property_table[address_type()].size; }

bool procedure_kind(const Record* r) {
    return is_kind(r, il::kind::kPud) || is_kind(r, il::kind::kErd) || is_kind(r, il::kind::kInd) ||
           is_kind(r, il::kind::kSed);
}

Record* callee_record(Record* callee) {
    return is_kind(callee, il::kind::kAxd) || is_kind(callee, il::kind::kBxd) ? callee->link : callee;
}

il::Aae* add_entry(il::Aad* aad, Record* value, bool by_value, bool at_head) {
    auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
    e->value = value;
    e->type = value->type;
    e->use = by_value ? 1 : 2;
    if (by_value) e->flags |= kByValue;
    if (at_head) {
        e->link = aad->words[0];
        aad->words[0] = e;
    } else {
        Record** tail = &aad->words[0];
        while (*tail) tail = &(*tail)->link;
        *tail = e;
    }
    aad->count++;
    return e;
}

// The hidden result entry, at the head of the list, when the target needs one.
void hidden_result_entry(Record* t, il::Aad* aad) {
    if (!t) return;
    if (t->type == kR16 && !IE_isRegister(t)) {
        add_entry(aad, t, false, true);
        return;
    }
    switch (t->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<Var*>(t);
            if ((v->flags & il::var_flag::kResultInMemory) || il::type_in_class(v->type, il::type_class::kComplex))
                add_entry(aad, t, false, true);
            return;
        }
        case il::kind::kPrg: case il::kind::kStd: case il::kind::kVtd: case il::kind::kVct: return;
        case il::kind::kCtd:
            if (!(caps_of(t->type) & cap::kHalves) && !ie_settings().managed) ie_error(err::kGeneral);
            return;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<Lgs*>(t);
            Record* size = (l->flags & il::lgs_flag::kFourthOperand) ? l->fourth.operand : nullptr;
            if (!ie_settings().managed && size && IE_GetValue(size) > 8 && !IE_value_failed)
                add_entry(aad, t, false, true);
            return;
        }
        default: ie_error(err::kGeneral);
    }
}

// The type of twice the width (a temporary that a double-width argument is
// passed in).
ValueTypeCode double_width_type(ValueTypeCode t) {
    switch (t) {
        case kI1: return kI2;
        case kI2: return kI4;
        case kI4: return kI8;
        case kU1: case kL1: return kU2;
        case kU2: case kL2: return kU4;
        case kU4: case kL4: return kU8;
        case kR4: return kR8;
        case kI8: case kU8: case kL8: case kR8: return kR16;
        case kR16: case kC16: return kC32;
        case kC8: return kC16;
        default: ie_error(err::kGeneral);
    }
}

// A register value passed by reference: its copy in memory, a scratch
// variable of its type or, double width, a reference of its type onto a
// scratch variable twice as wide.
Record* copy_to_temp(Record* v, bool double_width) {
    if (!double_width) {
        Var* copy = IE_ScratchVar(v->type);
        IE_Store(v->type, copy, v);
        return copy;
    }
    Var* wide = IE_ScratchVar(double_width_type(v->type));
    Lgs* copy = IE_CreateAXD(0, wide, nullptr, v->type);
    IE_Store(v->type, copy, v);
    return copy;
}

std::int32_t part_size(const Ctd* pair) { return il::type_property_table[pair->first->type].size; }

// The parts of a pair into a frame temporary at the offset, the second part
// `second_at` bytes above the first.
void store_parts(const Ctd* pair, Var* temporary, std::int32_t offset, std::int32_t second_at) {
    ValueTypeCode part = pair->first->type;
    Record* fp = IE_AreaBase(il::area_kind::kFp);
    IE_Store(part, IE_CreateBXD(offset, temporary, nullptr, fp, part), pair->first);
    IE_Store(part, IE_CreateBXD(offset + second_at, temporary, nullptr, fp, part), pair->second);
}

// A pair by reference: the address of a temporary holding its parts. The
// entry names the temporary after (its parts are read here).
Record* pair_by_reference(Ctd* pair, Record* fresh, bool double_width, il::Aae* entry) {
    ValueTypeCode t = pair->type;
    switch (t) {
        case kI8: case kU8: case kL8: case kC8: case kC16: case kC32: break;
        default: ie_error(err::kGeneral);
    }
    std::int32_t size = part_size(pair);
    Var* temporary;
    std::int32_t offset;
    if (!double_width) {
        temporary = IE_ScratchVar(t);
        offset = temporary->offset;
        store_parts(pair, temporary, offset, size);
    } else if (t == kC32) {
        // Two slots one after the other; the parts 32 bytes apart in the lower.
        allocate_frame_slot(ie_state().unit, kC32);
        offset = allocate_frame_slot(ie_state().unit, kC32);
        temporary = nullptr;
        store_parts(pair, temporary, offset, 2 * size);
    } else {
        temporary = IE_ScratchVar(double_width_type(t));
        offset = temporary->offset;
        store_parts(pair, temporary, offset, 2 * size);
    }
    IE_LoadAddress(fresh, IE_CreateBXD(offset, temporary, nullptr, IE_AreaBase(il::area_kind::kFp), t));
    if (entry) entry->value = temporary;
    return fresh;
}

// A COMPLEX pair by value: its parts stored together, the whole loaded.
Record* pair_by_value(Ctd* pair, il::Aae* entry) {
    ValueTypeCode t = pair->type;
    if (!il::type_in_class(t, il::type_class::kComplex)) ie_error(err::kGeneral);
    Var* temporary = IE_ScratchVar(t);
    ValueTypeCode part = pair->first->type;
    IE_Store(part, IE_CreateAXD(0, temporary, nullptr, part), pair->first);
    IE_Store(part, IE_CreateAXD(part_size(pair), temporary, nullptr, part), pair->second);
    Record* whole = IE_CreateTemp(t);
    IE_Load(t, whole, temporary);
    if (entry) entry->value = whole;
    return whole;
}

bool eight_byte_value(ValueTypeCode t) { return t == kI8 || t == kU8 || t == kR8 || t == kL8; }

std::vector<ArgSlot> make_slots(Record* target, il::Aad* aad, const std::vector<BoundEntry>& bound) {
    hidden_result_entry(target, aad);
    std::vector<ArgSlot> slots;
    const IeSettings& st = ie_settings();
    for (Record* r = aad->words[0]; r; r = r->link) {
        auto* e = static_cast<il::Aae*>(r);
        Record* v = e->value;
        if (is_kind(v, il::kind::kVtd) || is_kind(v, il::kind::kVct)) continue;
        auto taken = std::find_if(bound.begin(), bound.end(), [e](const BoundEntry& b) { return b.item == e; });
        if (taken != bound.end()) {
            slots.push_back({taken->entry, true});
        } else if (e->flags & kByValue) {
            if (!st.managed && !st.wide_addresses && eight_byte_value(v->type) && !is_kind(v, il::kind::kCnt)) {
                if (IE_isRegister(v)) {
                    Var* scratch = IE_ScratchVar(v->type);
                    IE_Store(v->type, scratch, v);
                    e->value = v = scratch;
                }
                Record* a = IE_CreateTemp(address_type());
                IE_LoadAddress(a, v);
                ValueTypeCode word = v->type == kR8 ? kU4 : kI4;
                slots.push_back({IE_CreateBXD(0, nullptr, nullptr, a, word), true});
                slots.push_back({IE_CreateBXD(4, nullptr, nullptr, a, word), true});
            } else if (!st.managed && is_kind(v, il::kind::kCnt) && st.push_words[v->type] == 2) {
                auto* c = static_cast<Cnt*>(v);
                slots.push_back({IE_ConstantWord(c, 2), true});
                slots.push_back({IE_ConstantWord(c, 1), true});
            } else {
                slots.push_back({v, true, (e->flags & kDoubleWidth) != 0, is_kind(v, il::kind::kCtd) ? e : nullptr});
            }
            if (is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kCtd)) e->value = nullptr;
        } else {
            bool double_width = (e->flags & kDoubleWidth) != 0;
            if (is_kind(v, il::kind::kStd) || is_kind(v, il::kind::kPrg) || (st.managed && is_kind(v, il::kind::kCnt)))
                e->value = v = copy_to_temp(v, double_width);
            slots.push_back({v, false, double_width, is_kind(v, il::kind::kCtd) ? e : nullptr});
        }
    }
    // The appended words: values, then references (or null addresses).
    if (auto* values = static_cast<il::Esd*>(aad->words[kAadAppendedValues])) {
        for (int i = 0; i < values->argument_count; ++i) {
            const il::EsdEntry& item = values->entries()[i];
            Record* v = item.kind == 3 ? il::make_il_constant(item.bytes[0], 0, static_cast<std::uint32_t>(
                                                                  reinterpret_cast<std::uintptr_t>(item.operand)))
                                       : item.operand;
            if (!v) ie_error(err::kIllegalBoundaryType);
            slots.push_back({v, true});
        }
    }
    if (auto* references = static_cast<il::Esd*>(aad->words[kAadAppendedReferences])) {
        for (int i = 0; i < references->argument_count; ++i) {
            const il::EsdEntry& item = references->entries()[i];
            if (item.kind == 1 && item.operand) {
                if (is_kind(item.operand, il::kind::kEsd)) IE_SetESD(static_cast<il::Esd*>(item.operand), true);
                slots.push_back({item.operand, false});
            } else {
                slots.push_back({il::zero_constant(address_type()), true});
            }
        }
    }
    return slots;
}

// The word of one slot, in a register or as an immediate.
Record* slot_word(const ArgSlot& slot) {
    Record* v = slot.value;
    Record* fresh = IE_CreateTemp(address_type());
    if (IE_ImportedProcedure(v)) {
        // The address the import-table entry holds.
        ie_state().forced_type = address_type();
        IE_Gen(3, mop::kLoad, fresh, IE_ImportEntry(v));
        return fresh;
    }
    if (procedure_kind(v)) {
        IE_ArgAddress(fresh, v);
        return fresh;
    }
    if (is_kind(v, il::kind::kCtd)) {
        auto* pair = static_cast<Ctd*>(v);
        return slot.by_value ? pair_by_value(pair, slot.entry) : pair_by_reference(pair, fresh, slot.double_width, slot.entry);
    }
    if (IE_isRegister(v)) {
        if (!slot.by_value) ie_error(err::kRegisterByReference);
        return v;
    }
    switch (v->kind) {
        case il::kind::kVar: case il::kind::kCnt: case il::kind::kAad: case il::kind::kBxd: case il::kind::kAxd:
        case il::kind::kExd: case il::kind::kEsd: case il::kind::kBtl:
            if (slot.by_value) {
                if (IE_isImmediate(v)) return v;
                Record* r = IE_CreateTemp(v->type);
                IE_LoadReg(r, v);
                return r;
            }
            if (is_kind(v, il::kind::kVar) && (static_cast<Var*>(v)->flags & il::var_flag::kIm) &&
                static_cast<Var*>(v)->attributes)
                v = static_cast<Var*>(v)->attributes;
            IE_ArgAddress(fresh, v);
            return fresh;
        default: ie_error(err::kIllegalBoundaryType);
    }
}

}  // namespace

std::vector<BoundEntry> IE_TakeBoundEntries(const il::Aad* aad) {
    std::vector<BoundEntry> bound;
    for (auto* e = static_cast<il::Aae*>(aad->words[0]); e; e = static_cast<il::Aae*>(e->link)) {
        if (!IE_PassesLink(e->value)) continue;
        auto* procedure = static_cast<Pud*>(e->value);
        Record* address = IE_CreateTemp(address_type());
        IE_ArgAddress(address, procedure);
        Record* entry = IE_CreateTemp(address_type());
        IE_CallRoutine(3, entry, IE_Service(kTakeBoundEntry), IE_ArgsByValue(nullptr, {IE_LinkFor(procedure), address}));
        bound.push_back({e, entry});
    }
    return bound;
}

void IE_GiveBoundEntries(const std::vector<BoundEntry>& bound) {
    if (bound.empty()) return;
    IE_CallRoutine(3, nullptr, IE_Service(kGiveBoundEntry), IE_ArgsByValue(nullptr, {bound.front().entry}));
}

bool IE_CalleePopsArgs(const il::Aad* aad) {
    if (ie_settings().opt_level == 0) return false;
    Record* callee = callee_record(ie_state().current_callee);
    if (is_kind(callee, il::kind::kPud) && is_stdcall_kind(static_cast<Pud*>(callee)->convention)) return true;
    if (is_kind(callee, il::kind::kSed) && is_stdcall_kind(static_cast<il::Sed*>(callee)->convention)) return true;
    return aad && is_stdcall_kind(aad->field);
}

Record* IE_SetArgs(Record* target, il::Aad* aad, const std::vector<BoundEntry>& bound) {
    std::vector<ArgSlot> slots = make_slots(target, aad, bound);
    IeState& s = ie_state();
    bool store = ie_switches().fast && !IE_CalleePopsArgs(aad);
    if (store) {
        for (std::size_t i = 0; i < slots.size(); ++i) {
            Record* w = slot_word(slots[i]);
            Lgs* at = IE_CreateBXD(static_cast<std::int32_t>(4 * i), nullptr, nullptr,
                                   IE_AreaBase(il::area_kind::kSp), w->type);
            s.forced_type = w->type;
            IE_Gen(3, mop::kStore, at, w);
        }
        std::uint32_t bytes = static_cast<std::uint32_t>(4 * slots.size());
        if (s.unit->outgoing_area_size < bytes) s.unit->outgoing_area_size = bytes;
    } else {
        // Frame slots are not addressed from a pushing esp: keep the frame pointer.
        if (ie_switches().fast) s.unit->frame_flags |= il::pud_frame::kFrameDemand;
        for (std::size_t i = slots.size(); i-- > 0;) {
            Record* w = slot_word(slots[i]);
            IE_Gen(2, mop::kPush, w)->type = w->type;
        }
    }
    aad->argument_bytes = static_cast<std::uint32_t>(slots.size()) * static_cast<std::uint32_t>(address_size());
    return nullptr;
}

void IE_SetESD(il::Esd* esd, bool nested) {
    IeState& s = ie_state();
    Record* block = nullptr;
    auto block_address = [&]() {
        if (!block) {
            block = IE_CreateTemp(address_type());
            IE_ArgAddress(block, esd);
        }
        return block;
    };
    if (!nested) block_address();
    std::int32_t offset = 0;
    int previous_alignment = 0;
    for (il::Esd* e = esd; e;) {
        if (e->list_kind == 5 || e->list_kind == 4 || (e->flags & 0x10)) ie_error(err::kInvalidType);
        for (int i = 0; i < e->argument_count; ++i) {
            il::EsdEntry& item = e->entries()[i];
            ValueTypeCode t = item.kind == 1   ? address_type()
                              : item.kind == 2 ? (item.operand ? item.operand->type : 0)
                                               : item.bytes[0];
            if (previous_alignment > 1) offset = (offset + previous_alignment - 1) / previous_alignment * previous_alignment;
            bool skipped = (item.flags & 0x06) != 0;
            switch (item.kind) {
                case 1: {
                    Record* op = item.operand;
                    if (is_kind(op, il::kind::kEsd)) IE_SetESD(static_cast<il::Esd*>(op), true);
                    if (skipped || is_kind(op, il::kind::kVtd)) break;
                    if (is_kind(op, il::kind::kPrg) || is_kind(op, il::kind::kStd)) {
                        Var* v = IE_ScratchVar(op->type);
                        IE_Store(op->type, v, op);
                        item.operand = op = v;
                    } else if (is_kind(op, il::kind::kCtd)) {
                        ie_error(err::kAreaKind);
                    } else if (!is_kind(op, il::kind::kVar) && !is_kind(op, il::kind::kCnt) && !is_kind(op, il::kind::kOud) &&
                               !il::is_lgs_kind(op->kind) && !is_kind(op, il::kind::kEsd) && !is_kind(op, il::kind::kNln) &&
                               !is_kind(op, il::kind::kVid) && !is_kind(op, il::kind::kFnd)) {
                        std::fprintf(il::error_stream(), " IE_SetESD : ESD(0x%x) -> %s-bo \n",
                                     static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(esd)),
                                     il::record_kind_name(op->kind));
                        ie_error(err::kEsdItem);
                    }
                    Record* a = IE_CreateTemp(address_type());
                    IE_ArgAddress(a, op);
                    s.forced_type = address_type();
                    IE_Store(address_type(), IE_CreateBXD(offset, nullptr, nullptr, block_address(), address_type()), a);
                    break;
                }
                case 2:
                    if (skipped || is_kind(item.operand, il::kind::kVtd)) break;
                    IE_Store(t, IE_CreateBXD(offset, nullptr, nullptr, block_address(), t), item.operand);
                    break;
                case 3: {
                    if (skipped) break;
                    auto word = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(item.operand));
                    Cnt* c = il::make_il_constant(t, 0, word);
                    IE_Store(t, IE_CreateBXD(offset, nullptr, nullptr, block_address(), t), c);
                    break;
                }
                default: ie_error(err::kEsdItemKind);
            }
            offset += il::type_property_table[t].size;
            previous_alignment = il::type_property_table[t].alignment;
        }
        if (s.emitted_count > 1024) {
            IE_NewBlock(nullptr);
            s.emitted_count = 0;
        }
        e = il::next_in_chain(e);
    }
    if (nested) return;
    if (ie_switches().fast) {
        s.forced_type = address_type();
        IE_Gen(3, mop::kStore, IE_CreateBXD(0, nullptr, nullptr, IE_AreaBase(il::area_kind::kSp), address_type()), block);
        auto bytes = static_cast<std::uint32_t>(address_size());
        if (s.unit->outgoing_area_size < bytes) s.unit->outgoing_area_size = bytes;
    } else {
        IE_Gen(2, mop::kPush, block)->type = address_type();
    }
}

}  // namespace rzq::back::ie
