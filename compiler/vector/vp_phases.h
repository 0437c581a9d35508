// The vector-processing phases, their dump points and pool release.
#pragma once

#include <string>
#include <vector>

namespace rzq::il {
struct Pud;
}

namespace rzq::vector {

// point 1-10; prints nothing when the point's bit is clear or the point is
// unknown. vp_dump_phase dumps vp_current_pud.
void vp_dump_phase(int point);
void vp_dump_unit_phase(int point, il::Pud* unit);
// Releases vector pools 1, 2, 3 and 4 in that order.
void vp_release_phase_pools();

// The phases of later work; placeholders record their calls.
void vp_vct();
void vp_cv1();
void vp_vopt();
void vp_cv3();
void P4_conv_mask();
void P4_conv_scalar();
void P4_conv_vector();
void vp_rebuild_vector_flow();

// Where the placeholders record their calls by name (null: nowhere), and an
// action each runs after recording itself.
extern std::vector<std::string>* vp_placeholder_calls;
extern void (*vp_placeholder_action)(const char* routine);

}  // namespace rzq::vector
