// Array constructors whose values are known only at run time.
#pragma once

#include <cstdint>

#include "lower/requests.h"

namespace rzq::lower {

// The constructor (an FE2 array constructor node) lowered into a new
// rank-1 temporary: answers the temporary's whole-array operand and puts
// its strides (and, when the request has none, its shape) in the request.
Record* lower_array_constructor(Record* node, LoweringRequest* request, std::uint8_t* is_array);

}  // namespace rzq::lower
