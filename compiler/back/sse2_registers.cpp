// XMM registers of the SSE2 code, block by block: values live across a call
// go through frame slots (every XMM register is clobbered by a call), a
// two-address form whose first source lives on reads a copy, and a linear
// scan over the block gives each vector temporary one of xmm0-xmm7, spilling
// the value read last when all eight are taken.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/machine_operand.h"
#include "back/sse2_internal.h"
#include "back/sse2_phase.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/walkers.h"

namespace rzq::back::sse2 {

namespace {

using il::Gen;
using il::Record;

constexpr int kXmmCount = 8;

bool is_vtd(const Record* r) { return r && r->kind == il::kind::kVtd; }

std::vector<Gen*> gens_of(il::Oud* b) {
    std::vector<Gen*> out;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
        if (r->kind == il::kind::kGen && real_gen(static_cast<Gen*>(r))) out.push_back(static_cast<Gen*>(r));
    return out;
}

bool writes_result(const Gen* g) {
    switch (g->opcode) {
    case mop::kVstore: case 771: case 773: case 850: case 851: case mop::kVcmp: return false;
    default: return is_vector_opcode(g->opcode) && il::operand_count(g->opcode) >= 1;
    }
}

// The forms whose result is written over their first source.
bool two_address(int op) {
    switch (op) {
    case mop::kVadd: case mop::kVsub: case mop::kVmult: case mop::kVdiv: case mop::kVmax: case mop::kVmin:
    case mop::kVand: case mop::kVor: case mop::kVexor: case mop::kVandn: case mop::kVlt: case mop::kVle:
    case mop::kVeq: case mop::kVne: case mop::kVnlt: case mop::kVnle: case mop::kVunpackhi:
    case mop::kVunpacklow: case mop::kVshuffle: case 800: case 801: case 804: case 857: case 858:
        return true;
    default: return false;
    }
}

bool is_call(const Gen* g) {
    return il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kCall;
}

// The vector temporaries a gen reads and the one it writes.
struct Access {
    std::vector<il::Vtd*> reads;
    il::Vtd* writes = nullptr;
};

Access access_of(Gen* g) {
    Access a;
    if (!is_vector_opcode(g->opcode) || !(g->flags & kSse2Mark)) return a;
    const int n = il::operand_count(g->opcode);
    for (int k = 1; k <= n; ++k) {
        Record* r = g->operand(k);
        if (!is_vtd(r)) continue;
        if (k == 1 && writes_result(g)) a.writes = static_cast<il::Vtd*>(r);
        else a.reads.push_back(static_cast<il::Vtd*>(r));
    }
    return a;
}

Gen* marked(int opcode, int type, il::ListPosition at, Record* a, Record* b) {
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at, a, b);
    g->vector_length = 1;
    g->flags |= kSse2Mark;
    return g;
}

// Reads of v at or after gen index `from` read a copy loaded from v's slot
// just before the first of them; v is stored to its slot after `store_after`.
void reload_after(il::Pud* unit, std::vector<Gen*>& gens, il::Vtd* v, std::size_t store_after, std::size_t from,
                  std::unordered_map<il::Vtd*, std::int32_t>& slots) {
    std::int32_t& offset = slots[v];
    if (!offset) {
        offset = allocate_frame_slot(unit, v->type);
        marked(mop::kVstore, v->type, il::ListPosition(static_cast<Record*>(gens[store_after])),
               frame_reference(unit, v->type, offset), v);
    }
    il::Vtd* copy = nullptr;
    for (std::size_t i = from; i < gens.size(); ++i) {
        Gen* g = gens[i];
        if (!(g->flags & kSse2Mark) || !is_vector_opcode(g->opcode)) continue;
        const int n = il::operand_count(g->opcode);
        for (int k = 1; k <= n; ++k) {
            if (g->operand(k) != v || (k == 1 && writes_result(g))) continue;
            if (!copy) {
                copy = make_vtd(unit, v->type);
                marked(mop::kVload, v->type, il::ListPosition(g->previous), copy, frame_reference(unit, v->type, offset));
                slots[copy] = offset;
            }
            g->operand(k) = copy;
        }
    }
}

// The last gen index that reads v, or -1.
int last_read(const std::vector<Access>& acc, const il::Vtd* v) {
    for (int i = static_cast<int>(acc.size()) - 1; i >= 0; --i)
        if (std::find(acc[i].reads.begin(), acc[i].reads.end(), v) != acc[i].reads.end()) return i;
    return -1;
}

// Values live across a call go through their slots; repeated until none is.
void split_at_calls(il::Pud* unit, il::Oud* block, std::unordered_map<il::Vtd*, std::int32_t>& slots) {
    for (bool again = true; again;) {
        again = false;
        std::vector<Gen*> gens = gens_of(block);
        std::vector<Access> acc;
        for (Gen* g : gens) acc.push_back(access_of(g));
        for (std::size_t d = 0; d < gens.size() && !again; ++d) {
            il::Vtd* v = acc[d].writes;
            if (!v) continue;
            int last = last_read(acc, v);
            for (int c = static_cast<int>(d) + 1; c < last && !again; ++c) {
                if (!is_call(gens[static_cast<std::size_t>(c)])) continue;
                reload_after(unit, gens, v, d, static_cast<std::size_t>(c) + 1, slots);
                again = true;
            }
        }
    }
}

// A two-address form whose first source is read again later reads a copy.
void copy_two_address_sources(il::Pud* unit, il::Oud* block) {
    std::vector<Gen*> gens = gens_of(block);
    std::vector<Access> acc;
    for (Gen* g : gens) acc.push_back(access_of(g));
    for (std::size_t i = 0; i < gens.size(); ++i) {
        Gen* g = gens[i];
        if (!(g->flags & kSse2Mark) || !two_address(g->opcode) || !is_vtd(g->operand(2))) continue;
        auto* a = static_cast<il::Vtd*>(g->operand(2));
        bool later = last_read(acc, a) > static_cast<int>(i) || g->operand(1) == a;
        if (!later) continue;
        il::Vtd* t = make_vtd(unit, a->type);
        Gen* m = marked(mop::kVmove, a->type, il::ListPosition(g->previous), t, a);
        m->vector_length = 1;
        g->operand(2) = t;
    }
}

// The linear scan; answers false after a spill, when the block must be scanned again.
bool scan(il::Pud* unit, il::Oud* block, std::unordered_map<il::Vtd*, std::int32_t>& slots) {
    std::vector<Gen*> gens = gens_of(block);
    std::vector<Access> acc;
    for (Gen* g : gens) acc.push_back(access_of(g));
    std::unordered_map<const il::Vtd*, int> last;
    for (std::size_t i = 0; i < acc.size(); ++i)
        for (il::Vtd* v : acc[i].reads) last[v] = static_cast<int>(i);
    il::Vtd* holder[kXmmCount] = {};
    std::unordered_map<const il::Vtd*, bool> defined;
    auto free_register = [&]() {
        for (int r = 0; r < kXmmCount; ++r)
            if (!holder[r]) return r;
        return -1;
    };
    for (std::size_t i = 0; i < gens.size(); ++i) {
        const Access& a = acc[i];
        for (il::Vtd* v : a.reads)
            if (!defined[v]) {
                // Read in a block that does not define it: no register can be known here.
                il::backend_internal_error(0x8f0000);
            }
        il::Vtd* result = a.writes;
        int reg = -1;
        if (result && two_address(gens[i]->opcode) && is_vtd(gens[i]->operand(2))) {
            reg = fields(static_cast<il::Vtd*>(gens[i]->operand(2))).reg - reg::kXmm0;
        }
        // Sources read for the last time give their registers up.
        for (il::Vtd* v : a.reads) {
            if (last[v] != static_cast<int>(i)) continue;
            int r = fields(v).reg - reg::kXmm0;
            if (r >= 0 && r < kXmmCount && holder[r] == v) holder[r] = nullptr;
        }
        if (!result) continue;
        if (reg < 0) reg = free_register();
        if (reg < 0) {
            // All eight taken: the value read last, and not by this gen, goes to its slot.
            int victim = -1, farthest = -1;
            for (int r = 0; r < kXmmCount; ++r) {
                il::Vtd* v = holder[r];
                if (!v || std::find(a.reads.begin(), a.reads.end(), v) != a.reads.end()) continue;
                int next = -1;
                for (std::size_t j = i; j < acc.size() && next < 0; ++j)
                    if (std::find(acc[j].reads.begin(), acc[j].reads.end(), v) != acc[j].reads.end())
                        next = static_cast<int>(j);
                if (next > farthest) farthest = next, victim = r;
            }
            if (victim < 0) il::backend_internal_error(0x8f0000);
            il::Vtd* v = holder[victim];
            std::size_t def = 0;
            while (acc[def].writes != v) ++def;
            reload_after(unit, gens, v, def, i, slots);
            return false;
        }
        holder[reg] = result;
        fields(result).reg = reg::kXmm0 + reg;
        defined[result] = true;
        // A value nobody reads frees its register at once.
        if (!last.count(result) || last[result] <= static_cast<int>(i)) holder[reg] = nullptr;
    }
    return true;
}

}  // namespace

void assign_unit_registers(il::Pud* unit) {
    std::unordered_map<il::Vtd*, std::int32_t> slots;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link)) {
        split_at_calls(unit, b, slots);
        copy_two_address_sources(unit, b);
        for (int round = 0; !scan(unit, b, slots); ++round)
            if (round > 10000) il::backend_internal_error(0x8f0000);
    }
}

}  // namespace rzq::back::sse2

namespace rzq::back {

void sse2_place_registers() {
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit))
        for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
            for (il::Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link) {
                if (r->kind != il::kind::kGen) continue;
                auto* g = static_cast<il::Gen*>(r);
                if (!g->extra || !(g->flags & kSse2Mark)) continue;
                const int n = il::operand_count(g->opcode);
                for (int k = 1; k <= n; ++k) {
                    il::Record* v = g->operand(k);
                    if (!v || v->kind != il::kind::kVtd) continue;
                    const int reg = sse2::fields(static_cast<il::Vtd*>(v)).reg;
                    if (reg < reg::kXmm0) il::backend_internal_error(0x8f0000);
                    set_registers(g, k, reg, secondary_register(g, k));
                }
            }
}

}  // namespace rzq::back
