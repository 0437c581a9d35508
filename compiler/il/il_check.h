// The IL consistency checker: block and operation chains, flow-graph edges,
// branch targets, operands and their types, list membership, coordinate ids,
// temporaries and unshared storage references. Each violation is one line on
// the back end's error stream; the IL is left as it was.
#pragma once

#include <cstdint>

namespace rzq::il {

// Checkpoints of the checker's masks, in the order of the -z word "check".
namespace checkpoint {
inline constexpr int kFe = 0, kMpa = 1, kMpa2 = 2, kIe = 3, kMpb = 4, kRa = 5, kCount = 6;
}

// Bits of a check mask.
namespace check_bit {
inline constexpr std::uint32_t kBlockChain = 0x001;
inline constexpr std::uint32_t kEdges = 0x002;
inline constexpr std::uint32_t kBranchEdges = 0x004;
inline constexpr std::uint32_t kOperationChain = 0x008;
inline constexpr std::uint32_t kOperands = 0x010;
inline constexpr std::uint32_t kOperandTypes = 0x020;
inline constexpr std::uint32_t kBranchTargets = 0x040;
inline constexpr std::uint32_t kListMembership = 0x080;
inline constexpr std::uint32_t kCoordinateIds = 0x100;
inline constexpr std::uint32_t kTemporaries = 0x200;
inline constexpr std::uint32_t kStorageSharing = 0x400;
}  // namespace check_bit

struct CheckRequest {
    const std::uint32_t* masks = nullptr;  // kCount masks, by checkpoint
    bool trace = false;    // the "phase %s" line at every run
    bool verbose = false;  // the labels of the enabled checks
    // Rebuilds every unit's flow graph, dominators and regions (run during
    // MPA when the first unit is optimized); null: not rebuilt.
    void (*rebuild_flow_graphs)() = nullptr;
};

// Checks the whole compile unit with the mask the current phase name selects.
void check_il(const CheckRequest& request);

// The checkpoint the last run chose (-1 before the first match).
int chosen_checkpoint();
void reset_chosen_checkpoint();

}  // namespace rzq::il
