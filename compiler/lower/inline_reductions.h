// Inline array reductions: ALL, ANY, COUNT, SUM, PRODUCT, MAXVAL, MINVAL,
// MAXLOC, MINLOC and DOT_PRODUCT as one vector reduction of the open region.
#pragma once

#include "lower/requests.h"

namespace rzq::scan {
struct ProcedureReference;
}

namespace rzq::lower {

// The request's intrinsic kinds (its intrinsic-kind byte).
namespace reduction_kind {
inline constexpr int kAll = 1, kAny = 2, kCount = 3, kSum = 4, kMaxval = 5, kMinval = 6, kDotProduct = 7;
inline constexpr int kMaxloc = 8, kMinloc = 9, kProduct = 10, kReshape = 11, kSpread = 12, kTranspose = 13;
inline constexpr int kMaxlocDimOne = 15, kMinlocDimOne = 16;
}  // namespace reduction_kind

// The evaluated argument (a VTD, or a pair of them for COMPLEX) reduced in
// the request's region, which it closes: the result temporary, a location
// temporary, the array of locations, or a pair of part results.
Record* lower_inline_reduction(LoweringRequest& request, Record* value, int type, Record* strides, int pair);

// A reduction reference lowered inline when its form allows: its result
// variable, or null when it takes the run-time call.
Record* lower_inline_reduction_reference(scan::ProcedureReference& reference);

}  // namespace rzq::lower
