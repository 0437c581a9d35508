// WHERE constructs: every part's mask is computed once into a LOGICAL(4)
// array temporary, combined with the mask of the enclosing part, and
// published for the masked assignments of the part, whose regions load it
// element by element.
#pragma once

#include "lower/array_temporaries.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

inline constexpr std::uint8_t kWhereContextKind = 234;

// One WHERE construct being lowered (one record per nesting depth, reused).
struct WhereContext : Record {
    WhereContext* child;                // the record of the next deeper depth
    WhereContext* parent;               // the enclosing construct's, or null
    ArrayTemporary mask;                // the mask of the current part
    ArrayTemporary complement;          // what the next ELSEWHERE part starts from
    const ArrayTemporary* published;    // the mask governing the current part
};

// The handler of WHERE, ELSEWHERE and END WHERE (codes 23 to 25).
void fe3_lower_where_statement();
// Inside a region just opened under a published mask: the VLOAD of the
// mask element, which becomes the region's vector length (every vector
// operation of the region is masked by it). Null when no mask is published.
Record* load_published_mask();
// The shape of the published mask, or null.
const Record* published_mask_shape();
// The published mask's temporary, or null.
const ArrayTemporary* published_mask();

}  // namespace rzq::lower
