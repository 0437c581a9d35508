// CMCC: the local optimization of one loop region, the search for an
// earlier equal expression and the replacement of a common expression
// (CMTO for ordinary expressions, CMTL for loads, CMTT for sine/cosine
// helper calls).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "il/operations.h"
#include "opt/bit_vector.h"

namespace rzq::il {
struct Pud;
struct Scr;
struct Ind;
}  // namespace rzq::il

namespace rzq::opt {

// Gen flag: an address or arithmetic gen that MPA2 marks for CSE.
inline constexpr std::uint32_t kGenCseMark = 0x40000000u;
// Gen flag: a gen of MPV's array temporaries; CMCC leaves it and the
// temporaries it reads alone.
inline constexpr std::uint32_t kGenMpvTemporary = 0x800u;
// MPV's marks of a gen: the first phase word of the gen.
inline std::uint32_t& mpv_gen_marks(il::Gen* g) { return g->phase_words[0]; }
// MPV mark: the gen lies inside an array-statement region, which may have no
// element; CMCC's variant for MPV does not take it as an earlier expression.
inline constexpr std::uint32_t kGenRegionMember = 0x1;

// Helper-routine numbers of the sine/cosine family.
namespace helper {
inline constexpr std::uint32_t kSin4 = 72, kSin8 = 73, kCos4 = 78, kCos8 = 79;
inline constexpr std::uint32_t kSinCos4 = 295, kSinCos8 = 296;
}  // namespace helper

// The kind of expression searched.
namespace cmcc_kind {
inline constexpr int kPlain = 0, kSineCosine = 1, kNone = 2, kLoad = 3;
}

struct CmccStatEntry {
    int climbed;
    bool found;
    int opcode;
};

// One per block of the region.
struct CmccOudRecord {
    CmccOudRecord* next = nullptr;
    CmccOudRecord* previous = nullptr;
    il::Oud* oud = nullptr;
    il::Oud* dominator = nullptr;  // where the search climbs to
    CmccOudRecord* dominator_record = nullptr;
    Bvd* side_kills = nullptr;  // what paths not from the dominator may define
    Bvd* def = nullptr;
    bool resolved = false;
    bool single_entry = false;
    std::vector<CmccStatEntry> stats;
};

namespace cmcc_query_flag {
inline constexpr std::uint8_t kQueued = 0x01;
inline constexpr std::uint8_t kStayInBlock = 0x02;
}

// The state of the search for one gen.
struct CmccQuery {
    CmccOudRecord* record = nullptr;
    std::vector<il::Gen*> std_definitions;  // defining gens of the gen's temporaries
    il::Record* queued = nullptr;
    std::uint8_t flags = 0;
    Bvd* refs = nullptr;   // ids the gen reads, with their overlaps
    Bvd* kills = nullptr;  // ids defined between the earlier gen and the gen
    bool mpv_gens = true;  // the block may hold gens of MPV's temporaries
    // The block whose temporaries' use counts were raised to their reads in
    // it before its walk: a forwarded MOVE there needs no recount first.
    il::Oud* counted = nullptr;
};

// Whether a gen of the block is flagged for MPV's temporaries.
bool MP_block_has_mpv_gens(il::Oud* block);

// CMCC over the current region of the current unit (work-area slot of the
// current region). Variants: 0, 5 every CSE-table gen; 1 ADDR and ADDRB
// marked for CSE; 2 ADD, SUB and MULT marked for CSE; 3 loads; 4 no
// common-expression step; 6 as 0 (MPV's call).
void MP_cmcc(int variant);

// Local common-subterm elimination inside each block of the current unit,
// each block's power calls rewritten first (unless bit 0x1000 of the MPA
// letter v) by the rewrite that the MPA entry installs (null: none).
void MP_snipe_cse_unit();
using BlockRewrite = void (*)(il::Oud* block);
BlockRewrite& snipe_power_rewrite();

// A MOVE next to an ADD or SUB folded into it: `s = a op x; x = s` writes x
// directly, and `t = v; v = t op c` reads v.
void MP_fold_adjacent_moves(il::Gen* gen);

// 1 invariant in the current region, 2 varies, 3 not tracked, 4 not analysable.
int MP_operand_invariance(il::Record* operand);
// 1 when the gen is the only definition of its result in the region.
int MP_gen_sole_def_in_region(il::Gen* gen, il::Oud* block, il::Scr* region);
// The sole definition of an INTEGER variable in the current loop region.
struct RegionDefinition {
    RegionDefinition* next;
    il::Gen* gen;
    il::Oud* block;
    il::Record* value;            // the defined variable
    std::uint16_t coordinate_id;
};
// The current loop region's sole definition of the variable with the
// 16-bit coordinate id: 1 with the record, or 0 with null.
int MP_find_region_definition(int coordinate_id, RegionDefinition** out);
// ORs the ref-bvd and def-bvd of the blocks between the block's dominator
// and the block into the outputs (either may be null).
void MP_union_pred_vectors(il::Oud* block, Bvd* refs_out, Bvd* defs_out);

// The search: the earlier gen computing what `gen` computes and still
// valid at it, or null; its block goes to `earlier_block`. The kind may
// turn from sine/cosine to plain when the search leaves the block.
il::Gen* MP_cmcc_find_earlier(il::Gen* gen, il::Oud* block, CmccQuery& query, int& kind,
                              il::Oud*& earlier_block);
// 1 when `earlier` computes what `gen` computes.
int MP_cmcc_match(il::Gen* gen, il::Gen* earlier, int kind);
// The kind of expression a gen is searched as.
int MP_cmcc_kind_of(il::Gen* gen);
// Whether the opcode is one of the common-expression table's.
bool MP_in_cse_table(int opcode);

// The replacement steps: G in block B reuses E of block A. Each answers the
// gen from which the walk continues.
il::Gen* MP_cmto(il::Gen* g, il::Oud* b, il::Gen* e, il::Oud* a, CmccQuery& query);
il::Gen* MP_cmtl(il::Gen* g, il::Oud* b, il::Gen* e, il::Oud* a, CmccQuery& query);
il::Gen* MP_cmtt(il::Gen* g, il::Oud* b, il::Gen* e, il::Oud* a, CmccQuery& query);
// The helper record of the combined sine-cosine routine (295 or 296).
il::Ind* MP_find_or_make_sine_cosine_routine(std::uint32_t number, il::ValueTypeCode type);

// GeneralOptimize's round counter: 1 while its region loop runs CMCC the
// first time (the move folds of that round run), else 0.
int& general_optimize_round();
// Set by MPV general optimization around its call: no algebra step.
bool& cmcc_algebra_off();

}  // namespace rzq::opt
