// The flow graph of a program unit: edges, the pseudo entry block, the
// control-transfer class of each opcode, the unreachable-block sweep,
// simplification, breadth-first depths and dominators.
#pragma once

#include <cstdint>

#include "il/operations.h"
#include "il/records.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::opt {

namespace kind {
inline constexpr std::uint8_t kIpd = 78;
inline constexpr std::uint8_t kIsd = 79;
}

// Predecessor edge, on the target's list.
struct Ipd : il::Record {
    il::Oud* source;
};
// Successor edge, on the source's list.
struct Isd : il::Record {
    il::Oud* target;
    std::uint32_t word;
    std::int16_t attribute;
};
// An element of a GPL list (alternate-return labels, register lists).
struct GplElement : il::Record {
    il::Record* item;
};

// Optimizer flags of a block (Oud::optimizer_word).
namespace oud_flag2 {
inline constexpr std::uint32_t kDominatesExits = 0x0001;
inline constexpr std::uint32_t kPseudoEntry = 0x0002;
inline constexpr std::uint32_t kBackTarget = 0x0004;
inline constexpr std::uint32_t kRegionExit = 0x0008;
inline constexpr std::uint32_t kMark = 0x0010;
inline constexpr std::uint32_t kJumpOnly = 0x0080;
inline constexpr std::uint32_t kReachable = 0x0100;
inline constexpr std::uint32_t kExitTarget = 0x0200;
}  // namespace oud_flag2

// Block flags set by lowering and the optimizer (Oud::flags).
namespace oud_flag {
inline constexpr std::uint32_t kDoInitial = 0x01;
inline constexpr std::uint32_t kCmccExcluded = 0x02;  // CMCC and MPV's clean-up leave the block alone
inline constexpr std::uint32_t kDoTop = 0x04;
inline constexpr std::uint32_t kDoLast = 0x08;
inline constexpr std::uint32_t kCallsUnit = 0x10;
inline constexpr std::uint32_t kKeptInPlace = 0x20;
inline constexpr std::uint32_t kNeverRemoved = 0x40;
inline constexpr std::uint32_t kMergeable = 0x200;
inline constexpr std::uint32_t kCallsRuntime = 0x400;
inline constexpr std::uint32_t kCallsIntrinsic = 0x800;
inline constexpr std::uint32_t kAssignedLabel = 0x400000;
inline constexpr std::uint32_t kKeptBlocks = 0x03000000;
}  // namespace oud_flag

// Control-transfer classes.
namespace cclass {
inline constexpr int kOrdinary = 0, kBegin = 1, kBracket = 2, kGoto = 3, kAddr = 4, kAssigned = 5,
                     kTable = 6, kExit = 7, kReturn = 8, kConditional = 9, kCount = 10,
                     kCall = 11, kBranch3 = 12, kEnd = 13, kUndefined = 255;
}
int control_class(int opcode);
// The operand a class-9, -10 or -12 branch jumps to.
il::Record*& branch_target(il::Gen* g);
bool is_stop_call(il::Gen* g);

il::Oud* next_block(il::Oud* b);
il::Oud* pseudo_entry_block();
il::Oud* unit_last_block(il::Pud* unit);

Isd* MP_add_edge(il::Oud* from, il::Oud* to);
void MP_remove_edge(il::Oud* from, il::Oud* to);
void MP_remove_all_edges(il::Oud* block);
void MP_recycle_edges();
// The edge block->from now goes to `to`; answers `to`, or the successor cell
// that followed the dropped one when the edge already existed.
il::Record* MP_redirect_edge(il::Oud* block, il::Oud* from, il::Oud* to);
bool has_edge(il::Oud* from, il::Oud* to);

int MP_gen_falls_through(il::Gen* g);
int MP_oud_falls_through(il::Oud* block);
void MP_build_flow_graph();

void MP_delete_unreachable_ouds(il::Pud* unit);
void MP_delete_unreachable_ouds_all();
void MP_delete_unreachable_ouds_opt(il::Pud* unit);
void MP_clear_reachable_marks(il::Oud* first);
void MP_control_flow_parallel(il::Pud* unit);
void MP_control_flow_parallel_branch(il::Pud* unit);
void MP_control_flow_parallel_branch_all(il::Pud* unit);

// Unlinks a block from the unit's chain.
void unlink_block(il::Pud* unit, il::Oud* b);
// Links block x into the unit's chain right after `after`.
void chain_after(il::Pud* unit, il::Oud* after, il::Oud* x);
// Links begin marker straight to the end marker.
void empty_block(il::Oud* b);

void MP_simplify_flow_graph();
void MP_bfs_order(il::Oud* start);
void MP_number_depths(il::Oud* start);
void MP_compute_dominators();
// The breadth-first list built by MP_bfs_order, in order (null-ended).
struct BfsCell {
    BfsCell* next;
    int index;
    il::Oud* block;
};
BfsCell* bfs_list();

}  // namespace rzq::opt
