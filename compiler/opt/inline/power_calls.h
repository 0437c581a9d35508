// Rewriting of run-time power calls: selection per block, and the
// decomposition of a real power whose exponent is k + 1/2 into k - 1
// multiplications and one square root.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"
#include "opt/gen_utils.h"

namespace rzq::opt {

// Switches of the MPA letter v (mpa_pass_mask) read by the power rewriting.
namespace power_switch {
inline constexpr std::uint32_t kSkip = 0x1000;          // no power rewriting at all
inline constexpr std::uint32_t kNoInline = 0x2000;      // complex powers stay calls
inline constexpr std::uint32_t kNoDecompose = 0x4000;   // half-integer powers stay calls
inline constexpr std::uint32_t kLinearChain = 0x10000;  // complex powers by a linear chain
inline constexpr std::uint32_t kInlineTrace = 0x20000;
inline constexpr std::uint32_t kDecomposeTrace = 0x40000;
}  // namespace power_switch

// The per-block entry: rewrites the block's power calls when the block's
// loop allows changing the evaluation (EVAL).
void MP_power_rewrite_block(il::Oud* block);
// 1 when the block's region is a region record and grants EVAL.
int MP_power_block_allows_eval(il::Oud* block);
// 1 when the call was rewritten into multiplications and a square root.
int MP_power_decompose(il::Gen* call, int limit);
// k when y equals k + 1/2 for some k below the limit, else -1.
int MP_power_half_exponent(il::Cnt* y, int limit);
// The gen, inserted before the call, that computes the square root of x.
il::Gen* MP_power_make_sqrt(il::Record* x, il::Gen* call);

// The decomposition limit (MPA letters hC; 0 gives 10) and the inline
// limit of complex powers (hB; 0 gives 5).
int MP_power_decompose_limit();
int MP_power_inline_limit();

// One node of the multiplication tree of x^k.
struct PowerTreeNode {
    int count = 0;
    il::Record* value = nullptr;
    PowerTreeNode* left = nullptr;
    PowerTreeNode* right = nullptr;
    PowerTreeNode* parent = nullptr;
};
PowerTreeNode* MP_power_build_tree(int k);
void MP_power_assign_values(PowerTreeNode* root, il::Record* x);
// The internal nodes' multiplications before the call, children first.
void MP_power_emit_tree(PowerTreeNode* root, il::Gen* call);

}  // namespace rzq::opt
