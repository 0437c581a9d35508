// Memory operands split into base, scaled index and displacement; the bases
// of static entities (absolute, or biased from an area base register); host
// frames through the static link; operand boundaries.
#include <cstdio>
#include <cstring>

#include "back/frames.h"
#include "back/ie/ie.h"
#include "il/backend_env.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

bool based_var(const Record* e) { return is_kind(e, il::kind::kVar) && (static_cast<const Var*>(e)->flags2 & il::var_flag2::kBased); }
bool held_at_symbol(const Record* e) {
    return is_kind(e, il::kind::kVar) && (static_cast<const Var*>(e)->flags2 & il::var_flag2::kHeldAtSymbol);
}

bool non_stack(const Record* e) {
    if (is_kind(e, il::kind::kBtl) || is_kind(e, il::kind::kCom)) return true;
    switch (entity_area(e)) {
        case 7: case 9: case 11: case 15: case 19: case 20: return true;
        default: return false;
    }
}

// The short form: the entity lies in the first 254 bytes of a static area
// whose base register the block caches.
bool short_form(const Record* e) {
    const IeSettings& s = ie_settings();
    if (!s.imagebase || s.pic) return false;
    if (!e || !(e->kind == il::kind::kVar || e->kind == il::kind::kCnt || e->kind == il::kind::kEsd)) return false;
    int area = entity_area(e);
    if (area != 7 && area != 9 && area != 20) return false;
    std::int32_t offset = entity_offset(e);
    return offset >= 0 && offset < 2 * s.short_disp_high;
}

Var* static_base_var(int area) {
    int i = area == 7 ? 0 : area == 9 ? 1 : 2;
    IE_make_static_base_vars();
    return ie_state().static_base_vars[i];
}

Record* new_address_temp() { return IE_CreateTemp(address_type()); }

}  // namespace

std::int32_t entity_offset(const Record* e) {
    if (is_kind(e, il::kind::kVar)) return static_cast<const Var*>(e)->offset;
    if (is_kind(e, il::kind::kCnt)) return static_cast<const Cnt*>(e)->slot_offset;
    if (is_kind(e, il::kind::kEsd)) return static_cast<const il::Esd*>(e)->offset;
    return 0;
}

int entity_area(const Record* e) {
    if (is_kind(e, il::kind::kVar)) return static_cast<const Var*>(e)->area_kind;
    if (is_kind(e, il::kind::kCnt)) return static_cast<const Cnt*>(e)->storage_class;
    if (is_kind(e, il::kind::kEsd)) return static_cast<const il::Esd*>(e)->area_kind;
    return 0;
}

il::Adc* IE_CreateADC(std::int32_t offset, Record* entity) {
    if (!entity) ie_error(err::kGeneral);
    if (is_kind(entity, il::kind::kAxd)) entity = entity->link;
    switch (entity->kind) {
        case il::kind::kVar:
            if (static_cast<Var*>(entity)->alignment == 0) {
                std::fprintf(il::error_stream(), " VAR's basic_boundary is ZERO (0x%x) \n",
                             static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(entity)));
                ie_error(err::kZeroAlignment);
            }
            break;
        case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kLbd: case il::kind::kCnt:
        case il::kind::kOud: case il::kind::kBtl: case il::kind::kSed: case il::kind::kEsd: case il::kind::kCom:
        case il::kind::kNln: case il::kind::kVid: case il::kind::kFnd: break;
        default:
            std::fprintf(il::error_stream(), "%s(%d):invalid substance(0x%x=%s)\n", "IE_CreateADC", 79,
                         static_cast<unsigned>(entity->kind), il::record_kind_name(entity->kind));
            ie_error(err::kInvalidType);
    }
    ValueTypeCode type = ie_settings().pic ? kU4 : address_type();
    il::Adc* a = il::make_adc(type, offset, entity);
    a->alignment = il::type_property_table[type].alignment;
    return a;
}

bool IE_UseStaticBase(Record* reg, Record* operand) {
    if (ie_settings().managed || !short_form(operand)) return false;
    ie_state().forced_type = address_type();
    IE_Gen(3, mop::kMove, reg, IE_CreateADC(0, static_base_var(entity_area(operand))));
    return true;
}

