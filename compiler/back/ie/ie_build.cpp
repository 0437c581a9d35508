// Machine gens at the insertion point, value slots, PRG values, frame
// temporaries, the unit's fixed register values and blocks opened inside an
// expansion.
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "back/ie/ie.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/memory_pool.h"
#include "il/type_descriptors.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

int static_area_index(int area) { return area == 7 ? 0 : area == 9 ? 1 : area == 20 ? 2 : -1; }

Std& as_std(Record* v) { return *static_cast<Std*>(v); }

Gen* make_marker(int opcode) {
    Gen* g = il::new_gen(opcode, kNone, nullptr);
    return g;
}

}  // namespace

std::uint8_t& value_register(Record* v) { return as_std(v).attribute; }
std::uint8_t& value_mark(Record* v) { return as_std(v).flags1; }
std::uint8_t& value_flags(Record* v) { return as_std(v).flags2; }
std::int16_t& value_uses(Record* v) { return as_std(v).use_count; }


bool IE_same_operation(int machine_opcode) {
    int il_opcode = ie_state().scratch_gen->opcode;
    if ((machine_opcode & 0xff) == (il_opcode & 0xff)) return true;
    if (machine_opcode == mop::kCmp && ((il_opcode >= 56 && il_opcode <= 61) || (il_opcode >= 160 && il_opcode <= 165)))
        return true;
    if (il_opcode == 11 &&
        (machine_opcode == mop::kMove || machine_opcode == mop::kAdd || machine_opcode == mop::kSub ||
         machine_opcode == mop::kSll))
        return true;
    if (il_opcode == 12 &&
        (machine_opcode == mop::kMove || machine_opcode == mop::kAdd || machine_opcode == mop::kSrl ||
         machine_opcode == mop::kSra))
        return true;
    return false;
}

ValueTypeCode IE_gen_type(int opcode, ValueTypeCode candidate) {
    IeState& s = ie_state();
    if (s.forced_type) return s.forced_type;
    if (s.scratch_gen && IE_same_operation(opcode)) return s.scratch_gen->type;
    return candidate;
}

void IE_clear_operand_marks(Gen* gen) {
    int n = il::operand_count(gen->opcode);
    for (int i = 1; i <= n; ++i) {
        Record* r = gen->operand(i);
        if (!r) continue;
        switch (r->kind) {
            case il::kind::kVar:
                if (static_cast<Var*>(r)->area_kind == il::area_kind::kFp && !ie_settings().frame_operands)
                    ie_error(err::kGeneral);
                break;
            case il::kind::kStd: value_mark(r) &= ~kMarkSeen; break;
            case il::kind::kCtd: {
                auto* c = static_cast<Ctd*>(r);
                if (is_kind(c->first, il::kind::kStd)) value_mark(c->first) &= ~kMarkSeen;
                if (is_kind(c->second, il::kind::kStd)) value_mark(c->second) &= ~kMarkSeen;
                break;
            }
            case il::kind::kBxd: {
                auto* l = static_cast<Lgs*>(r);
                Record* parts[4] = {l->link, l->first, l->second,
                                    (l->flags & il::lgs_flag::kFourthData) ? nullptr : l->fourth.operand};
                for (Record* p : parts)
                    if (is_kind(p, il::kind::kStd)) value_mark(p) &= ~kMarkSeen;
                break;
            }
            default: break;
        }
    }
}

