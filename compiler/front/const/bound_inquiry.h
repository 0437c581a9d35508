// The inquiry record of a used module function's result bound.
#pragma once

#include <cstdint>

#include "front/const/symbols.h"

namespace rzq::decl {

// An inquiry of a dummy array in the bound of a used module function's
// result (SIZE(V), SIZE(V, 2), LBOUND(V, 1), UBOUND(V, 1)), the operand of
// a bound's expression chain; the caller asks it of the actual argument.
// MAX and MIN of such expressions are records of the kind too, and so are
// a component of a dummy (g%n) and an element of a dummy array (k(2)).
inline constexpr std::uint8_t kBoundInquiryKind = 244;
namespace bound_inquiry {
inline constexpr std::uint8_t kSize = 1, kLbound = 2, kUbound = 3, kMax = 4, kMin = 5, kComponent = 6, kElement = 7;
}  // namespace bound_inquiry
struct BoundInquiry {
    BoundInquiry* next;
    std::uint8_t kind;          // kBoundInquiryKind
    std::uint8_t inquiry;       // bound_inquiry::
    // The dimension from 1; 0: SIZE of the whole array; MAX, MIN: the
    // argument count; a component: the parts after the dummy; an element:
    // the subscript count.
    std::int32_t dim;
    il::Var* array;             // the dummy (not MAX, MIN)
    // MAX, MIN and an element: the arguments' (subscripts') expression
    // chains (front::Dex); a component: the component variables in order.
    void** arguments;
};

}  // namespace rzq::decl
