// Placeholders of the VP phases and the SSE2 conversions: each records its
// call and leaves the units as they are (CV1 marks no unit).
#include "vector/vp_phases.h"

namespace rzq::vector {

std::vector<std::string>* vp_placeholder_calls = nullptr;
void (*vp_placeholder_action)(const char* routine) = nullptr;

namespace {
void note(const char* name) {
    if (vp_placeholder_calls) vp_placeholder_calls->emplace_back(name);
    if (vp_placeholder_action) vp_placeholder_action(name);
}
}  // namespace

void vp_vct() { note("vp_vct"); }
void vp_cv1() { note("vp_cv1"); }
void vp_vopt() { note("vp_vopt"); }
void vp_cv3() { note("vp_cv3"); }
void P4_conv_mask() { note("P4_conv_mask"); }
void P4_conv_scalar() { note("P4_conv_scalar"); }
void P4_conv_vector() { note("P4_conv_vector"); }
void vp_rebuild_vector_flow() { note("vp_rebuild_vector_flow"); }

}  // namespace rzq::vector