void IE_LoadBaseAddress(Record* reg, AddressParts& parts, Record* operand) {
    Record* e = is_kind(operand, il::kind::kAxd) ? operand->link : operand;
    if (ie_settings().managed) {
        parts.base = IE_CreateADC(0, e);
        parts.flags |= parts::kAdcBase;
        return;
    }
    if (held_at_symbol(e)) {
        // The variable's storage is reached through the pointer at its symbol
        // (for COMMON, at its block's symbol: the import-table entry).
        Record* holder = entity_area(e) == 11 ? static_cast<Var*>(e)->storage_group : e;
        if (!holder) ie_error(err::kGeneral);
        ie_state().forced_type = address_type();
        IE_Gen(3, mop::kLoad, reg, IE_CreateAXD(0, holder, nullptr, address_type()));
        return;
    }
    if (IE_UseStaticBase(reg, operand)) return;
    std::int32_t d = is_kind(operand, il::kind::kAxd) ? static_cast<Lgs*>(operand)->displacement : 0;
    parts.base = IE_CreateADC(d, e);
    parts.flags |= parts::kAdcBase;
}

namespace {

// Managed code addresses one base: an absolute entity, or a register that
// already holds base plus index.
void reduce_managed_parts(AddressParts& p, Record* operand) {
    p.flags |= parts::kManaged;
    if (is_kind(operand, il::kind::kVar) && (static_cast<Var*>(operand)->flags2 & il::var_flag2::kHostAssociated) &&
        static_cast<Var*>(operand)->area_kind != 11)
        p.displacement = IE_host_slot_offset(static_cast<Var*>(operand));
    bool addressable = is_kind(operand, il::kind::kPud) || is_kind(operand, il::kind::kErd) ||
                       is_kind(operand, il::kind::kInd) || is_kind(operand, il::kind::kLbd) ||
                       is_kind(operand, il::kind::kVar) || is_kind(operand, il::kind::kAxd);
    if ((p.flags & parts::kAdcBase) && !addressable) {
        Record* r = new_address_temp();
        ie_state().forced_type = address_type();
        IE_Gen(3, mop::kAddr, r, operand);
        p.base = r;
        p.flags &= ~parts::kAdcBase;
    }
    switch (p.flags) {
        case parts::kManaged: break;
        case parts::kManaged | parts::kAdcBase: p.displacement = 0; break;
        case parts::kManaged | parts::kIndex: {
            Record* sum = new_address_temp();
            IE_GenAdd(address_type(), sum, p.base, p.index);
            p.base = sum;
            p.index = nullptr;
            p.flags &= ~parts::kIndex;
            break;
        }
        default: ie_error(err::kManagedAddress);
    }
}

}  // namespace

Record* IE_find_slot(Record* value) {
    // Storage layout keeps no slot records: none is found.
    (void)value;
    ie_error(0xf1000a);
}

Record* IE_find_host_entry(const Var* v) {
    // Storage layout keeps no host-link lists: no record is found.
    (void)v;
    ie_error(err::kGeneral);
}

std::int32_t IE_host_slot_offset(const Var* v) {
    IE_find_host_entry(v);
    return 0;
}

Var* IE_FindFdivflag() {
    Pud* unit = ie_state().unit;
    while (unit && unit->parent) unit = unit->parent;
    for (Var* v = unit ? unit->variables : nullptr; v; v = static_cast<Var*>(v->link)) {
        if (v->flags & il::var_flag::kNumbered || !v->name.spelling) continue;
        if (std::strcmp(v->name.spelling->text(), "__fdivflag") == 0) return v;
    }
    ie_error(err::kGeneral);
}