Gen* IE_Gen(int count, int opcode, Record* o1, Record* o2, Record* o3, Record* o4, Record* o5, Record* o6,
            Record* o7) {
    if (count < 1 || count > 8) {
        std::fprintf(il::error_stream(), "IE_Gen: operand count %d\n", count);
        ie_error(err::kGeneral);
    }
    IeState& s = ie_state();
    s.emitted_count++;
    Gen* g;
    if (!s.insert_point && il::operand_count(s.current_gen->opcode) < il::operand_count(opcode)) {
        ValueTypeCode forced = s.forced_type;
        s.forced_type = 0;
        IE_Gen(1, mop::kCont);
        s.forced_type = forced;
    }
    if (!s.insert_point) {
        g = s.current_gen;
        Record* next = g->link;
        Record** previous = g->previous;
        std::uint32_t id = g->id;
        std::uint32_t visited = g->flags & kGenVisited;
        int n = il::operand_count(g->opcode);
        std::memset(g->operands(), 0, sizeof(Record*) * n);
        g->flags = visited;
        g->vector_length = 0;
        g->extra = nullptr;
        g->link = next;
        g->previous = previous;
        g->id = id;
        s.insert_point = g;
    } else {
        g = il::new_gen(opcode, kNone, s.insert_point);
        g->id = s.current_gen->id;
        s.insert_point = g;
    }
    g->opcode = static_cast<std::int16_t>(opcode);
    int n = il::operand_count(opcode);
    if (!g->extra) {
        g->extra = il::new_perm_record<il::Hdi>(il::kind::kHdi, sizeof(std::uint32_t) * n);
    }
    if (opcode > 768) g->vector_length = s.scratch_gen->vector_length;
    Record* given[7] = {o1, o2, o3, o4, o5, o6, o7};
    int given_count = count - 1;
    ValueTypeCode type = 0;
    switch (opcode) {
        case mop::kLoad:
            type = o1 ? o1->type : 0;
            g->flags |= s.scratch_gen->flags & kLoadCopiedFlags;
            break;
        case mop::kStore: type = o1 ? o1->type : 0; break;
        case mop::kDiv:
            g->flags |= s.scratch_gen->flags & kDivideCopiedFlags;
            type = given_count >= 2 && o2 ? IE_gen_type(opcode, o2->type) : 0;
            break;
        case mop::kFcmpi:
        case mop::kCmp: {
            auto real = [](int t) { return t == kR4 || t == kR8 || t == kR16; };
            if (real(s.scratch_gen->type) && o2 && real(o2->type)) {
                int il_op = s.scratch_gen->opcode;
                if (il_op == 58 || il_op == 61 || il_op == 162 || il_op == 165)
                    g->extra->bytes[0] &= ~attr::kFloatCompare;
                else
                    g->extra->bytes[0] |= attr::kFloatCompare;
            }
            type = given_count >= 2 && o2 ? IE_gen_type(opcode, o2->type) : 0;
            break;
        }
        case mop::kCall:
            g->flags |= s.scratch_gen->flags & kCallCopiedFlags;
            if (s.mark_next_call) {
                g->extra->bytes[0] |= attr::kMarkedCall;
                s.mark_next_call = false;
            }
            if (is_kind(o2, il::kind::kInd)) {
                std::uint32_t key = static_cast<il::Ind*>(o2)->key;
                if (key >= 521 && key <= 524) g->extra->bytes[0] |= attr::kHelperKind;
            }
            type = o1 ? IE_gen_type(opcode, o1->type) : 0;
            break;
        case mop::kGoto:
        case mop::kSid:
        case mop::kEfu: type = 0; break;
        case mop::kVload:
        case mop::kVstore:
        case mop::kVlcp:
        case mop::kVstx: type = o2 ? IE_gen_type(opcode, o2->type) : 0; break;
        default: type = given_count >= 2 && o2 ? IE_gen_type(opcode, o2->type) : 0; break;
    }
    if (opcode == mop::kLoad || opcode == mop::kStore) type = s.forced_type ? s.forced_type : type;
    g->type = type;
    for (int i = 0; i < given_count && i < n; ++i) g->operands()[i] = given[i];
    // A STD in slot 1 is the result, which this operation defines.
    if (n >= 1 && is_kind(o1, il::kind::kStd) && !il::reads_slot_one(opcode)) o1->link = g;
    s.forced_type = 0;
    IE_clear_operand_marks(g);
    return g;
}

Record* IE_CreateTemp(ValueTypeCode type) {
    if (ie_settings().split && (type == kI8 || type == kU8 || type == kL8)) {
        ValueTypeCode half = type == kI8 ? kI4 : type == kU8 ? kU4 : kL4;
        return IE_CreateCTD(type, IE_CreateTemp(half), IE_CreateTemp(half));
    }
    Std* s = il::new_std(type);
    s->attribute = kNoRegister;
    return s;
}

