// Conversion of IL constants between type codes.
#pragma once

#include "il/records.h"

namespace rzq::il {

struct Cnt;

// The constant of `target` converted from `source`; clears and sets fold_status.
Cnt* convert_il_constant(ValueTypeCode target, const Cnt* source);

}  // namespace rzq::il
