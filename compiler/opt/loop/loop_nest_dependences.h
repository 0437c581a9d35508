// The dependence pairs of a DO-loop nest and the loop-optimization step.
#pragma once

namespace rzq::il {
struct Scr;
}

namespace rzq::opt {

// Builds the SFG pairs of the nest whose outermost loop is `outer`, with
// the counted loops' control forms; false when the nest has too many
// references to analyse.
bool MP_nest_dependences(il::Scr* outer);

// The loop-optimization step of the sequencer.
void MP_loop_opt(int omp);

}  // namespace rzq::opt
