// Invariant movement of a loop region: the preheader and the gens hoisted
// into it for the region, the invariance of operands, and the reciprocal
// and dead-store helpers the pass offers the gens that stay.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
struct Record;
}  // namespace rzq::il

namespace rzq::opt {

struct Bvd;

// Gen flags of the pass.
inline constexpr std::uint32_t kGenExcludedFromReciprocal = 0x02;
inline constexpr std::uint32_t kGenHookPreExecuted = 0x08;
inline constexpr std::uint32_t kGenPreExecuted = 0x80;

// The state of one run of the pass on a region.
struct MvccRegion {
    il::Scr* region = nullptr;
    il::Oud* preheader = nullptr;
    il::Gen* mark = nullptr;  // the preheader's insertion point when the run began
    il::Gen* last = nullptr;  // the last gen hoisted (the mark before the first)
    Bvd* defined = nullptr;   // what the region's gens define, with its summary
    bool calls = false;       // the region calls or has a barrier: no variable or memory is invariant
    int pre_executed = 0;     // operations executed in advance of their condition
    int transformations = 0;
};
MvccRegion& mvcc_region();
// Starts a run on the region: false when it has no preheader that only
// leads into the loop (nothing is then moved).
bool MP_mvcc_begin(il::Scr* region);

// 1 invariant in the region of the run, 2 varies. A temporary is invariant
// when a MOVE of an invariant value defines it; a storage reference when
// every operand of its address is.
int MP_mvcc_invariance(il::Record* operand);
// The operand as the preheader reads it: a temporary's invariant source,
// a storage reference with such sources in its address.
il::Record* MP_mvcc_preheader_value(il::Record* operand);
// The memory a gen reads is not written in the region.
bool MP_mvcc_memory_invariant(il::Gen* gen);
// The gen hoisted for the region that computes what `gen` computes, or null.
il::Gen* MP_find_equal_hoisted(il::Gen* gen);
// Every-iteration block: it dominates the loop's exits.
bool MP_block_every_iteration(const il::Oud* block);
// The block has other predecessors than one, or its only predecessor ends
// with a conditional branch reading the divisor's value (a zero test).
bool MP_division_guarded(il::Oud* block, il::Record* divisor);
// Pre-execution allowed in the loop region (PREEX).
bool MP_loop_allows_preex_run(il::Scr* region);
// A new PRG computed in the preheader by a gen of the opcode and type over
// the (preheader) operands, with the vectors updated; null when no
// coordinate id is left.
struct GenTemplate;
il::Record* MP_preheader_compute(GenTemplate& t, std::uint8_t result_type);
// The block reads the PRG computed in the preheader.
void MP_note_preheader_value_use(il::Record* value, il::Oud* block);
// Deletes the MOVEs of the block into temporaries that nothing reads any more.
void MP_drop_unread_moves(il::Gen* from, il::Oud* block);

// Whether two memory operands (storage references or variables) may share
// storage: they may unless they are two different variables that nothing
// else can reach (no TARGET, equivalence, COMMON or taken address).
bool MP_storage_may_overlap(il::Record* a, il::Record* b);
// A gen of the region (or of its inner regions) writes storage that the
// memory operand may share, or calls.
bool MP_region_writes_storage(il::Scr* region, il::Record* operand);

// Widening-narrowing REAL conversion pair of a loaded value removed.
bool MP_drop_real_roundtrip(il::Gen* store, il::Record* stored);

}  // namespace rzq::opt
