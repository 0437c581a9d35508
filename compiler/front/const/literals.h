// Decimal integer literals of a given kind, and the result types of the
// front end's operations.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rzq::front {

// Front-end type codes.
enum TypeCode : int {
    kNoType = 0,
    kInteger1 = 1, kInteger2 = 2, kInteger4 = 3, kInteger8 = 4,
    kUnsigned1 = 5, kUnsigned2 = 6, kUnsigned4 = 7, kUnsigned8 = 8,
    kReal4 = 9, kReal8 = 10, kReal16 = 11,
    kComplex4 = 12, kComplex8 = 13, kComplex16 = 14,
    kLogical1 = 15, kLogical4 = 16, kCharacter = 17, kDerived = 18, kNational = 19,
    kBinary = 20, kOctal = 21, kHexadecimal = 22, kUnion = 23, kConditionCode = 24,
    kLogical2 = 25, kLogical8 = 26,
};

// Results of numeric_literal_value.
inline constexpr int kLiteralFits = 1;
inline constexpr int kLiteralTooLarge = 2;
inline constexpr int kLiteralTooSmall = 3;

// The value of the digit text (an optional sign, then digits) as an integer
// of type code 1-8 in slot: one word, two (low first) for types 4 and 8.
// Saturates on overflow.
int numeric_literal_value(std::uint32_t* slot, const char* text, int length, int type);

// The value of at most nine decimal digits.
void decimal_digits_to_int32(std::int32_t* out, int count, const char* digits);

// 10 to 19 digits with the sign applied; overflow when the magnitude is above 2^63.
struct DecimalDigits {
    const char* digits;
    int count;
    bool negative;
    std::int64_t value;
    bool overflow;
};
void decimal_digits_to_int64(DecimalDigits& state);

// The bit pattern of typeless digits, right-aligned in a cleared buffer of
// size bytes; digits beyond the buffer's start are dropped.
void hex_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size);
void octal_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size);
void binary_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size);

// Operator codes.
enum OperatorCode : int {
    kOpUnaryPlus = 1, kOpUnaryMinus = 2, kOpAdd = 3, kOpSubtract = 4, kOpMultiply = 5,
    kOpDivide = 6, kOpPower = 7, kOpEq = 8, kOpNe = 9, kOpLt = 10, kOpLe = 11, kOpGt = 12,
    kOpGe = 13, kOpNot = 14, kOpOr = 15, kOpAnd = 16, kOpEqv = 17, kOpNeqv = 18, kOpXor = 19,
    kOpConcat = 20, kOpAssign = 27, kOpEor = 34, kOpSelect = 47,
};

// The type an operation is done in (left 0 for a unary operator); 0 with out
// set, 1 when the operation is not allowed for these types. A unary
// operator of codes 1 to 6 on a typeless operand is refused.
int operation_result_type(int* out, int op, int left, int right);

}  // namespace rzq::front
