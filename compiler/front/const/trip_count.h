// The trip count of a DO loop whose start, end and stride are constants.
#pragma once

#include "front/const/constant_nodes.h"

namespace rzq::front {

// (end - start + stride) / stride in the DO variable's type, taken as 0 when
// not positive (of INTEGER parameters counted exactly, end - start free to
// exceed the type). 0 with the count stored; 1 when a fold fails or the
// count exceeds the type (the count is not constant). No message is given.
int constant_do_trip_count(Cnt** out, const Cnt* start, const Cnt* end, const Cnt* stride, int type,
                           const void* position, int mode);

}  // namespace rzq::front
