// Instruction expansion of type conversion (CONV), rounding, truncation and
// sign transfer (ROUND, TRUNC, SIGN), block fill (CSET), and the inline forms
// of math-library and intrinsic-library calls.
#pragma once

#include "back/ie/ie.h"

namespace rzq::back::ie {

// ---- machine opcodes of these expansions ------------------------------------------------
namespace mop {
inline constexpr int kRound = 529, kCvload = 701, kCvstore = 702, kCset = 703, kLdcw = 710, kNstcw = 711;
}  // namespace mop

// ---- type conversion ---------------------------------------------------------------------
// Small builders the conversion, rounding and inline-library expansions
// share: a constant loaded into a new temporary, the type's zero placed in
// the constant area, a GOTO whose target is set later.
Record* IE_ConstantInRegister(Cnt* c);
// A word of a scratch variable in the frame, `extra` bytes past its start
// (of a REAL(8) one: 0 the low-order word, 4 the high-order one).
Lgs* IE_FrameWord(Var* v, std::int32_t extra, ValueTypeCode t);
Cnt* IE_PlacedZero(ValueTypeCode t);
Gen* IE_ForwardGoto();

void IE_ExpandConv(Gen* gen);
void IE_CharConv(Record* result, Record* source);
void IE_NarrowFrom8(Record* result, Record* source);
void IE_IntToReal(Record* result, Record* source);
void IE_Int8ToReal(Record* result, Record* source);
void IE_Int4ToQuad(Record* result, Record* source);
void IE_QuadToInt4(Record* result, Record* source);
void IE_RealToInt(Record* result, Record* source);
void IE_RealToInt8(Record* result, Record* source);
void IE_RealToUnsigned(Record* result, Record* source);
void IE_RealToUnsigned8(Record* result, Record* source);
void IE_UnsignedToReal(Record* result, Record* source);
void IE_Unsigned8ToReal(Record* result, Record* source);
void IE_Unsigned8ToRealX87(Record* result, Record* source);
// 2^n as a constant of the real type, placed in the constant area.
Cnt* IE_RealPowerOfTwo(ValueTypeCode type, int n);
// A chain of forward branches (through their first operands) with another appended.
Gen* IE_JoinBranches(Gen* chain, Gen* more);

// ---- rounding, truncation and sign transfer ----------------------------------------------
void IE_ExpandTrunc(Gen* gen);
void IE_ExpandRound(Gen* gen);
void IE_ExpandSign(Gen* gen);
void IE_InlineDint(Record* result, Record* source);
void IE_InlineDnint(Record* result, Record* source);
void IE_InlineDnintChop(Record* result, Record* source);

// ---- block fill ---------------------------------------------------------------------------
void IE_ExpandCset(Gen* gen);

// ---- inline math-library calls --------------------------------------------------------------
// The call gen's inline x87 form; false when the callee has none or the form declines.
bool IE_InlineMathCall(Gen* gen);
void IE_InlineSin(ValueTypeCode type, Record* result, Record* x);
void IE_InlineCos(ValueTypeCode type, Record* result, Record* x);
void IE_InlineTan(ValueTypeCode type, Record* result, Record* x);
// ATAN2(y, x); ATAN(y) with x null.
void IE_InlineAtan(ValueTypeCode type, Record* result, Record* y, Record* x);
void IE_InlineExp(ValueTypeCode type, Record* result, Record* x);
void IE_InlineLog(ValueTypeCode type, Record* result, Record* x);
void IE_InlineLog10(ValueTypeCode type, Record* result, Record* x);
void IE_InlineLog2(ValueTypeCode type, Record* result, Record* x);
void IE_InlineSineCosine(ValueTypeCode type, Record* result, Record* x);
void IE_InlineCexp(ValueTypeCode type, Record* result, Record* z);
void IE_InlineComplexDiv(ValueTypeCode type, Record* result, Record* dividend, Record* divisor);

// ---- inline expansion of intrinsic-library calls ----------------------------------------------
// The call's inline form; false when the callee has none or the form declines.
bool IE_InlineLibraryCall(ValueTypeCode type, Record* result, Record* callee, Record* arguments);
// Each reports a decline through IE_value_failed (cleared on success).
void IE_InlineRotate(Record* result, Record* i, Record* shift);
void IE_InlinePowerOfTwo(ValueTypeCode type, Record* result, Record* base, Record* exponent);
void IE_InlineModulo(ValueTypeCode type, Record* result, Record* a, Record* p);
void IE_InlineFloor(ValueTypeCode type, Record* result, Record* x);
void IE_InlineCeiling(ValueTypeCode type, Record* result, Record* x);
void IE_InlineIbits(ValueTypeCode type, Record* result, Record* i, Record* pos, Record* len);
void IE_InlineIshft(ValueTypeCode type, Record* result, Record* i, Record* shift);
void IE_InlineCabs(ValueTypeCode type, Record* result, Record* z);
// BACK must be the constant false; the lengths are the AAD's appended values.
void IE_InlineScan(ValueTypeCode type, Record* result, Record* string, Record* set, Record* back, Record* aad);
void IE_InlineVerify(ValueTypeCode type, Record* result, Record* string, Record* set, Record* back, Record* aad);
void IE_InlineIndex(ValueTypeCode type, Record* result, Record* string, Record* substring, Record* back, Record* aad);

void IE_install_conversion_handlers(Handler* table);

}  // namespace rzq::back::ie
