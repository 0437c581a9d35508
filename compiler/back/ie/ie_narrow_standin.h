// Stand-in for the narrowing of an 8-byte integer into a value of at most
// 4 bytes, until type conversion provides it.
#pragma once

#include "back/ie/ie.h"

namespace rzq::back::ie {

void IE_NarrowFrom8(Record* destination, Record* source);

}  // namespace rzq::back::ie
