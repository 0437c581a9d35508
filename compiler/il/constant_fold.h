// Folding of operations on IL constants, and the constant predicates and
// limits the optimizer asks.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/fold_status.h"
#include "il/variables.h"

namespace rzq::il {

// Fold codes.
namespace fold_code {
inline constexpr int kCopy = 1, kNegate = 2, kLogicalNot = 3, kComplement = 4, kAdd = 5, kSubtract = 6,
                     kMultiply = 7, kDivide = 8, kRemainder = 9, kNoOperation = 10, kOr = 11, kAnd = 12, kXor = 13,
                     kEqual = 14, kNotEqual = 15, kLess = 16, kLessEqual = 17, kGreater = 18, kGreaterEqual = 19,
                     kNoOperation2 = 20, kShiftRightArithmetic = 21, kShiftLeft = 22, kShiftRightLogical = 23,
                     kPower = 24, kGreaterEqual2 = 25, kGreater2 = 26, kLessEqual2 = 27, kLess2 = 28, kSqrt = 29;
}  // namespace fold_code

// The interned result of the operation (right null: the value 0), or null
// where no result is made; fold_status tells whether it may be used.
Cnt* fold_il_operation(int code, const Cnt* left, const Cnt* right);

bool is_one_constant(const Cnt* c);
bool is_zero_constant(const Cnt* c);
Cnt* compare_il_constants(int code, const Cnt* left, const Cnt* right);
Cnt* is_zero_by_compare(const Cnt* c);

bool is_nonzero_constant(const Cnt* c);
int constant_sign(const Cnt* c);
bool constant_equals_zero(const Cnt* c);
bool constant_equals_one(const Cnt* c);
bool constant_is_positive(const Cnt* c);
bool constant_is_negative(const Cnt* c);
bool constant_may_be_negative(const Cnt* c);
bool constant_is_minus_one(const Cnt* c);
bool constant_is_all_ones(const Cnt* c);
Cnt* max_value_constant(ValueTypeCode type);
Cnt* min_value_constant(ValueTypeCode type);

// The IND or LBD record of the number on the compile unit's helper-routine
// list, in decreasing order of number, made when missing.
Ind* find_or_insert_ind(int number);
Lbd* find_or_insert_lbd(int number);

}  // namespace rzq::il
