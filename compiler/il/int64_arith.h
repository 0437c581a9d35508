// INTEGER(8) constant arithmetic on word pairs (low word first) with overflow
// detection, and the exponentiation of constants.
#pragma once

#include <cstdint>

namespace rzq::il {

struct Cnt;

namespace int64_status {
inline constexpr int kOk = 0;
inline constexpr int kZeroDivisor = 4;
inline constexpr int kOverflow = 8;
}  // namespace int64_status

using Word2 = std::uint32_t[2];

int add_int64_checked(const Word2 a, const Word2 b, Word2 out);
int sub_int64_checked(const Word2 a, const Word2 b, Word2 out);
int mul_int64_checked(const Word2 a, const Word2 b, Word2 out);
int div_int64_checked(const Word2 a, const Word2 b, Word2 out);
int rem_int64_checked(const Word2 a, const Word2 b, Word2 out);
int compare_int64(const Word2 a, const Word2 b);
void shift_right_arith_int64(const Word2 a, Word2 out, int count);
void shift_right_logical_int64(const Word2 a, Word2 out, int count);
void shift_left_int64(const Word2 a, Word2 out, int count);

int add_uint64(const Word2 a, const Word2 b, Word2 out);
int sub_uint64(const Word2 a, const Word2 b, Word2 out);
int mul_uint64_checked(const Word2 a, const Word2 b, Word2 out);
int div_uint64(const Word2 a, const Word2 b, Word2 out);
int rem_uint64(const Word2 a, const Word2 b, Word2 out);
int compare_uint64(const Word2 a, const Word2 b);
// Restoring division of the magnitudes (divisor not 0).
void divide_uint64_core(const Word2 dividend, const Word2 divisor, Word2 quotient);

// base ** exponent into the value bytes of `result`; 1 for failure, else 0.
int power_constant(int fold_code, const Cnt* base, const Cnt* exponent, Cnt* result);

// The routines behind power_constant; each answers 1 for failure, else 0.
// `bits` is the width of the base's type (8, 16 or 32): a power outside its
// range fails.
int ipow32(std::int32_t x, std::int32_t n, int bits, std::int32_t& result);
int ipow64(std::int64_t x, std::int64_t n, std::int64_t& result);
int rpow4_i4(float x, std::int32_t n, float& result);
int rpow8_i4(double x, std::int32_t n, double& result);
int rpow4_i8(float x, std::int64_t n, float& result);
int rpow8_i8(double x, std::int64_t n, double& result);
// x ** m (or its reciprocal) in extended precision throughout: the form for
// results a REAL(4) or REAL(8) chain of squares would carry out of range.
long double wide_real_power(long double x, std::uint64_t m, bool reciprocal);
struct Binary128;
int qpow_i4(const Binary128& x, std::int32_t n, Binary128& result);
int qpow_i8(const Binary128& x, std::int64_t n, Binary128& result);

}  // namespace rzq::il
