#include "opt/unit_state.h"

#include <cstdio>
#include <cstring>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/regions.h"
#include "opt/switches.h"

namespace rzq::opt {

CurrentUnit& current() {
    static CurrentUnit c;
    return c;
}

MpUnitState*& state_chain() {
    static MpUnitState* head = nullptr;
    return head;
}

namespace {
MpUnitState*& whole_program_state() {
    static MpUnitState* s = nullptr;
    return s;
}
bool is_cud(const il::Record* r) { return r && r->kind == il::kind::kCud; }
// The last state of the chain, so that appending does not walk it.
MpUnitState*& last_state() {
    static MpUnitState* s = nullptr;
    return s;
}
// The longest glgbit_length of the chain, kept while only saves change it.
struct LongestLength {
    bool known = false;
    int value = 0;
};
LongestLength& longest_length() {
    static LongestLength l;
    return l;
}
int chain_longest_length() {
    LongestLength& l = longest_length();
    if (!l.known) {
        int longest = 0;
        for (MpUnitState* c = state_chain(); c; c = c->next)
            if (c->glgbit_length > longest) longest = c->glgbit_length;
        l = {true, longest};
    }
    return l.value;
}
}  // namespace

void unit_state_lengths_changed() { longest_length().known = false; }

MpUnitState* unit_state_of(il::Record* unit) {
    if (!unit) return nullptr;
    if (is_cud(unit)) {
        MpUnitState* s = whole_program_state();
        return s && s->owner == unit ? s : nullptr;
    }
    return reinterpret_cast<MpUnitState*>(static_cast<il::Pud*>(unit)->mp_state);
}

MpUnitState* new_unit_state(il::Record* owner) {
    auto* s = static_cast<MpUnitState*>(il::alloc_perm(sizeof(MpUnitState)));
    std::memset(static_cast<void*>(s), 0, sizeof *s);
    s->owner = owner;
    if (is_cud(owner)) {
        whole_program_state() = s;
        s->next = state_chain();
        state_chain() = s;
    } else {
        static_cast<il::Pud*>(owner)->mp_state = reinterpret_cast<il::Record*>(s);
        MpUnitState*& last = last_state();
        if (!state_chain()) last = nullptr;
        MpUnitState** tail = last ? &last->next : &state_chain();
        while (*tail) tail = &(*tail)->next;
        *tail = s;
        last = s;
    }
    unit_state_lengths_changed();
    return s;
}

void reset_unit_states() {
    state_chain() = nullptr;
    whole_program_state() = nullptr;
    last_state() = nullptr;
    unit_state_lengths_changed();
    current() = CurrentUnit{};
}

MpUnitState* MP_restore_unit_state(il::Record* unit) {
    if (!mpa_switches().per_unit_state) return nullptr;
    CurrentUnit& u = current();
    u.owner = unit;
    MpUnitState* s = unit_state_of(unit);
    if (!s) return nullptr;
    if (is_cud(unit)) {
        u.bvals_num = s->global_s;
        u.bvale_num = s->global_e;
    } else {
        u.bvals_num = s->alias_st;
        u.bvale_num = s->alias_en;
    }
    u.bvgrs_num = s->bvgrs_nm;
    u.bvgre_num = s->bvgre_nm;
    u.bvgns_num = s->bvgns_nm;
    u.bvgne_num = s->bvgne_nm;
    u.glgbit_length = s->glgbit_length;
    u.algbit_length = s->algbit_length;
    u.bvmxn_num = s->bvmxn_nm;
    u.aliasbvd_tbl = s->aliasbvd_tbl;
    u.outside_bvd = s->outside_bvd;
    u.call_touched_bvd = s->call_touched_bvd;
    u.third_bvd = s->third_bvd;
    u.cc_prg_bvd = s->cc_prg_bvd;
    u.host_visible_bvd = s->host_visible_bvd;
    u.adref_bvd = s->adref_bvd;
    u.collection_word = s->collection_word;
    u.other_outside_bvd = s->other_outside_bvd;
    u.common_member_bvd = s->common_member_bvd;
    if (s->cid_overflow) u.cid_overflow = true;
    MpUnitState* whole = whole_program_state();
    std::uint32_t pointers = whole ? whole->flags & state_flag::kUsesPointers : 0;
    s->flags = (s->flags & ~state_flag::kUsesPointers) | pointers;
    u.uses_pointers = pointers != 0;
    for (Bvd* v : u.scratch)
        if (v) clear_bvd(v, u.glgbit_length);
    return s;
}

MpUnitState* MP_save_unit_state(il::Record* unit) {
    if (!mpa_switches().per_unit_state) return nullptr;
    CurrentUnit& u = current();
    MpUnitState* s = unit_state_of(unit);
    if (s) {
        s->alias_st = static_cast<std::int16_t>(u.bvals_num);
        s->alias_en = static_cast<std::int16_t>(u.bvale_num);
        s->bvgrs_nm = static_cast<std::int16_t>(u.bvgrs_num);
        s->bvgre_nm = static_cast<std::int16_t>(u.bvgre_num);
        s->bvgns_nm = static_cast<std::int16_t>(u.bvgns_num);
        s->bvgne_nm = static_cast<std::int16_t>(u.bvgne_num);
        const int before = s->glgbit_length;
        s->glgbit_length = static_cast<std::int16_t>(u.glgbit_length);
        LongestLength& l = longest_length();
        if (l.known && s->glgbit_length >= l.value)
            l.value = s->glgbit_length;
        else if (l.known && before == l.value && s->glgbit_length < before)
            l.known = false;
        s->algbit_length = static_cast<std::int16_t>(u.algbit_length);
        s->bvmxn_nm = static_cast<std::int16_t>(u.bvmxn_num);
        s->cid_overflow = u.cid_overflow;
        s->aliasbvd_tbl = u.aliasbvd_tbl;
        s->outside_bvd = u.outside_bvd;
        s->call_touched_bvd = u.call_touched_bvd;
        s->third_bvd = u.third_bvd;
        s->cc_prg_bvd = u.cc_prg_bvd;
        s->host_visible_bvd = u.host_visible_bvd;
        s->adref_bvd = u.adref_bvd;
        s->collection_word = u.collection_word;
        s->other_outside_bvd = u.other_outside_bvd;
        s->common_member_bvd = u.common_member_bvd;
        MpUnitState* whole = whole_program_state();
        std::uint32_t pointers = whole ? whole->flags & state_flag::kUsesPointers : 0;
        s->flags = (s->flags & ~state_flag::kUsesPointers) | pointers;
    }
    u.glgbit_length = chain_longest_length();
    u.owner = nullptr;
    return s;
}

Bvd* MP_cid_entry(il::Pud* unit, il::Record* operand) {
    CurrentUnit& u = current();
    MpUnitState* s = unit_state_of(unit);
    if (!s || u.aliasbvd_tbl != s->aliasbvd_tbl) {
        std::fprintf(il::error_stream(), "%s,%d:Invalid current pud. \n", "rzqjdopn", 1095);
        il::backend_internal_error(0x420000);
    }
    int id = coordinate_id_of(operand);
    if (!u.aliasbvd_tbl || id < 0 || id > u.bvale_num) return nullptr;
    return u.aliasbvd_tbl[id];
}

MpaWorkArea*& work_area() {
    static MpaWorkArea* area = nullptr;
    return area;
}

MpaWorkArea* new_work_area() {
    auto* w = static_cast<MpaWorkArea*>(il::alloc_local(sizeof(MpaWorkArea)));
    w->slots[slot::kKindByte].word = 0;
    work_area() = w;
    return w;
}

void clear_work_slots(int first, int last) {
    MpaWorkArea* w = work_area();
    if (!w) return;
    for (int i = first; i <= last; ++i) w->slots[i].pointer = nullptr;
}

void set_region_slots(il::Scr* s) {
    MpaWorkArea* w = work_area();
    if (!w) return;
    w->slots[slot::kCurrentRegion].pointer = s;
    w->slots[slot::kRegionDef].pointer = s->def;
    w->slots[slot::kRegionRef].pointer = s->ref;
    w->slots[slot::kRegionBusy].pointer = s->box;
    w->slots[slot::kRegionExits].pointer = s->exits;
    w->slots[slot::kRegionEntry].pointer = s->first_member;
}

int& phase_mode() {
    static int mode = 0;
    return mode;
}

il::Pud*& current_pud() {
    static il::Pud* unit = nullptr;
    return unit;
}

void MP_dataflow_for_gs() {
    phase_mode() = 1;
    il::Cud* cud = il::current_compile_unit();
    if (!cud->first_unit) return;
    new_work_area();
    reset_scratch_chain();
    MP_reset_dataflow_vectors();
    MP_dataflow_collect();
    for (il::Pud* p = il::next_pud(0, nullptr); p; p = il::next_pud(0, p)) {
        if (!p->first_block) continue;
        current_pud() = p;
        MP_restore_unit_state(p);
        MP_dataflow_analyze();
        MP_save_unit_state(p);
    }
}

// ---- blocks and gens --------------------------------------------------------------

namespace {
il::Gen* as_gen(il::Record* r) {
    return r && r->kind == il::kind::kGen ? static_cast<il::Gen*>(r) : nullptr;
}
bool is_pseudo(const il::Gen* g) {
    return (il::opcode_property_table[static_cast<std::uint16_t>(g->opcode)].flags &
            il::opflag::kMarker) != 0;
}
}  // namespace

il::Gen* gen_previous(il::Gen* gen) {
    if (!gen || il::is_begin_marker(gen->opcode)) return nullptr;
    return as_gen(reinterpret_cast<il::Record*>(gen->previous));
}

il::Gen* gen_previous_in_block(il::Gen* gen, il::Oud* block) {
    if (!gen || gen == block->begin_marker()) return nullptr;
    return as_gen(reinterpret_cast<il::Record*>(gen->previous));
}

void MP_oud_busy_on_entry(il::Oud* block, Bvd* destination) {
    auto* ref = static_cast<Bvd*>(block->ref);
    auto* box = static_cast<Bvd*>(block->box);
    auto* dbr = static_cast<Bvd*>(block->dbr);
    int length = current().glgbit_length;
    clear_bvd(destination, length);
    if (ref) {
        std::memcpy(destination->bits(), ref->bits(),
                    static_cast<std::size_t>(length < ref->length ? length : ref->length));
        destination->flags = ref->flags;
    }
    if (box) MP_bv_or(destination, box);
    if (dbr) {
        MP_bv_not(dbr);
        MP_bv_and(destination, dbr);
        MP_bv_not(dbr);
    }
}

il::Gen* MP_oud_first_gen(il::Oud* block) { return block->begin_marker(); }

namespace {
bool trailing_control(il::Gen* g) {
    int op = g->opcode;
    if (op == 96) {
        il::Record* first = g->operand(1);
        return first && first->kind == il::kind::kBtl;
    }
    return (op >= 152 && op <= 174) || op == 77 || op == 78 || op == 176 || op == 181 ||
           op == 122 || op == 216 || op == 224 || op == 225;
}
}  // namespace

il::Gen* MP_oud_insert_point(il::Oud* block) {
    il::Gen* s = gen_previous(block->end);
    if (!s) return block->begin_marker();
    // A statement marker after the block's branch is not its head.
    while (trailing_control(s) && gen_previous_in_block(s, block)) s = gen_previous_in_block(s, block);
    il::Gen* p = trailing_control(s) ? s : as_gen(s->link);
    while (p && (p->opcode == 176 || p->opcode == 181) && as_gen(p->link)) p = as_gen(p->link);
    il::Gen* before = gen_previous(p);
    return before ? before : p;
}

void MP_gen_unlink(il::Gen* gen) { il::unlink_gen(gen); }

void MP_oud_insert_before_last(il::Oud* block, il::Gen* gen) {
    il::Gen* before = gen_previous(block->end);
    il::insert_gen_after(gen, before ? static_cast<il::Record*>(before) : nullptr);
}

il::Gen* MP_gen_next_real(il::Gen* gen) {
    for (il::Gen* g = gen ? as_gen(gen->link) : nullptr; g; g = as_gen(g->link))
        if (!is_pseudo(g)) return g;
    return nullptr;
}

il::Gen* MP_gen_prev_real(il::Gen* gen) {
    for (il::Gen* g = gen_previous(gen); g; g = gen_previous(g))
        if (!is_pseudo(g)) return g;
    return nullptr;
}

il::Gen* MP_oud_first_real_gen(il::Oud* block) { return MP_gen_next_real(block->begin_marker()); }
il::Gen* MP_oud_last_real_gen(il::Oud* block) { return MP_gen_prev_real(block->end); }

std::uint32_t MP_int_constant_value(il::Record* constant) {
    auto* c = static_cast<il::Cnt*>(constant);
    if (c->type == il::type::kI8 || c->type == il::type::kU8 || c->type == il::type::kL8)
        il::backend_internal_error(0xf10004);
    return c->word(0);
}

// ---- message texts -------------------------------------------------------------------

namespace {
MessageText*& message_list() {
    static MessageText* head = nullptr;
    return head;
}
}  // namespace

void MP_record_message_text(il::Record* statement, const char* text) {
    auto* m = static_cast<MessageText*>(il::alloc_perm(sizeof(MessageText)));
    m->offset = 0;
    m->statement = statement;
    std::size_t n = text ? std::strlen(text) : 0;
    if (n > sizeof m->text - 1) n = sizeof m->text - 1;  // longer texts are cut
    if (n) std::memcpy(m->text, text, n);
    m->text[n] = '\0';
    m->next = message_list();
    message_list() = m;
}

void MP_clear_message_texts() { message_list() = nullptr; }
MessageText* message_texts() { return message_list(); }

}  // namespace rzq::opt