Record* IE_NewPrg(ValueTypeCode type) {
    if (ie_settings().split && (type == kI8 || type == kU8 || type == kL8)) {
        ValueTypeCode half = type == kI8 ? kI4 : type == kU8 ? kU4 : kL4;
        return IE_CreateCTD(type, IE_NewPrg(half), IE_NewPrg(half));
    }
    Prg* p = il::new_prg(type, ie_state().unit);
    p->register_number = kNoRegister;
    return p;
}

Ctd* IE_CreateCTD(ValueTypeCode type, Record* first, Record* second) { return il::new_ctd(type, first, second); }
Ctd* IE_CreateDerivedPair(Record* first, Record* second) { return IE_CreateCTD(kStruct, first, second); }

namespace {
Var* frame_temp(Pud* unit, ValueTypeCode type, std::int32_t offset) {
    Var* v = il::new_perm_record<Var>(il::kind::kVar);
    v->type = type;
    v->storage_class = il::storage_class::kAuto;
    v->area_kind = 2;
    v->offset = offset;
    v->descriptor = il::type_descriptor(type);
    v->alignment = il::type_property_table[type].alignment;
    v->nesting_level = unit->nesting_level;
    v->name.number = ++il::backend_env().variable_counter;
    v->flags = (v->flags | il::var_flag::kNumbered | il::var_flag::kBase1 | il::var_flag::kBase2) &
               ~il::var_flag::kStaticBase;
    v->attribute_byte |= il::var_attribute::kAllocated | il::var_attribute::kMadeByExpansion;
    v->coordinate_id = -1;
    v->link = unit->variables;
    unit->variables = v;
    return v;
}
}  // namespace

Var* IE_new_frame_temp(Pud* unit, ValueTypeCode type) {
    return frame_temp(unit, type, allocate_frame_slot(unit, type));
}

Var* IE_new_scratch_var(ValueTypeCode type, std::int32_t offset) {
    return frame_temp(ie_state().unit, type, ie_settings().managed ? 0 : offset);
}

Var* IE_ScratchVar(ValueTypeCode type) {
    IeState& s = ie_state();
    ScratchEntry** tail = &s.scratch;
    for (ScratchEntry* e = s.scratch; e; e = e->next) {
        if (!e->busy && e->type == type) {
            e->busy = true;
            return e->variable;
        }
        tail = &e->next;
    }
    auto* e = static_cast<ScratchEntry*>(il::alloc_local(sizeof(ScratchEntry)));
    e->busy = true;
    e->type = type;
    e->variable = IE_new_scratch_var(type, allocate_frame_slot(s.unit, type));
    *tail = e;
    return e->variable;
}

void IE_reset_scratch_vars() { ie_state().scratch = nullptr; }

void IE_release_scratch_vars() {
    for (ScratchEntry* e = ie_state().scratch; e; e = e->next) e->busy = false;
}

void IE_trim_scratch_vars() {
    if (ie_settings().opt_level >= 3) {
        int bytes = 0;
        for (ScratchEntry* e = ie_state().scratch; e; e = e->next)
            if (e->busy) bytes += il::type_property_table[e->type].size;
        if (bytes <= 32) return;
    }
    IE_release_scratch_vars();
}

Record* IE_AreaBase(int area) {
    IeState& s = ie_state();
    Pud* unit = s.unit;
    if (area == 0) {
        s.got_base = nullptr;
        s.cw_var = nullptr;
        if (!ie_settings().managed) {
            il::pud_fp_var(unit);
            il::pud_sp_var(unit);
        }
        return nullptr;
    }
    if (ie_settings().managed) ie_error(err::kGeneral);
    switch (area) {
        case il::area_kind::kSp: return il::pud_sp_var(unit);
        case il::area_kind::kFp: return il::pud_fp_var(unit);
        case il::area_kind::kGotBase:
            if (!s.got_base) {
                if (ie_switches().new_pic)
                    s.got_base = IE_NewPrg(address_type());
                else
                    s.got_base = il::new_area_base_var(unit, il::area_kind::kGotBase);
            }
            return s.got_base;
        case il::area_kind::kCw:
            if (!s.cw_var) s.cw_var = il::new_area_base_var(unit, il::area_kind::kCw);
            return s.cw_var;
        default: ie_error(err::kAreaKind);
    }
}

