// The RA phase: the "ra" option word, the choice of allocator with its size
// test, the phase's walk over the units and the register sets.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "back/data_emitter.h"
#include "back/ra/register_allocation.h"
#include "back/ra/newra/allocator.h"
#include "back/ra/newra/options.h"
#include "back/ra/newra/prepare.h"
#include "back/ra/newra/prera.h"
#include "back/sse2_phase.h"
#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/operations.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/unit_state.h"

namespace rzq::back::ra {

namespace {

// The optimizer's answers: its unit state, busy vectors and regions.
// A unit state and the regions its data flow is solved over.
bool has_optimizer_state(const il::Pud* unit) {
    return opt::unit_state_of(const_cast<il::Pud*>(unit)) != nullptr && unit->region_root;
}

void read_busy_on_exit(const il::Oud* block, IdSet& live) {
    const auto* box = static_cast<const opt::Bvd*>(block->box);
    if (!box || box->kind != opt::kind::kBvd) {
        // No data flow for the block: every value counts as live.
        for (int id = 0; id < live.bits(); ++id) live.set(id);
        return;
    }
    const int bits = std::min(box->words() * 32, live.bits());
    for (int id = 0; id < bits; ++id)
        if (opt::bv_test(box, id)) live.set(id);
}

int loop_depth_of_region(const il::Oud* block) {
    const il::Record* r = block->region;
    if (!r) return 0;
    if (r->kind == il::kind::kScr) return static_cast<const il::Scr*>(r)->level;
    if (r->kind != il::kind::kIod) return 0;
    int depth = 0;
    for (auto* loop = static_cast<const il::Iod*>(r); loop && loop->not_root; loop = loop->parent) ++depth;
    return depth;
}

struct PhaseState {
    RaSwitches switches;
    OptimizerStateProbe state_probe = has_optimizer_state;
    ExitLiveReader exit_live = read_busy_on_exit;
    RegionDepthReader region_depth = loop_depth_of_region;
    RaUnitState unit;
    std::vector<std::unique_ptr<RaUnitInfo>> infos;
};
PhaseState& phase() {
    static PhaseState s;
    return s;
}

// A number with its base prefix: hexadecimal after 0x, octal after a leading 0.
std::uint32_t read_number(const char* p) { return static_cast<std::uint32_t>(std::strtoul(p, nullptr, 0)); }

void print_spelled_unit_name(const il::Pud* unit, int count) {
    std::fprintf(il::error_stream(), "PUD %s cannot be processd with newRA because of too many instructions %d > %d.\n",
                 static_symbol_of(unit).name, count, kNewRaLimit);
}

// The optimizer's busy vectors were computed on the gens before
// instruction expansion; they are computed again on the machine gens
// whenever a unit is allocated as optimising.
void refresh_busy_vectors() {
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit))
        if (!(unit->frame_flags & il::pud_frame::kNoAllocation) && ra_unit_optimising(unit) &&
            phase().exit_live == read_busy_on_exit) {
            opt::MP_dataflow_for_gs();
            return;
        }
}

}  // namespace

void IdSet::set(int n) {
    if (n < 0) return;
    if (n / 32 >= static_cast<int>(words_.size())) words_.resize(static_cast<std::size_t>(n / 32 + 1), 0);
    words_[n / 32] |= 1u << (31 - n % 32);
}

void IdSet::add(const IdSet& o) {
    if (o.words_.size() > words_.size()) words_.resize(o.words_.size(), 0);
    for (std::size_t i = 0; i < o.words_.size(); ++i) words_[i] |= o.words_[i];
}

int IdSet::count() const {
    int n = 0;
    for (std::uint32_t w : words_) n += __builtin_popcount(w);
    return n;
}

std::vector<int> IdSet::ids() const {
    std::vector<int> out;
    for (std::size_t i = 0; i < words_.size(); ++i) {
        std::uint32_t w = words_[i];
        while (w) {
            int bit = __builtin_clz(w);
            out.push_back(static_cast<int>(i) * 32 + bit);
            w &= ~(1u << (31 - bit));
        }
    }
    return out;
}

RegisterUsePair call_clobbered_set() {
    RegisterUsePair s;
    s.words[0] = il::address_width() == 64 ? 0xef00ff00u : 0xec00ff00u;
    return s;
}

RegisterUsePair preserved_set() {
    RegisterUsePair s;
    s.words[0] = il::address_width() == 64 ? 0x100f0000u : 0x13000000u;
    return s;
}

RaSwitches& ra_switches() { return phase().switches; }
RaUnitState& ra_unit() { return phase().unit; }

void ra_options(const char* text) {
    if (!text) return;
    RaSwitches& s = phase().switches;
    if (std::strcmp(text, "newcoloring") == 0 || std::strcmp(text, "new") == 0) {
        s.new_colouring = true;
        return;
    }
    if (std::strcmp(text, "nops") == 0) {
        s.no_interleave = true;
        return;
    }
    if (std::strcmp(text, "limit") == 0) {
        s.limit = true;
        return;
    }
    char c = text[0];
    if (c < 'a' || c > 'z') return;
    s.letters[c - 'a'] = true;
    if (c != 'p' || text[1] < 'a' || text[1] > 'z') return;
    char pair = text[1];
    s.pairs[pair - 'a'] = true;
    if (pair == 'd') s.dump_mask = read_number(text + 2);
    if (pair == 'h') {
        s.frame_cost_threshold = read_number(text + 2);
        if (s.frame_cost_threshold == 0) s.frame_cost_threshold = 60;
    }
    if (pair == 't') s.tuning = read_number(text + 2);
}

