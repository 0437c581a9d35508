// The RA phase: the cost-based register allocator that gives a machine
// register to every value of the machine-level gens of each program unit,
// and the choice of the graph-colouring allocator on request.
#pragma once

#include <cstdint>
#include <vector>

namespace rzq::il {
struct Gen;
struct Oud;
struct Pud;
struct Record;
}  // namespace rzq::il

namespace rzq::back::ra {

// A 64-bit register set: register n is bit 31 - (n mod 32) of word n / 32.
struct RegisterUsePair {
    std::uint32_t words[2] = {0, 0};
    bool has(int n) const { return n >= 0 && n < 64 && (words[n / 32] >> (31 - n % 32)) & 1; }
    void set(int n) {
        if (n >= 0 && n < 64) words[n / 32] |= 1u << (31 - n % 32);
    }
    void clear(int n) {
        if (n >= 0 && n < 64) words[n / 32] &= ~(1u << (31 - n % 32));
    }
    void add(const RegisterUsePair& o) {
        words[0] |= o.words[0];
        words[1] |= o.words[1];
    }
};
RegisterUsePair call_clobbered_set();
RegisterUsePair preserved_set();

// A bit vector over coordinate ids, most significant bit first.
class IdSet {
public:
    void resize(int bits) { words_.assign(static_cast<std::size_t>((bits + 31) / 32), 0); }
    bool has(int n) const {
        return n >= 0 && n / 32 < static_cast<int>(words_.size()) && (words_[n / 32] >> (31 - n % 32)) & 1;
    }
    void set(int n);
    void clear(int n) {
        if (n >= 0 && n / 32 < static_cast<int>(words_.size())) words_[n / 32] &= ~(1u << (31 - n % 32));
    }
    void clear_all() { words_.assign(words_.size(), 0); }
    void add(const IdSet& o);
    int count() const;
    int bits() const { return static_cast<int>(words_.size()) * 32; }
    std::vector<int> ids() const;

private:
    std::vector<std::uint32_t> words_;
};

// Switches of the "ra" option word; they live for the compilation.
struct RaSwitches {
    bool letters[26] = {};
    bool pairs[26] = {};  // the letter pairs p + letter
    bool new_colouring = false;
    bool no_interleave = false;  // "nops"
    bool limit = false;
    std::uint32_t dump_mask = 0;
    std::uint32_t frame_cost_threshold = 60;
    std::uint32_t tuning = 0;
    bool letter(char c) const { return c >= 'a' && c <= 'z' && letters[c - 'a']; }
    bool pair(char c) const { return c >= 'a' && c <= 'z' && pairs[c - 'a']; }
};
RaSwitches& ra_switches();
void ra_options(const char* text);

struct RaUnitInfo;

// Counted instructions of every unit (opcodes not flagged pseudo) against
// the graph-colouring allocator's limit of 12,000.
inline constexpr int kNewRaLimit = 12000;
int ra_counted_instructions(const il::Pud* unit);
int ra_newra_size_ok();

// The phase routine.
void ra_phase();
// The allocator's end-of-unit statistics: nothing to report.
void ra_end_unit();

// Whether a unit is allocated as optimising: the option block, the "ra"
// letter h and the unit's flag; and whether the optimizer holds a unit state
// and regions for it.
// The three readers of the optimizer's results below are the optimizer's by
// default; a test may install its own, null restores the default.
bool ra_unit_optimising(const il::Pud* unit);
using OptimizerStateProbe = bool (*)(const il::Pud* unit);
void set_optimizer_state_probe(OptimizerStateProbe probe);
// The candidates live at a block's exit (the block's busy-on-exit vector),
// by coordinate id; every id when the block has no such vector.
using ExitLiveReader = void (*)(const il::Oud* block, IdSet& live);
void set_exit_live_reader(ExitLiveReader reader);
void read_exit_live(const il::Oud* block, IdSet& live);
// The loop depth of a block's region: the region's level, or the nesting
// level of a DO-loop descriptor; 0 outside any region.
using RegionDepthReader = int (*)(const il::Oud* block);
void set_region_depth_reader(RegionDepthReader reader);
int region_depth(const il::Oud* block);
// A new zeroed allocation record for a unit, kept until the next phase.
RaUnitInfo* ra_new_unit_info();

// The weight of a block at a loop depth: 20 to the power of the depth,
// saturating at 4,294,967,295.
std::uint32_t ra_block_weight(int depth);

// The coordinate record of a candidate.
struct RaCoordRecord {
    il::Record* value = nullptr;
    std::int32_t spill_displacement = 0;
    IdSet interference;
    double cost = 0.0;
    std::int16_t degree = 0;
    std::int16_t definitions = 0;
    std::uint32_t uses = 0;
    std::uint32_t call_cost = 0;
    il::Gen* defining_gen = nullptr;
    RegisterUsePair call_clobber;
    int reg = -1;
    int type = 0;
    int preferred = -1;
    std::uint32_t flags = 0;
};
namespace coord_flag {
inline constexpr std::uint32_t kAllocated = 0x001;
inline constexpr std::uint32_t kStacked = 0x002;
inline constexpr std::uint32_t kEvicted = 0x004;
inline constexpr std::uint32_t kLoaded = 0x008;
inline constexpr std::uint32_t kStored = 0x010;
inline constexpr std::uint32_t kLiveAtExit = 0x200;
inline constexpr std::uint32_t kNotColoured = 0x400;
}  // namespace coord_flag

// The per-unit allocation record, hung on the unit's allocation link during
// the phase.
struct RaCallee {
    RaCallee* next;
    const il::Record* name;
    il::Pud* unit;
};
struct RaUnitInfo {
    RaCallee* callees = nullptr;
    IdSet candidates;
    IdSet sse_candidates;
    RegisterUsePair* register_use = nullptr;
    int id_limit = 1;
    int first_id = 1;
    int coordinate_count = 1;
    std::uint32_t flags = 0;
    bool optimising = false;
    std::vector<int> frame_register_list;  // spilled candidates that share ebp
};
namespace unit_flag {
inline constexpr std::uint32_t kAllocated = 0x01;
inline constexpr std::uint32_t kBtlResult = 0x40;
}  // namespace unit_flag
// Implicit-use bit of a register in a unit's flags (0 for other registers).
std::uint32_t implicit_bit(int reg);
void ra_mark_implicit(RaUnitInfo& info, int reg);
bool ra_implicitly_used(const RaUnitInfo& info, int reg);

// The state of the unit being allocated.
struct RaUnitState {
    il::Pud* unit = nullptr;
    RaUnitInfo* info = nullptr;
    std::vector<RaCoordRecord> coords;
    IdSet assigned;
    RegisterUsePair busy;
    RegisterUsePair unit_use;
    RegisterUsePair call_clobber;
    RegisterUsePair callee_use;
};
RaUnitState& ra_unit();

// Unit preparation (legalisation and numbering) of every unit.
void ra_prepare_units();
int ra_legalize_block(il::Oud* block);
// The liveness walk of one block of the current unit.
void ra_build_block_liveness(il::Oud* block);
// Colouring of the current unit's candidates.
void ra_assign_unit();
int ra_pick_register(const RegisterUsePair& choice, int id);
// The per-unit driver: callees first, liveness, colouring, rewriting.
void ra_allocate_unit(il::Pud* unit);
// Rewriting of one block: registers for temporaries, spill code.
void ra_rewrite_block(il::Oud* block);
// Offers a candidate left without a register to the frame-register list.
void ra_frame_register_candidate(il::Pud* unit, int id);
// Gives ebp to the values of the frame-register list.
void ra_apply_frame_register(il::Pud* unit);
// The load and store scheduling after the cost-based allocator: spill
// reloads moved up in front of the instruction before them, floating
// stores at the end of loop blocks moved past the closing branch.
void schedule_after_allocation();

// The block dump (standard output) and the dump-mask test.
void ra_dump_block(il::Oud* block);
void ra_dump_if(std::uint32_t bit, il::Oud* block);

// Fixed registers of temporaries (STD): flag 0x40 of flags2, the register
// in the attribute byte.
inline constexpr std::uint8_t kStdFixed = 0x40;
bool ra_fixed_register(const il::Record* value, int* reg);
void ra_fix_register(il::Record* value, int reg);

// The spill-code mark of a gen's flag word.
inline constexpr std::uint32_t kSpillCode = 0x08000000;
// A gen's reload-candidate mark: a load or store of a frame slot that the
// graph-colouring allocator may keep in a register (rah letter y).
inline constexpr std::uint32_t kReloadCandidate = 0x10000000;
// A block flag: the block holds spill reloads of the cost-based allocator.
inline constexpr std::uint32_t kBlockReloads = 0x100;

// Resets the compilation-wide state (switches, hooks).
void reset_register_allocation();

}  // namespace rzq::back::ra
