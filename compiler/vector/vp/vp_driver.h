// The vector-processing driver: the unit phases VCT, CV1, VOPT, VREG and CV3
// per unit, then the SSE2 conversions over the file.
#pragma once

#include "vector/vp_phases.h"

namespace rzq::vector {

void vp_run_phases();

}  // namespace rzq::vector
