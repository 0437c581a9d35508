// Block rewriting: a backward local pass over the block's temporaries, then
// a forward pass that gives every operand its register, tracks what each
// register holds, evicts values when registers run out and inserts the
// spill loads and stores of values that live in frame slots.
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>

#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/ra/ra_internal.h"
#include "back/ra/ra_opcodes.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/unit_records.h"

namespace rzq::back::ra {

namespace {

// What the local pass knows of one temporary of the block.
struct Slot {
    int last_use = -1;  // gen index of its last read
    int refs = 0;
    int fixed = -1;
    bool avoid_0_2 = false;
    bool avoid_1 = false;
    bool across_call = false;
    int preferred = -1;
    std::int32_t spill = 0;
    bool loaded = false;  // loaded from its spill slot
    bool stored = false;  // stored to its spill slot
};

struct RegEntry {
    il::Record* holder = nullptr;
    bool clean = false;
    int stamp = -1;
};

struct BlockState {
    il::Oud* block = nullptr;
    std::vector<il::Gen*> gens;
    int index = 0;
    std::unordered_map<const il::Record*, Slot> temps;
    RegEntry regs[32];
    RegisterUsePair block_busy;
    RegisterUsePair gen_busy;
    il::Gen* current = nullptr;
};
BlockState& bs() {
    static BlockState s;
    return s;
}

const int kOrderA[] = {0, 1, 2, 4, 5, 3, 6, 7};
const int kOrderB[] = {3, 6, 7, 0, 1, 2, 4, 5};
const int kOrderC[] = {1, 4, 5, 3, 6, 7, 0, 2};
const int kOrderD[] = {3, 6, 7, 1, 4, 5, 0, 2};


bool is_temp(const il::Record* r) { return r && r->kind == il::kind::kStd; }

// An operand that takes a general register here: integer values other than
// condition codes (x87 values belong to FRA, SSE values to the SSE phase).
bool takes_register(const il::Record* r) { return is_integer_temporary(r); }

RaCoordRecord* candidate_record(const il::Record* r) {
    if (!r || r->kind != il::kind::kPrg) return nullptr;
    int id = coordinate_of(r);
    RaUnitState& u = ra_unit();
    if (id < 1 || id >= static_cast<int>(u.coords.size())) il::report_internal_error(0x810001);
    return &u.coords[static_cast<std::size_t>(id)];
}

// The register a value keeps for the whole unit: fixed or assigned; -1 none.
int own_register(const il::Record* v) {
    int r = -1;
    if (ra_fixed_register(v, &r)) return r;
    if (RaCoordRecord* c = candidate_record(v))
        if ((c->flags & coord_flag::kAllocated) && c->reg >= 0) return c->reg;
    return -1;
}

int held_in(const il::Record* v) {
    for (int r = 0; r < 8; ++r)
        if (bs().regs[r].holder == v) return r;
    return -1;
}

std::int32_t& spill_slot_of(const il::Record* v) {
    if (RaCoordRecord* c = candidate_record(v)) return c->spill_displacement;
    return bs().temps[v].spill;
}

il::Lgs* frame_slot_reference(const il::Record* v) {
    std::int32_t& slot = spill_slot_of(v);
    if (slot == 0) slot = allocate_frame_slot(ra_unit().unit, v->type);
    return il::make_lgs(il::kind::kBxd, v->type, slot, nullptr, 0, nullptr, il::pud_fp_var(ra_unit().unit), nullptr,
                        nullptr, nullptr);
}

il::Gen* previous_gen(il::Gen* g) {
    // The predecessor's link word is its first member.
    il::Record** word = g->previous;
    auto* r = reinterpret_cast<il::Record*>(word);
    if (!r || r->kind != il::kind::kGen) return nullptr;
    return static_cast<il::Gen*>(r);
}

void spill_load(il::Record* v, int reg, il::Gen* before) {
    il::Gen* prev = previous_gen(before);
    if (prev && prev->opcode == opc::kStore && (prev->flags & kSpillCode) && prev->operand(2) == v &&
        primary_register(prev, 2) == reg)
        return;
    il::Gen* g = il::new_gen(opc::kLoad, v->type, il::ListPosition(before->previous), v, frame_slot_reference(v));
    set_registers(g, 1, reg);
    set_registers(g, 2, reg::kEbp);
    g->flags |= kSpillCode;
    if (bs().block) bs().block->flags |= kBlockReloads;
    if (is_temp(v))
        bs().temps[v].loaded = true;
    else if (RaCoordRecord* c = candidate_record(v))
        c->flags |= coord_flag::kLoaded;
}

void spill_store(il::Record* v, int reg, il::Gen* before) {
    il::Gen* prev = previous_gen(before);
    if (prev && prev->opcode == opc::kLoad && (prev->flags & kSpillCode) && prev->operand(1) == v &&
        primary_register(prev, 1) == reg)
        return;
    il::Gen* g = il::new_gen(opc::kStore, v->type, il::ListPosition(before->previous), frame_slot_reference(v), v);
    set_registers(g, 1, reg::kEbp);
    set_registers(g, 2, reg);
    g->flags |= kSpillCode;
    if (is_temp(v))
        bs().temps[v].stored = true;
    else if (RaCoordRecord* c = candidate_record(v))
        c->flags |= coord_flag::kStored;
}

// Whether the holder of a register is read after the current gen.
bool needed_later(const il::Record* v) {
    if (!v) return false;
    if (is_temp(v)) {
        auto it = bs().temps.find(v);
        return it != bs().temps.end() && it->second.last_use > bs().index;
    }
    return true;  // unit-level values live on in their slots or registers
}

// A temporary whose last read is the current gen.
bool read_by_current(const il::Record* v) {
    if (!is_temp(v)) return false;
    auto it = bs().temps.find(v);
    return it != bs().temps.end() && it->second.last_use == bs().index;
}

// Frees a register before the current gen, storing its holder when it is
// read later and its slot does not hold its value ("clean"); for a source
// of the current gen, also when the gen itself has still to read it.
void evict(int reg, bool for_source = false) {
    RegEntry& e = bs().regs[reg];
    il::Record* v = e.holder;
    if (reg == 4 || reg == 5 || !v) {
        e = RegEntry{};
        return;
    }
    if (!e.clean && (needed_later(v) || (for_source && read_by_current(v)))) spill_store(v, reg, bs().current);
    if (own_register(v) == reg && !is_temp(v))
        if (RaCoordRecord* c = candidate_record(v)) c->flags |= coord_flag::kEvicted;
    e = RegEntry{};
}

void hold(int reg, il::Record* v, bool clean) {
    RegEntry& e = bs().regs[reg];
    e.holder = v;
    e.clean = clean;
    e.stamp = bs().index;
    ra_unit().unit_use.set(reg);
}

bool excluded_for(const il::Record* v, int reg, bool avoid_gen_busy, bool ignore_block_busy = false) {
    BlockState& s = bs();
    if (reg == 4 || reg == 5) return true;
    if (reg == 3 && reserved_ebx()) return true;
    if (!ignore_block_busy && s.block_busy.has(reg)) return true;
    int size = il::type_property_table[v->type].size;
    if (size <= 2 && (reg == 6 || reg == 7)) return true;
    if (is_temp(v)) {
        const Slot& slot = s.temps[v];
        if (slot.avoid_0_2 && (reg == 0 || reg == 2)) return true;
        if (slot.avoid_1 && reg == 1) return true;
    }
    if (avoid_gen_busy && s.gen_busy.has(reg)) return true;
    return false;
}

// Frees v's own register for it. A candidate sharing the register is dead
// where v is written: it goes without a store.
void take_own_register(int own, const il::Record* v) {
    il::Record* holder = bs().regs[own].holder;
    if (!holder || holder == v) return;
    if (!is_temp(holder) && own_register(holder) == own)
        bs().regs[own] = RegEntry{};
    else
        evict(own, true);  // kept when the current gen still reads it
}

// A register for a value that has none.
int choose_register(il::Record* v, bool avoid_gen_busy) {
    BlockState& s = bs();
    int own = own_register(v);
    if (own >= 0) {
        take_own_register(own, v);
        return own;
    }
    bool across = is_temp(v) && s.temps[v].across_call;
    int preferred = is_temp(v) ? s.temps[v].preferred : -1;
    if (!ra_switches().pair('b') && preferred >= 0 && preferred < 8 && !excluded_for(v, preferred, avoid_gen_busy) &&
        (!s.regs[preferred].holder || s.regs[preferred].holder == v))
        return preferred;
    const int* order = across ? kOrderB : kOrderA;
    if (preferred == 10 && !reserved_ebx()) order = across ? kOrderD : kOrderC;
    for (int pass = 0; pass < 2; ++pass) {
        bool ignore_busy = pass == 1;
        for (int i = 0; i < 8; ++i) {
            int r = order[i];
            if (excluded_for(v, r, avoid_gen_busy, ignore_busy)) continue;
            if (!s.regs[r].holder || s.regs[r].holder == v) return r;
        }
        // None free: the one used longest ago, sparing first a temporary
        // the current gen still reads.
        int oldest = -1;
        for (int spare = 1; spare >= 0 && oldest < 0; --spare)
            for (int i = 0; i < 8; ++i) {
                int r = order[i];
                if (excluded_for(v, r, true, ignore_busy) || s.regs[r].stamp >= s.index) continue;
                if (spare && read_by_current(s.regs[r].holder)) continue;
                if (oldest < 0 || s.regs[r].stamp < s.regs[oldest].stamp) oldest = r;
            }
        if (oldest >= 0) {
            evict(oldest, true);
            return oldest;
        }
    }
    std::fprintf(il::error_stream(), "ra: no register left\n");
    il::report_internal_error(0x810001);
}

// The register of a source value, loaded from its slot when it is in none.
int use_register(il::Record* v) {
    BlockState& s = bs();
    int r = held_in(v);
    if (r >= 0) {
        s.regs[r].stamp = s.index;
        return r;
    }
    bool has_slot = spill_slot_of(v) != 0;
    if (is_temp(v) && !has_slot) {
        std::fprintf(il::error_stream(), "ra: temporary read before its definition\n");
        il::report_internal_error(0x810001);
    }
    r = choose_register(v, true);
    if (s.regs[r].holder && s.regs[r].holder != v) evict(r, true);
    spill_load(v, r, s.current);
    hold(r, v, true);
    return r;
}

// Puts a source value into a given register.
void place_in(il::Record* v, int reg) {
    BlockState& s = bs();
    if (s.regs[reg].holder == v) return;
    if (s.regs[reg].holder) evict(reg);
    int from = held_in(v);
    if (from >= 0) {
        il::Gen* g = new_move_before(s.current, v, v);
        set_registers(g, 1, reg);
        set_registers(g, 2, from);
        bool clean = s.regs[from].clean;
        s.regs[from] = RegEntry{};
        hold(reg, v, clean);
        return;
    }
    spill_load(v, reg, s.current);
    hold(reg, v, true);
}

void free_dying() {
    BlockState& s = bs();
    for (int r = 0; r < 8; ++r) {
        il::Record* v = s.regs[r].holder;
        if (v && is_temp(v) && !needed_later(v)) s.regs[r] = RegEntry{};
    }
}

// ---- the local pass -------------------------------------------------------------------

void note_temp_use(il::Record* r, int index) {
    if (!r) return;
    if (r->kind == il::kind::kCtd) {
        note_temp_use(static_cast<il::Ctd*>(r)->first, index);
        note_temp_use(static_cast<il::Ctd*>(r)->second, index);
        return;
    }
    if (il::is_lgs_kind(r->kind)) {
        note_temp_use(lgs_base(r), index);
        note_temp_use(lgs_index(r), index);
        return;
    }
    if (!is_temp(r) || !takes_register(r)) return;
    Slot& slot = bs().temps[r];
    if (slot.last_use < 0) slot.last_use = index;
    ++slot.refs;
}

bool is_source_position(const il::Gen* g, int k) {
    switch (g->opcode) {
    case opc::kStore: case opc::kCvstore: case opc::kStorei: case opc::kPush: case opc::kReturn: case opc::kJmp:
        return true;
    case opc::kCmp: case opc::kLcmp: case opc::kBtest: return k >= 2;
    case opc::kEntry: case opc::kGoto: return false;
    default:
        if (il::opcode_property_table[g->opcode].flags & il::opflag::kControl) return k >= 2;
        return k >= 2;
    }
}

void local_pass() {
    BlockState& s = bs();
    for (int i = static_cast<int>(s.gens.size()) - 1; i >= 0; --i) {
        il::Gen* g = s.gens[static_cast<std::size_t>(i)];
        if (is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        int n = il::operand_count(g->opcode);
        il::Record* result = g->operand(1);
        // A dead definition of a temporary.
        if (n >= 1 && is_temp(result) && takes_register(result) && !is_source_position(g, 1)) {
            auto it = s.temps.find(result);
            bool read = it != s.temps.end() && it->second.last_use >= 0;
            if (!read && g->opcode != opc::kCall && g->opcode != opc::kVcallpe && g->opcode != opc::kDivmod &&
                (g->opcode == opc::kMove || g->opcode == opc::kLoad || g->opcode == opc::kAddr ||
                 is_two_address(g->opcode) || g->opcode == opc::kConv)) {
                delete_gen(g);
                continue;
            }
            s.temps[result];
        }
        if (result && result->kind == il::kind::kCtd &&
            (g->opcode == opc::kCall || g->opcode == opc::kVcallpe || g->opcode == opc::kConv ||
             g->opcode == opc::kReturn)) {
            auto* pair = static_cast<il::Ctd*>(result);
            if (is_temp(pair->first)) ra_fix_register(pair->first, 0);
            if (is_temp(pair->second)) ra_fix_register(pair->second, 2);
        }
        if (g->opcode == opc::kCall || g->opcode == opc::kVcallpe) {
            if (is_temp(result)) ra_fix_register(result, 0);
            // Every temporary live here lives across the call.
            for (auto& [value, slot] : s.temps)
                if (slot.last_use > i && value != result) slot.across_call = true;
        }
        // NEG and NOT work in place: their operand prefers the result's register.
        const bool in_place = (g->opcode == opc::kUmin || g->opcode == opc::kNot) && !is_floating_type(g->type);
        if ((g->opcode == opc::kMove || in_place) && is_temp(g->operand(2))) {
            int r = own_register(result);
            if (r < 0 && is_temp(result)) r = s.temps[result].preferred;
            if (r >= 0) s.temps[g->operand(2)].preferred = r;
        }
        if (is_shift(g->opcode)) {
            if (is_temp(result)) s.temps[result].avoid_1 = true;
            if (is_temp(g->operand(2))) s.temps[g->operand(2)].avoid_1 = true;
        }
        // An integer product is the two-operand IMUL: its third operand may
        // be in any register (under -Kalignsp a word value may have no other
        // than eax, ecx and edx).
        if (g->opcode == opc::kMult && !is_floating_type(g->type)) {
            if (is_temp(result)) ra_fix_register(result, 0);
            if (is_temp(g->operand(2))) ra_fix_register(g->operand(2), 0);
        }
        if (g->opcode == opc::kDivmod) {
            if (result && result->kind == il::kind::kCtd) {
                auto* pair = static_cast<il::Ctd*>(result);
                if (is_temp(pair->first)) ra_fix_register(pair->first, 0);
                if (is_temp(pair->second)) ra_fix_register(pair->second, 2);
            }
            if (is_temp(g->operand(2))) ra_fix_register(g->operand(2), 0);
            if (is_temp(g->operand(3))) s.temps[g->operand(3)].avoid_0_2 = true;
        }
        for (int k = 1; k <= n; ++k) {
            il::Record* r = g->operand(k);
            if (!r) continue;
            if (il::is_lgs_kind(r->kind) || is_source_position(g, k)) note_temp_use(r, i);
        }
        if (is_string_gen(g->opcode)) note_temp_use(string_count(g), i);
    }
    for (auto& [value, slot] : s.temps) {
        int r = -1;
        if (ra_fixed_register(value, &r)) slot.fixed = r;
    }
}

// ---- the forward pass -------------------------------------------------------------------

int storage_base_register(il::Record* base) {
    if (!base) return -1;
    if (base->kind == il::kind::kVar) {
        int area = static_cast<il::Var*>(base)->area_kind;
        return area == il::area_kind::kFp ? reg::kEbp : area == il::area_kind::kSp ? reg::kEsp : -1;
    }
    if (takes_register(base)) return use_register(base);
    return -1;
}

void give_source(il::Gen* g, int k) {
    il::Record* r = g->operand(k);
    BlockState& s = bs();
    if (!r) return;
    if (r->kind == il::kind::kCtd) {
        // A register pair: the first part's register, the second part's as the secondary.
        auto* pair = static_cast<il::Ctd*>(r);
        int first = takes_register(pair->first) ? use_register(pair->first) : -1;
        if (first >= 0) s.gen_busy.set(first);
        int second = takes_register(pair->second) ? use_register(pair->second) : -1;
        if (second >= 0) s.gen_busy.set(second);
        // A pair of x87 values keeps the stack positions FRA gave it.
        if (first >= 0 || second >= 0) set_registers(g, k, first, second);
        return;
    }
    if (il::is_lgs_kind(r->kind)) {
        int base = storage_base_register(lgs_base(r));
        if (base >= 0) s.gen_busy.set(base);
        int index = -1;
        if (takes_register(lgs_index(r))) {
            index = use_register(lgs_index(r));
            s.gen_busy.set(index);
        }
        set_registers(g, k, base, index);
        return;
    }
    if (r->kind == il::kind::kVar) {
        int base = storage_base_register(r);
        if (base >= 0) set_registers(g, k, base);
        return;
    }
    if (!takes_register(r)) return;
    int reg = use_register(r);
    s.gen_busy.set(reg);
    set_registers(g, k, reg);
}

// Before a call: registers the call clobbers give up values needed after it.
void clobber_for_call() {
    BlockState& s = bs();
    RegisterUsePair clobber = call_clobbered_set();
    for (int r = 0; r < 8; ++r)
        if (clobber.has(r) && s.regs[r].holder) evict(r);
}

void define(il::Gen* g, int reg_for_result) {
    il::Record* v = g->operand(1);
    BlockState& s = bs();
    if (s.regs[reg_for_result].holder && s.regs[reg_for_result].holder != v) evict(reg_for_result);
    int old = held_in(v);
    if (old >= 0 && old != reg_for_result) s.regs[old] = RegEntry{};
    hold(reg_for_result, v, false);
    set_registers(g, 1, reg_for_result);
}

void rewrite_gen(il::Gen* g) {
    BlockState& s = bs();
    s.current = g;
    s.gen_busy = RegisterUsePair{};
    int op = g->opcode;
    int n = il::operand_count(op);
    il::Record* result = n >= 1 ? g->operand(1) : nullptr;
    bool result_is_source = n >= 1 && is_source_position(g, 1);

    // Sources with fixed places first.
    if (op == opc::kReturn && result && result->kind == il::kind::kCtd) {
        auto* pair = static_cast<il::Ctd*>(result);
        if (takes_register(pair->first)) place_in(pair->first, reg::kEax);
        s.gen_busy.set(reg::kEax);
        if (takes_register(pair->second)) place_in(pair->second, reg::kEdx);
        set_registers(g, 1, reg::kEax, reg::kEdx);
    } else if (op == opc::kReturn && takes_register(result)) {
        place_in(result, reg::kEax);
        set_registers(g, 1, reg::kEax);
    } else if (is_shift(op) && takes_register(g->operand(3))) {
        place_in(g->operand(3), reg::kEcx);
        s.gen_busy.set(reg::kEcx);
        set_registers(g, 3, reg::kEcx);
    } else if (is_string_gen(op) && takes_register(string_count(g))) {
        // Its pinned copy is in ecx already (the legalisation's move).
        int r = use_register(string_count(g));
        s.gen_busy.set(r);
    } else if (op == opc::kDivmod && takes_register(g->operand(2))) {
        place_in(g->operand(2), reg::kEax);
        s.gen_busy.set(reg::kEax);
        set_registers(g, 2, reg::kEax);
        if (s.regs[reg::kEdx].holder) evict(reg::kEdx);
        s.gen_busy.set(reg::kEdx);
    }
    // Sources that have a register of their own go first: taking it later
    // would evict another source the gen already reads from it.
    for (int pass = 0; pass < 2; ++pass)
        for (int k = 1; k <= n; ++k) {
            if (k == 1 && !result_is_source) {
                if (pass == 1 && result && il::is_lgs_kind(result->kind)) give_source(g, 1);
                continue;
            }
            if (op == opc::kReturn && k == 1) continue;
            if (is_shift(op) && k == 3 && takes_register(g->operand(3))) continue;
            if (op == opc::kDivmod && k == 2 && takes_register(g->operand(2))) continue;
            if ((op == opc::kCall || op == opc::kVcallpe) && k != 2) continue;
            il::Record* r = g->operand(k);
            const bool own = r && r->kind != il::kind::kCtd && !il::is_lgs_kind(r->kind) && takes_register(r) &&
                             own_register(r) >= 0;
            if (own == (pass == 0)) give_source(g, k);
        }
    // A call's register-pair result is defined below, in eax:edx.
    if ((op == opc::kCall || op == opc::kVcallpe) && !(result && result->kind == il::kind::kCtd)) {
        clobber_for_call();
        if (takes_register(result)) define(g, reg::kEax);
        free_dying();
        return;
    }
    if (op == opc::kDivmod) {
        // The quotient comes out in eax, the remainder in edx.
        free_dying();
        il::Record* parts[2] = {result, nullptr};
        if (result && result->kind == il::kind::kCtd) {
            parts[0] = static_cast<il::Ctd*>(result)->first;
            parts[1] = static_cast<il::Ctd*>(result)->second;
        }
        const int regs[2] = {reg::kEax, reg::kEdx};
        for (int i = 0; i < 2; ++i) {
            if (!parts[i] || !takes_register(parts[i])) continue;
            if (s.regs[regs[i]].holder && s.regs[regs[i]].holder != parts[i]) evict(regs[i]);
            int old = held_in(parts[i]);
            if (old >= 0 && old != regs[i]) s.regs[old] = RegEntry{};
            hold(regs[i], parts[i], false);
        }
        set_registers(g, 1, reg::kEax, reg::kEdx);
        return;
    }
    if (result && result->kind == il::kind::kCtd && !result_is_source) {
        if (op == opc::kCall || op == opc::kVcallpe) clobber_for_call();
        auto* pair = static_cast<il::Ctd*>(result);
        // A two-address value stays where its second operand was read (found
        // before the dying sources let their registers go).
        const int in_place = pair->first == g->operand(2) ? held_in(pair->first) : -1;
        free_dying();
        int regs[2] = {-1, -1};
        il::Record* parts[2] = {pair->first, pair->second};
        for (int i = 0; i < 2; ++i) {
            if (!takes_register(parts[i])) continue;
            int fixed = -1;
            int r = i == 0 ? in_place : -1;
            if (r < 0) r = ra_fixed_register(parts[i], &fixed) ? fixed : choose_register(parts[i], true);
            if (s.regs[r].holder && s.regs[r].holder != parts[i]) evict(r);
            hold(r, parts[i], false);
            s.gen_busy.set(r);
            regs[i] = r;
        }
        set_registers(g, 1, regs[0], regs[1]);
        return;
    }
    if (result && result->kind == il::kind::kVar && !result_is_source) {
        int base = storage_base_register(result);
        if (base >= 0) set_registers(g, 1, base);
    }
    if (result_is_source || !takes_register(result)) {
        free_dying();
        return;
    }
    int reg = -1;
    // An integer conditional move keeps its destination when the condition
    // fails: the destination stays in the register that holds it, or is
    // loaded from its slot into one first.
    if (op >= opc::kMovecsFirst && op <= opc::kMovecsLast && !is_floating_type(g->type)) {
        int held = held_in(result);
        if (held < 0 && spill_slot_of(result) != 0) held = use_register(result);
        if (held >= 0) {
            define(g, held);
            free_dying();
            return;
        }
    }
    if (is_two_address(op) && !is_floating_type(g->type) && takes_register(g->operand(2))) {
        // Two-address form: the result is written in the second operand's register.
        il::Record* second = g->operand(2);
        reg = held_in(second);
        // The second operand lives on: keep its value in memory.
        if (second != result && reg >= 0) evict(reg);
        if (reg >= 0) s.regs[reg] = RegEntry{};
        int own = own_register(result);
        if (own >= 0 && own != reg) {
            // The result has a register of its own: move the second operand there first.
            take_own_register(own, result);
            il::Gen* m = new_move_before(g, second, second);
            set_registers(m, 1, own);
            set_registers(m, 2, reg);
            set_registers(g, 2, own);
            reg = own;
        }
    } else {
        bool reuse = op == opc::kMove || op == opc::kLoad || op == opc::kAddr || op == opc::kConv || op == opc::kUmin ||
                     op == opc::kNot;
        if (reuse) free_dying();
        int fixed = -1;
        if (ra_fixed_register(result, &fixed)) {
            reg = fixed;
        } else {
            reg = choose_register(result, !reuse);
        }
        // NEG and NOT change their operand in place: a result in another
        // register takes a copy of the operand first.
        const int source = primary_register(g, 2);
        if ((op == opc::kUmin || op == opc::kNot) && !is_floating_type(g->type) && takes_register(g->operand(2)) &&
            source >= 0 && source != reg) {
            if (s.regs[reg].holder && s.regs[reg].holder != result) evict(reg);
            il::Gen* m = new_move_before(g, g->operand(2), g->operand(2));
            set_registers(m, 1, reg);
            set_registers(m, 2, source);
            set_registers(g, 2, reg);
        }
    }
    define(g, reg);
    free_dying();
}

// Calls f on what an operand names: itself, the registers of a pair, the
// address parts of a reference.
template <class F>
void each_name(const il::Record* r, F f) {
    if (!r) return;
    f(r);
    if (il::is_lgs_kind(r->kind)) {
        const auto* m = static_cast<const il::Lgs*>(r);
        f(m->second);
        f(m->first);
        f(m->fourth_operand());
    } else if (r->kind == il::kind::kCtd) {
        const auto* pair = static_cast<const il::Ctd*>(r);
        f(pair->first);
        f(pair->second);
    }
}

// Whether an operand is the (non-null) value, holds it in a register pair,
// or addresses through it.
bool operand_names(const il::Record* r, const il::Record* v) {
    bool named = false;
    each_name(r, [&](const il::Record* x) { named = named || x == v; });
    return named;
}

// The values the block's gens read or write.
std::unordered_set<const il::Record*> block_mentions(const std::vector<il::Gen*>& gens) {
    std::unordered_set<const il::Record*> named;
    for (il::Gen* g : gens) {
        if (is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        for (int k = 1; k <= il::operand_count(g->opcode); ++k)
            each_name(g->operand(k), [&](const il::Record* x) { named.insert(x); });
    }
    return named;
}

// Whether a unit-level value enters the block live: read before the block
// writes it, or live at its exit without being written.
bool live_into_block(const std::vector<il::Gen*>& gens, const il::Record* v, const IdSet& exit) {
    for (il::Gen* g : gens) {
        if (is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        int n = il::operand_count(g->opcode);
        for (int k = 2; k <= n; ++k)
            if (operand_names(g->operand(k), v)) return true;
        il::Record* first = n >= 1 ? g->operand(1) : nullptr;
        if (!first) continue;
        if (is_source_position(g, 1) || il::is_lgs_kind(first->kind)) {
            if (operand_names(first, v)) return true;
        } else if (operand_names(first, v)) {
            return false;
        }
    }
    int id = coordinate_of(v);
    return id >= 0 && exit.has(id);
}

// Where the block's closing control gens begin.
il::Gen* closing_position() {
    BlockState& s = bs();
    il::Gen* at = s.block->end;
    for (int i = static_cast<int>(s.gens.size()) - 1; i >= 0; --i) {
        il::Gen* g = s.gens[static_cast<std::size_t>(i)];
        if (g->opcode == opc::kCont || is_pseudo(g)) continue;
        if (!(il::opcode_property_table[g->opcode].flags & il::opflag::kControl)) break;
        at = g;
    }
    return at;
}

std::uint32_t address_word(const void* p) { return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p)); }

void dump_gen(il::Gen* g) {
    std::printf((g->flags & kSpillCode) ? "0x%x*\t" : "0x%x\t", address_word(g));
    std::printf("%s:\t", g->opcode < 0 ? "anchor" : il::opcode_property_table[g->opcode].name);
    if (g->opcode == opc::kSid) {
        const il::Record* statement = g->operand(1);
        int line = statement && statement->kind == il::kind::kCnt
                       ? static_cast<int>(static_cast<const il::Cnt*>(statement)->word(0))
                       : 0;
        std::printf("; line %d\n", line);
        return;
    }
    int n = g->opcode < 0 ? 0 : il::operand_count(g->opcode);
    for (int k = 1; k <= n; ++k) {
        const il::Record* r = g->operand(k);
        if (k > 1) std::printf(",");
        if (!r) {
            std::printf("(null)");
            continue;
        }
        std::printf("[%s]", il::record_kind_name(r->kind));
        if (il::is_lgs_kind(r->kind)) {
            const auto* m = static_cast<const il::Lgs*>(r);
            std::printf("(0x%x,0x%x,0x%x)", address_word(m), address_word(m->second), address_word(m->first));
        } else if (r->kind == il::kind::kCtd) {
            const auto* pair = static_cast<const il::Ctd*>(r);
            std::printf("(0x%x,0x%x)", address_word(pair->first), address_word(pair->second));
        } else {
            std::printf("(0x%x)", address_word(r));
        }
    }
    std::printf("/");
    for (int k = 1; k <= n; ++k) {
        const il::Record* r = g->operand(k);
        if (k > 1) std::printf(",");
        int primary = g->extra ? primary_register(g, k) : -1;
        int secondary = g->extra ? secondary_register(g, k) : -1;
        if (!r) {
            std::printf("(0)");
        } else if (is_value(r)) {
            std::printf("(%d)", primary);
        } else if (r->kind == il::kind::kCtd) {
            std::printf("((%d),(%d))", primary, secondary);
        } else if (il::is_lgs_kind(r->kind)) {
            std::printf("((%d)[(%d)]+%d)", primary, secondary, static_cast<const il::Lgs*>(r)->displacement);
        } else if (r->kind == il::kind::kCnt) {
            std::printf("(cnt)");
        } else if (r->kind == il::kind::kAad) {
            std::printf("()");
        } else {
            std::printf("(--)");
        }
    }
    std::printf("/\n");
}

}  // namespace

void ra_dump_block(il::Oud* block) {
    std::printf("$L%d:(0x%x)\n", static_cast<int>(block->label_id), address_word(block));
    for (il::Gen* g : block_gens(block)) dump_gen(g);
}

void ra_dump_if(std::uint32_t bit, il::Oud* block) {
    if (ra_switches().dump_mask & bit) ra_dump_block(block);
}

void ra_rewrite_block(il::Oud* block) {
    BlockState& s = bs();
    s = BlockState{};
    s.block = block;
    s.gens = block_gens(block);
    s.block_busy.set(4);
    s.block_busy.set(5);
    if (reserved_ebx()) s.block_busy.set(3);
    RaUnitState& u = ra_unit();
    IdSet exit;
    bool exit_read = false;
    std::unordered_set<const il::Record*> mentioned;
    bool mentioned_read = false;
    auto read_exit = [&] {
        if (exit_read) return;
        exit.resize(static_cast<int>(u.coords.size()) + 32);
        read_exit_live(block, exit);
        exit_read = true;
    };
    // Registers of assigned candidates live through the block (live at its
    // exit, read or written in it) are theirs in the block; their register is
    // their only home (not clean). In an optimising unit the register of a
    // candidate dead in the whole block is free for its temporaries.
    // Candidates that do not interfere may share a register: it holds the one
    // live into the block.
    std::vector<bool> through(u.coords.size(), false);
    int sharing[8] = {};
    for (std::size_t id = 1; id < u.coords.size(); ++id) {
        RaCoordRecord& c = u.coords[id];
        c.flags &= ~coord_flag::kEvicted;
        if (!(c.flags & coord_flag::kAllocated) || c.reg < 0 || c.reg >= 8) continue;
        if (u.info && u.info->optimising && c.value) {
            read_exit();
            if (!exit.has(static_cast<int>(id))) {
                if (!mentioned_read) mentioned = block_mentions(s.gens);
                mentioned_read = true;
                if (!mentioned.contains(c.value)) continue;
            }
        }
        through[id] = true;
        s.block_busy.set(c.reg);
        if (c.value) ++sharing[c.reg];
    }
    for (std::size_t id = 1; id < u.coords.size(); ++id) {
        RaCoordRecord& c = u.coords[id];
        if (!through[id] || !c.value) continue;
        RegEntry& e = s.regs[c.reg];
        if (sharing[c.reg] > 1) {
            if (e.holder) continue;
            read_exit();
            if (!live_into_block(s.gens, c.value, exit)) continue;
        }
        e.holder = c.value;
        e.clean = false;
    }
    ra_dump_if(0x10, block);
    local_pass();
    ra_dump_if(0x20, block);
    ra_dump_if(0x40, block);
    for (s.index = 0; s.index < static_cast<int>(s.gens.size()); ++s.index) {
        il::Gen* g = s.gens[static_cast<std::size_t>(s.index)];
        if (g->opcode == opc::kCont || is_pseudo(g) || g->opcode < il::op::kFirstMachineOpcode) continue;
        rewrite_gen(g);
    }
    // Values of unit-level slots that changed in registers go back to their slots.
    s.current = closing_position();
    s.index = static_cast<int>(s.gens.size());
    for (int r = 0; r < 8; ++r) {
        RegEntry& e = s.regs[r];
        if (e.holder && !is_temp(e.holder) && own_register(e.holder) < 0 && !e.clean) spill_store(e.holder, r, s.current);
    }
    // Assigned candidates evicted in the block and live at its exit come back
    // to their registers; a dead one would overwrite a candidate sharing it.
    for (std::size_t id = 1; id < u.coords.size(); ++id) {
        RaCoordRecord& c = u.coords[id];
        if (!(c.flags & coord_flag::kEvicted) || !c.value || c.reg < 0 || s.regs[c.reg].holder == c.value) continue;
        read_exit();
        if (!exit.has(static_cast<int>(id))) continue;
        spill_load(c.value, c.reg, s.current);
    }
    ra_dump_if(0x80, block);
    if (ra_switches().letter('y')) ra_dump_block(block);
    if (ra_switches().letter('y'))
        for (auto& [value, slot] : s.temps)
            if (slot.loaded && !slot.stored)
                std::fprintf(stderr, "RA warning : missing spill store with (disp=%d)\n", slot.spill);
}

}  // namespace rzq::back::ra
