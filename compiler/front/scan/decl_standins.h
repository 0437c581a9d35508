// Least stand-ins for the declaration and evaluation services FE1's
// headers, derived types and statement functions call, until those
// services exist: integer constants of expressions, and the shape of an
// array component.
#pragma once

#include <cstdint>

#include "front/scan/expression_copy.h"
#include "front/decl/constant_stand_ins.h"
#include "il/constants.h"

namespace rzq::scan {

// The value of an INTEGER(1)-INTEGER(8) constant node: 1 with *value.
using decl::integer_constant_value;
// A one-operand chain's INTEGER constant: 1 with *value; 0 for any other chain.
int constant_chain_value(const Dex* chain, std::int64_t* value);

// The shape of an array component that layout reads and fills: the
// declared bounds (a lower bound may be absent), folded to constants, and
// what the layout gives it.
inline constexpr int kMaxRank = 30;
struct ComponentShape {
    void* link;
    std::uint8_t kind;
    std::int16_t rank;
    const void* lower[kMaxRank];     // constant nodes or DEX chains; null: 1
    const void* upper[kMaxRank];
    std::int64_t extent[kMaxRank];   // filled by the layout
    std::int64_t stride[kMaxRank];
    std::int64_t elements;
    std::int64_t total_size;         // bytes
    bool deferred;                   // POINTER and ALLOCATABLE arrays
};

}  // namespace rzq::scan
