// Data-flow helpers of the loop passes: the sets of a gen range and the
// pending busy-set corrections of a loop region.
#pragma once

namespace rzq::il {
struct Gen;
struct Oud;
struct Scr;
}

namespace rzq::opt {

struct Bvd;

// The busy-in-loop set and keep mask of a region (the pass driver makes them).
struct LoopBusyVectors {
    Bvd* busy_in_loop = nullptr;
    Bvd* keep_mask = nullptr;
};
LoopBusyVectors& loop_busy_vectors(il::Scr* region);
// A cleared busy-in-loop set and an all-ones keep mask at the current length.
LoopBusyVectors& new_loop_busy_vectors(il::Scr* region);
void reset_loop_busy_vectors();

// The loop MPB keeps current (data-flow mode 1).
struct MpbCurrentLoop {
    il::Scr* region = nullptr;
    il::Oud* first = nullptr;
    il::Oud* preheader = nullptr;
};
MpbCurrentLoop& mpb_current_loop();

int MP_dflow_gen_range(il::Gen* first, il::Gen* last, Bvd* definitions, Bvd* references, Bvd* kills);
void MP_apply_loop_bitvectors();
void MP_apply_region_bitvectors(il::Scr* region, il::Oud* first, il::Oud* preheader);

}  // namespace rzq::opt