AddressParts IE_SplitAddress(Record* operand) {
    IeState& s = ie_state();
    bool managed = ie_settings().managed;
    AddressParts p;
    Record* e = nullptr;
    bool base_done = false;
    std::int32_t host_local_shift = 0;
    switch (operand->kind) {
        case il::kind::kVar: case il::kind::kCnt: case il::kind::kEsd: case il::kind::kNln: case il::kind::kVid:
        case il::kind::kFnd: e = operand; break;
        case il::kind::kBxd: case il::kind::kExd: {
            Record* b = static_cast<Lgs*>(operand)->second;
            if (b && !IE_isRegister(b)) {
                Record* r = new_address_temp();
                IE_LoadReg(r, b);
                b = r;
            }
            p.base = b;
            base_done = true;
            break;
        }
        case il::kind::kAxd: e = operand->link; break;
        default: {
            Record* r = new_address_temp();
            IE_LoadBaseAddress(r, p, operand);
            if (!(p.flags & parts::kAdcBase)) p.base = r;
            base_done = true;
            break;
        }
    }
    if (!base_done) {
        if (managed || non_stack(e)) {
            if (short_form(e)) {
                Var* area_var = static_base_var(entity_area(e));
                Record* cached = IE_get_static_base(area_var);
                if (ie_switches().l || !cached) {
                    cached = new_address_temp();
                    IE_LoadBaseAddress(cached, p, e);
                    IE_set_static_base(area_var, cached);
                }
                p.base = cached;
            } else {
                Record* r = new_address_temp();
                IE_LoadBaseAddress(r, p, operand);
                if (!(p.flags & parts::kAdcBase)) p.base = r;
            }
        } else {
            int level = is_kind(e, il::kind::kVar) ? static_cast<Var*>(e)->nesting_level : s.unit->nesting_level;
            if (level == s.unit->nesting_level) {
                p.base = IE_AreaBase(il::area_kind::kFp);
            } else {
                p.base = IE_HostFrame(static_cast<Var*>(e));
                // A host's local lies below the host's header block, as the
                // frame pass places the host's own references to it.
                if (entity_offset(e) <= 0) host_local_shift = -(kNestedHeaderBlock - 8);
                else p.base = IE_HostArgumentBase(static_cast<Var*>(e), p.base);
            }
        }
    }
    if (il::is_lgs_kind(operand->kind)) {
        Record* index = static_cast<Lgs*>(operand)->first;
        if (index) {
            p.flags |= parts::kIndex;
            if (IE_isRegister(index)) {
                p.index = index;
            } else {
                p.index = IE_CreateTemp(address_type());
                IE_LoadReg(p.index, index);
            }
        }
        p.scale = static_cast<Lgs*>(operand)->mode & 3;
    }
    bool adc = p.flags & parts::kAdcBase;
    switch (operand->kind) {
        case il::kind::kVar: case il::kind::kCnt: case il::kind::kEsd: case il::kind::kNln: case il::kind::kVid:
        case il::kind::kFnd:
            if (based_var(e)) p.displacement = 0;
            else if (short_form(e)) p.displacement = entity_offset(e) + ie_settings().short_disp_low;
            else p.displacement = adc ? 0 : entity_offset(e);
            break;
        case il::kind::kBxd: p.displacement = static_cast<Lgs*>(operand)->displacement; break;
        case il::kind::kExd: {
            // The base of a POINTER or ALLOCATABLE variable is its data's own.
            const Record* link = operand->link;
            const bool held = is_kind(link, il::kind::kVar) &&
                              (static_cast<const Var*>(link)->flags2 & il::var_flag2::kDescriptorHeld);
            p.displacement = static_cast<Lgs*>(operand)->displacement + (held ? 0 : entity_offset(link));
            break;
        }
        case il::kind::kAxd: {
            std::int32_t d = static_cast<Lgs*>(operand)->displacement;
            if (based_var(e)) p.displacement = d;
            else if (short_form(e)) p.displacement = d + entity_offset(e) + ie_settings().short_disp_low;
            else p.displacement = adc ? d : d + entity_offset(e);
            break;
        }
        default: p.displacement = 0; break;
    }
    p.displacement += host_local_shift;
    if (managed) reduce_managed_parts(p, operand);
    return p;
}

int IE_GetBoundary(int a, int b, int t) {
    if (b != 0) return (b & 1) ? 1 : b;
    if (a != 0) return a;
    switch (t) {
        case 1: case 5: case 15: case 17: return 1;
        case 2: case 6: case 25: return 2;
        case 3: case 4: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 16: case 26:
        case 29: case 30: return 4;
        default:
            std::fprintf(il::error_stream(), "IE_GetBoundary:illegal type(%x)\n", static_cast<unsigned>(t));
            ie_error(err::kIllegalBoundaryType);
    }
}