Prg* IE_CondCode(ValueTypeCode type) {
    IeState& s = ie_state();
    if (!type) {
        s.cc_float = il::new_prg(kCc, s.unit);
        s.cc_float->register_number = 1;
        s.cc_int = il::new_prg(kCc, s.unit);
        s.cc_int->register_number = 0;
        return nullptr;
    }
    if (il::type_in_class(type, il::type_class::kInteger | il::type_class::kLogicalOrCharacter)) return s.cc_int;
    if (il::type_in_class(type, il::type_class::kReal)) return s.cc_float;
    ie_error(err::kGeneral);
}

void IE_make_static_base_vars() {
    IeState& s = ie_state();
    if (s.static_base_vars[0]) return;
    static const int kAreas[3] = {7, 9, 20};
    static const std::uint32_t kNumbers[3] = {154649, 5963, 893};
    for (int i = 0; i < 3; ++i) {
        Var* v = il::new_perm_record<Var>(il::kind::kVar);
        v->storage_class = il::storage_class::kStatic;
        v->alignment = 4;
        v->area_kind = static_cast<std::uint8_t>(kAreas[i]);
        v->name.number = kNumbers[i];
        v->flags = il::var_flag::kNumbered | (kAreas[i] == 7 ? il::var_flag::kStaticBase : 0);
        v->attribute_byte = il::var_attribute::kAllocated | il::var_attribute::kMadeByExpansion;
        v->offset = -ie_settings().short_disp_low;
        v->coordinate_id = -1;
        s.static_base_vars[i] = v;
    }
}

void IE_reset_static_bases() {
    for (auto& c : ie_state().static_base_cache) c = nullptr;
}

Record* IE_get_static_base(const Var* v) {
    int i = static_area_index(v->area_kind);
    if (i < 0) ie_error(err::kGeneral);
    return ie_state().static_base_cache[i];
}

void IE_set_static_base(const Var* v, Record* value) {
    int i = static_area_index(v->area_kind);
    if (i < 0) ie_error(err::kGeneral);
    ie_state().static_base_cache[i] = value;
}

Oud* IE_NewBlock(Gen* chain) {
    IeState& s = ie_state();
    IE_reset_static_bases();
    Gen* begin = make_marker(mop::kSid);
    auto* b = il::new_perm_record<Oud>(il::kind::kOud);
    Gen* end = IE_Gen(1, mop::kEfu);
    Oud* current = s.block;
    b->link = current->link;
    current->link = b;
    b->previous = current;
    if (b->link) static_cast<Oud*>(b->link)->previous = b;
    b->begin = begin;
    begin->previous = &b->begin;
    b->end = current->end;
    b->flags |= current->flags & il::kOudCopiedToSplits;
    b->minus_one_words[0] = b->minus_one_words[1] = -1;
    const auto* ob = s.unit_options;
    if (ob && ob->optimization_level != 0) {
        b->minus_one_words[0] = current->minus_one_words[0];
        b->minus_one_words[1] = current->minus_one_words[1];
    }
    current->end = end;
    Record* rest = end->link;
    end->link = nullptr;
    begin->link = rest;
    if (rest && rest->kind == il::kind::kGen) static_cast<Gen*>(rest)->previous = &begin->link;
    b->label_id = ++il::backend_env().block_counter;
    if (il::Pud* u = s.unit; u && u->last_block == current) u->last_block = b;
    s.current_gen = begin;
    s.insert_point = nullptr;
    IE_Gen(2, mop::kSid, s.block_label);
    for (Gen* g = chain; g;) {
        Gen* next = static_cast<Gen*>(g->operand(1));
        g->operand(1) = b;
        g = next && next->kind == il::kind::kGen ? next : nullptr;
    }
    s.block = b;
    return b;
}

}  // namespace rzq::back::ie