std::uint32_t ra_block_weight(int depth) {
    std::uint64_t w = 1;
    for (int i = 0; i < depth; ++i) {
        w *= 20;
        if (w > 0xffffffffull) return 0xffffffffu;
    }
    return static_cast<std::uint32_t>(w);
}

std::uint32_t implicit_bit(int reg) {
    switch (reg) {
    case 0: return 0x200;
    case 1: return 0x800;
    case 2: return 0x400;
    case 6: return 0x1000;
    case 7: return 0x2000;
    case 8: return 0x4000;
    case 9: return 0x8000;
    case 10: return 0x10000;
    default: return reg >= 16 && reg <= 23 ? 0x20000u << (reg - 16) : 0;
    }
}

void ra_mark_implicit(RaUnitInfo& info, int reg) {
    std::uint32_t bit = implicit_bit(reg);
    if (!bit) il::report_internal_error(0x810001);
    info.flags |= bit;
}

bool ra_implicitly_used(const RaUnitInfo& info, int reg) {
    std::uint32_t bit = implicit_bit(reg);
    return bit && (info.flags & bit);
}

void set_optimizer_state_probe(OptimizerStateProbe probe) {
    phase().state_probe = probe ? probe : has_optimizer_state;
}
void set_exit_live_reader(ExitLiveReader reader) { phase().exit_live = reader ? reader : read_busy_on_exit; }

bool ra_unit_optimising(const il::Pud* unit) {
    const driver::OptionBlock* o = unit && unit->option_block
                                       ? static_cast<const driver::OptionBlock*>(unit->option_block)
                                       : driver::g_context ? driver::ctx().current_options : nullptr;
    if (!o || o->optimization_level == 0) return false;
    if (phase().switches.letter('h')) return false;
    if (unit->flag_byte & il::pud_byte::kNotOptimized) return false;
    // Coordinate ids and busy vectors come from the optimizer's unit state.
    return phase().state_probe(unit);
}

void set_region_depth_reader(RegionDepthReader reader) {
    phase().region_depth = reader ? reader : loop_depth_of_region;
}
int region_depth(const il::Oud* block) { return phase().region_depth(block); }

void read_exit_live(const il::Oud* block, IdSet& live) {
    live.clear_all();
    phase().exit_live(block, live);
}

int ra_counted_instructions(const il::Pud* unit) {
    int n = 0;
    for (il::Oud* b = unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (il::Record* r = b->begin; r; r = r->link) {
            auto* g = static_cast<il::Gen*>(r);
            if (g->opcode >= 0 && !(il::opcode_property_table[g->opcode].flags & il::opflag::kMarker)) ++n;
            if (g == b->end) break;
        }
    return n;
}

int ra_newra_size_ok() {
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) {
        int n = ra_counted_instructions(unit);
        if (n > kNewRaLimit) {
            if (phase().switches.limit) print_spelled_unit_name(unit, n);
            return 0;
        }
    }
    return 1;
}

void ra_end_unit() {}

RaUnitInfo* ra_new_unit_info() {
    phase().infos.push_back(std::make_unique<RaUnitInfo>());
    return phase().infos.back().get();
}

namespace {

// The graph-colouring path; answers false, with the gens as they came,
// when a unit could not be prepared or coloured into a form the code
// output can write.
bool allocate_by_colouring() {
    const char* why = nullptr;
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit))
        if (!newra::newra_unit_preparable(unit, &why)) {
            if (newra::rah_switches().trace_level)
                newra::rah_trace("newRA: cost-based allocation (%s in %s)\n", why, static_symbol_of(unit).name);
            return false;
        }
    newra::GenCheckpoint checkpoint;
    bool done = false;
    newra::prera_prepare();
    if (newra::newra_prepare_unit() && newra::newra_allocate_unit()) {
        done = true;
        for (il::Pud* unit = il::next_pud(0, nullptr); unit && done; unit = il::next_pud(0, unit))
            done = newra::newra_unit_allocated(unit, &why);
    }
    if (!done) {
        if (newra::rah_switches().trace_level) newra::rah_trace("newRA: cost-based allocation (%s)\n", why ? why : "not coloured");
        checkpoint.restore();
        newra::clear_gen_fixed_registers();
        return false;
    }
    newra::clear_gen_fixed_registers();
    if (!phase().switches.no_interleave) newra::prera_interleave();
    for (il::Pud* unit = il::next_pud(0, nullptr); unit; unit = il::next_pud(0, unit)) unit->allocation_link = nullptr;
    return true;
}

}  // namespace

void ra_phase() {
    // Only the "ra" words choose the graph-colouring allocator.
    if (phase().switches.new_colouring && ra_newra_size_ok() && allocate_by_colouring()) {
        sse2_place_registers();
        return;
    }
    phase().infos.clear();
    refresh_busy_vectors();
    ra_prepare_units();
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        if (unit->frame_flags & il::pud_frame::kNoAllocation) continue;
        auto* info = static_cast<RaUnitInfo*>(unit->allocation_link);
        if (info && !(info->flags & unit_flag::kAllocated)) ra_allocate_unit(unit);
    }
    for (il::Pud* unit = il::next_pud(1, nullptr); unit; unit = il::next_pud(1, unit)) {
        if (unit->frame_flags & il::pud_frame::kNoAllocation) continue;
        auto* info = static_cast<RaUnitInfo*>(unit->allocation_link);
        unit->allocation_link = info ? info->register_use : nullptr;
    }
    if (!phase().switches.pair('x')) schedule_after_allocation();
    sse2_place_registers();
}

void reset_register_allocation() {
    phase().switches = RaSwitches{};
    phase().state_probe = has_optimizer_state;
    phase().exit_live = read_busy_on_exit;
    phase().region_depth = loop_depth_of_region;
    phase().unit = RaUnitState{};
}

}  // namespace rzq::back::ra
