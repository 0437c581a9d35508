// The inquiry record of a used module function's result bound.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::decl {

// An inquiry of a dummy array in the bound of a used module function's
// result (SIZE(V), SIZE(V, 2), LBOUND(V, 1), UBOUND(V, 1)), the operand of
// a bound's expression chain; the caller asks it of the actual argument.
// MAX and MIN of such expressions are records of the kind too.
inline constexpr std::uint8_t kBoundInquiryKind = 244;
namespace bound_inquiry {
inline constexpr std::uint8_t kSize = 1, kLbound = 2, kUbound = 3, kMax = 4, kMin = 5;
}  // namespace bound_inquiry
struct BoundInquiry {
    BoundInquiry* next;
    std::uint8_t kind;          // kBoundInquiryKind
    std::uint8_t inquiry;       // bound_inquiry::
    std::int32_t dim;           // the dimension from 1; 0: SIZE of the whole array; MAX, MIN: the argument count
    il::Var* array;             // the dummy (not MAX, MIN)
    void** arguments;           // MAX, MIN: the arguments' expression chains (front::Dex), dim of them
};

}  // namespace rzq::decl