int IE_GetOperandBoundary(const Record* op) {
    if (!op) ie_error(err::kTypeError);
    switch (op->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<const Var*>(op);
            return IE_GetBoundary(v->alignment, v->boundary, v->type);
        }
        case il::kind::kCnt: return IE_GetBoundary(static_cast<const Cnt*>(op)->alignment, 0, op->type);
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<const Lgs*>(op);
            return IE_GetBoundary(l->alignment, l->phase_bytes[0], l->type);
        }
        case il::kind::kTed: return static_cast<const il::Ted*>(op)->alignment;
        default: ie_error(err::kBoundaryKind);
    }
}

// ---- host frames ------------------------------------------------------------------------

namespace {

// A word of the unit's frame header (its static link at kStaticLinkOffset).
Lgs* frame_header_word(std::int32_t displacement) {
    Lgs* word = IE_CreateBXD(displacement, nullptr, nullptr, IE_AreaBase(il::area_kind::kFp), address_type());
    word->flags |= il::lgs_flag::kFrameHeaderWord;
    return word;
}

// The unit's own static link word, at its fixed place in the frame header.
Lgs* static_link_word() { return frame_header_word(kStaticLinkOffset); }

// The frame pointer of the procedure n >= 1 levels out.
Record* frame_levels_out(int n) {
    Record* r = new_address_temp();
    ie_state().forced_type = address_type();
    IE_Gen(3, mop::kLoad, r, static_link_word());
    for (int i = 1; i < n; ++i) {
        Record* next = new_address_temp();
        ie_state().forced_type = address_type();
        IE_Gen(3, mop::kLoad, next, IE_CreateBXD(kStaticLinkOffset, nullptr, nullptr, r, address_type()));
        r = next;
    }
    return r;
}

bool has_static_link(const Pud* unit) {
    return (unit->unit_flags & il::pud_flag::kInternal) && !(unit->frame_flags & il::pud_frame::kNoStaticLink);
}

// Whether the prologue keeps the static link that arrives in ecx: a
// procedure whose host is not a module.
bool keeps_static_link(const Pud* unit) {
    return unit->parent && unit->parent->unit_kind != 7 && !(unit->frame_flags & il::pud_frame::kNoStaticLink);
}

}  // namespace

Record* IE_HostFrame(const Var* v) {
    if (ie_settings().managed) return nullptr;
    Pud* unit = ie_state().unit;
    int n = v ? unit->nesting_level - v->nesting_level : 1;
    if (n < 1 || (n != 1 && !has_static_link(unit))) ie_error(err::kLevelDistance);
    return frame_levels_out(n);
}

Record* IE_HostArgumentBase(const Var* v, Record* frame) {
    const Pud* host = ie_state().unit;
    while (host && host->nesting_level > v->nesting_level) host = host->parent;
    if (!host || !align_stack(host)) return frame;
    Record* r = new_address_temp();
    ie_state().forced_type = address_type();
    IE_Gen(3, mop::kLoad, r, IE_CreateBXD(kArgumentBaseOffset, nullptr, nullptr, frame, address_type()));
    return r;
}

bool IE_PassesLink(const Record* r) {
    if (!is_kind(r, il::kind::kPud) || ie_settings().managed || il::type_property_table[address_type()].size != 4)
        return false;
    // A parallel region's unit takes its link from the fork-join.
    const auto* p = static_cast<const Pud*>(r);
    return keeps_static_link(p) && !(p->prl_marks & il::pud_prl::kParallelRegion);
}

Record* IE_LinkFor(const Pud* procedure) {
    Pud* unit = ie_state().unit;
    int n = unit->nesting_level - (procedure->nesting_level - 1);
    if (n < 0 || (n > 0 && !keeps_static_link(unit))) ie_error(err::kLevelDistance);
    if (n > 0) return frame_levels_out(n);
    Record* r = new_address_temp();
    ie_state().forced_type = address_type();
    IE_Gen(3, mop::kAddr, r, frame_header_word(0));
    return r;
}

void IE_store_static_link(Pud*, Var* a) {
    if (!a || !(a->flags2 & il::var_flag2::kStaticLinkInFrame)) return;
    Record* t = new_address_temp();
    IE_Load(address_type(), t, a);
    IE_Store(address_type(), static_link_word(), t);
}

void IE_clear_prg_marks(Pud* unit) {
    if (ie_settings().managed) return;
    for (Prg* p = unit->prgs; p; p = static_cast<Prg*>(p->link)) value_mark(p) &= ~kPrgMark;
}

}  // namespace rzq::back::ie
