// The process-wide word that the back end's constant folding and conversion
// clear and set: 0 the result may be used, 1 integer division by zero,
// 2 overflow (also a failed exponentiation or conversion), 4 unordered
// comparison or square root of a negative value, 5 real division by zero.
#pragma once

namespace rzq::il {

inline int fold_status = 0;

namespace fold {
inline constexpr int kOk = 0;
inline constexpr int kIntegerDivisionByZero = 1;
inline constexpr int kOverflow = 2;
inline constexpr int kUnordered = 4;
inline constexpr int kRealDivisionByZero = 5;
}  // namespace fold

}  // namespace rzq::il
