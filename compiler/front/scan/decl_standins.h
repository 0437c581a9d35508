// Beside FE1's least dummy-argument list, unit-name check and type
// selectors (members of Fe1Unit in decl_standins.cpp; front/decl holds the
// full declaration services): the shape of an array component.
#pragma once

#include <cstdint>

#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"
#include "front/scan/type_records.h"
#include "il/constants.h"

namespace rzq::scan {


// The shape of an array component that layout reads and fills: the
// declared bounds (a lower bound may be absent), folded to constants, and
// what the layout gives it (up to kMaxRank dimensions).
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
