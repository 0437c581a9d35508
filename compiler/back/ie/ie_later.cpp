// Services that later expansion families provide: each stops the
// compilation with an internal error where it is reached.
#include "back/ie/ie.h"

namespace rzq::back::ie {

void IE_MoveQuad(Record*, Record*) { ie_error(err::kUnsupported); }
void IE_RealBitsToInt(Record*, Record*) { ie_error(err::kUnsupported); }
void IE_IntBitsToReal(Record*, Record*) { ie_error(err::kUnsupported); }
void IE_ShiftLeft64(ValueTypeCode, Record*, Record*, Record*) { ie_error(err::kUnsupported); }
void IE_MaxWithZero(Record*, Record*) { ie_error(err::kUnsupported); }

}  // namespace rzq::back::ie
