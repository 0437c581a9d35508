// Instruction expansion of arithmetic: add, subtract, multiply (also by an
// integer constant as shifts and adds), absolute value, MAX/MIN, DPROD,
// division and remainder, the logical, shift and select operations and the
// bit operations.
#pragma once

#include <cstdint>

#include "back/ie/ie.h"

namespace rzq::back::ie {

// ---- machine opcodes of these expansions ------------------------------------------------
namespace mop {
inline constexpr int kMod = 525, kDivmod = 526, kAbs = 528, kSqrt = 542, kNot = 563, kBset = 587, kBclr = 588,
                     kFbgecc = 683, kFbultcc = 687, kNstsw = 728, kRolwc = 695;
// Conditional moves.
inline constexpr int kMovefeq = 731, kMovefne = 732, kMoveflt = 733, kMovefle = 734, kMovefgt = 735, kMovefge = 736,
                     kMovefuge = 737, kMovefugt = 738, kMovefule = 743, kMovefult = 744, kMovecs = 746, kMovegu = 747,
                     kMovecc = 748, kMoveleu = 749, kMovegt = 750, kMovege = 751, kMovele = 752, kMovelt = 753,
                     kMovene = 754, kMoveeq = 755;
}  // namespace mop

// More capability bits of ie_type_caps.
namespace cap {
inline constexpr std::uint32_t kSignedWord = 0x1, kUnsignedWord = 0x4, kOneRegister = 0x400;
}

// ---- shared operand helpers --------------------------------------------------------------
// The register an operation writes: the destination itself, or a new slot of its type.
Record* IE_ResultRegister(Record* destination);
// Stores the result register into the destination when they differ.
void IE_FinishResult(Record* destination, Record* reg);
// A two-operand machine operation into the destination, the sources in registers.
void IE_RegisterOperation(int opcode, ValueTypeCode type, Record* d, Record* a, Record* b);
// A call of a library entry that reads its operands through pointers;
// constant operands get their slots.
void IE_CallByReference(std::uint32_t entry, Record* destination, std::initializer_list<Record*> values);
// The interned zero constant of its own type.
bool IE_isZeroConstant(const Record* r);
// A PRG value, or a pair of PRG halves.
bool IE_isPrgValue(const Record* r);
// Opens the block after a branch unless the branch builder already did.
void IE_BlockAfterBranch(Gen* branch);
// An integer constant of the type with a (sign-extended) 64-bit value.
Cnt* IE_IntConstant(ValueTypeCode type, std::int64_t value);

// ---- multiplication by an integer constant ------------------------------------------------
bool IE_UseMultiplyInstruction(Record* operand);
void IE_MultiplyByConstant(ValueTypeCode type, Record* destination, Record* source, Record* constant);
int IE_ConstantCost(Cnt* constant);
int IE_MinConstantCost(Cnt* constant);
void IE_ShiftLeftConst(Record* destination, Record* source, Record* count);

// ---- add, subtract, multiply, ABS, MAX/MIN, DPROD --------------------------------------------
void IE_ExpandAdd(Gen* gen);
void IE_ExpandSub(Gen* gen);
void IE_ExpandMult(Gen* gen);
void IE_ExpandAbs(Gen* gen);
void IE_ExpandDprod(Gen* gen);
void IE_ExpandMaxMin(Gen* gen);
void IE_GenRealAdd(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealSub(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealMult(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenRealAbs(ValueTypeCode type, Record* destination, Record* source);
void IE_GenIntMult(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenIntMultOp(ValueTypeCode type, Record* destination, Record* a, Record* b);
// The MAX/MIN forms; the opcode (21 MAX, 22 MIN) is the scratch gen's.
void IE_MaxMinByCall(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_MaxMinByBranches(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_MaxMinByCompare(ValueTypeCode type, Record* destination, Record* a, Record* b);
// min(x, 0) without a branch: x AND (x SRA bits - 1).
void IE_MinWithZero(Record* destination, Record* source);

// ---- division and remainder -----------------------------------------------------------------
// The unit asks for the floating-divide guard; the option block has no such byte yet.
extern bool ie_fdiv_guard;
void IE_ExpandDiv(Gen* gen);
void IE_ExpandMod(Gen* gen);
int IE_isPositive(const Record* operand);
int IE_PowerOfTwo(const Cnt* constant);
int IE_NegPowerOfTwo(const Cnt* constant);
void IE_DivPowerOfTwo(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_DivNegPowerOfTwo(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_GenUnsignedDiv(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_GenSignedDiv(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_GenRealDiv(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_ModPowerOfTwo(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_ModUnsignedPowerOfTwo(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);
void IE_GenSignedMod(ValueTypeCode type, Record* destination, Record* dividend, Record* divisor);

// ---- logical, shift and select operations ------------------------------------------------------
void IE_install_logical_handlers(Handler* table);

// ---- bit operations ------------------------------------------------------------------------------
void IE_ExpandBclr(Gen* gen);
void IE_ExpandBset(Gen* gen);
void IE_ExpandBtest(Gen* gen);
void IE_GenBitClear(ValueTypeCode type, Record* destination, Record* value, Record* bit);
void IE_GenBitSet(ValueTypeCode type, Record* destination, Record* value, Record* bit);

// The type in which IE does the integer arithmetic of a type.
inline ValueTypeCode compute_type(ValueTypeCode t) { return ie_settings().compute_type[t]; }

// A binary integer operation done in the type's compute type: straight into
// the destination when the two agree, else into a temporary of the compute
// type that is then converted into it.
using BinaryBuilder = void (*)(ValueTypeCode type, Record* destination, Record* a, Record* b);
void IE_GenInComputeType(ValueTypeCode type, Record* destination, Record* a, Record* b, BinaryBuilder op);

}  // namespace rzq::back::ie
