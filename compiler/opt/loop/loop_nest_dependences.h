// The dependence pairs of a DO-loop nest and the loop-optimization step.
#pragma once

#include <vector>

#include "opt/sfg/sfg.h"

namespace rzq::il {
struct Gen;
struct Oud;
struct Record;
struct Scr;
}

namespace rzq::opt {

// A counted DO loop as the lowering leaves it: `bct` on its trip counter
// back to its header, the DO variable's increment just before it, and
// their entry values in the preheader chain.
struct CountedLoop {
    sfg::LevelLoop forms;  // variable, initial, last value, step, counter
    il::Gen* bct = nullptr;
    il::Oud* bct_block = nullptr;
    il::Gen* increment = nullptr;
    il::Oud* preheader = nullptr;
};
bool MP_counted_loop(il::Scr* loop, CountedLoop* out);

// The loop's set-up in its preheader when its last two gens but markers
// move constants into the DO variable and the trip counter (at least 1).
struct ConstantSetUp {
    il::Gen* initial = nullptr;
    il::Gen* trips = nullptr;
};
bool MP_constant_set_up(const CountedLoop& loop, ConstantSetUp* out);

// Builds the SFG pairs of the nest whose outermost loop is `outer`, with
// the counted loops' control forms; false when the nest has too many
// references to analyse.
bool MP_nest_dependences(il::Scr* outer);
// The same for the references of the given blocks of the nest only; when
// `renamed` is given, that loop's DO variable is taken to be `variable`
// (fusion tries it with the other loop's variable in its body).
bool MP_blocks_dependences(il::Scr* outer, const std::vector<il::Oud*>& blocks, const il::Scr* renamed = nullptr,
                           il::Record* variable = nullptr);

// The loop-optimization step of the sequencer.
void MP_loop_opt(int omp);

}  // namespace rzq::opt
