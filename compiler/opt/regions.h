// Structured control regions (SCR): the region tree of a unit, its summaries,
// the resets between phases and the whole-program control-flow and data-flow
// drivers.
#pragma once

#include <cstdint>

#include "il/records.h"
#include "il/walkers.h"

namespace rzq::il {
struct Pud;
struct Oud;
}

namespace rzq::opt {

namespace kind {
inline constexpr std::uint8_t kEol = 76;
inline constexpr std::uint8_t kLnv = 77;
}

// An exit block of a region.
struct Eol : il::Record {
    il::Oud* block;
};

namespace scr_call {
inline constexpr std::uint16_t kUnit = 0x1;
inline constexpr std::uint16_t kRuntime = 0x2;
inline constexpr std::uint16_t kIntrinsic = 0x4;
}

void MP_make_scrs();
void MP_scr_compute_summaries(il::Scr* region);
void MP_scr_clear_summaries(il::Scr* region);
void MP_scr_reset_summaries(il::Scr* region);
void MP_reset_dataflow_vectors();
void MP_clear_oud_vectors(il::Pud* unit);
void MP_control_flow_all();
void MP_dataflow_all();
int MP_call_branch_opt_rounds(il::Pud* unit);
int MP_call_branch_opt(il::Pud* unit);

// Visits the regions children first, the root last.
template <class F>
void for_each_scr_postorder(il::Scr* root, F f) {
    if (!root) return;
    for (il::Scr* s = il::next_scr_node(1, root);; s = il::next_scr_node(1, s)) {
        f(s);
        if (s == root) break;
    }
}

// Subsystem 23 passes the region code calls.
int MP_merge_blocks(il::Pud* unit, il::Record* region);
int MP_branch_opt(il::Pud* unit);

}  // namespace rzq::opt
