// Stand-in for the real arithmetic routines and conditional-move opcodes of
// the arithmetic expansions, until those land: the least forms that the
// conversion, rounding and sign expansions need.
#pragma once

#include "back/ie/ie.h"

namespace rzq::back::ie {

namespace mop {
inline constexpr int kMod = 525, kAbs = 528, kSqrt = 542, kMovefge = 736, kMovefuge = 737, kMovege = 751,
                     kMovelt = 753;
}  // namespace mop

// destination = a + b, a - b, |source| of a real type, through registers.
void IE_GenRealAdd(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealSub(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealAbs(ValueTypeCode type, Record* destination, Record* source);
void IE_GenRealMult(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealDiv(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
// The signed remainder of integers of one register.
void IE_GenSignedMod(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
// Non-zero for a constant that is not negative.
int IE_isPositive(const Record* operand);

}  // namespace rzq::back::ie
