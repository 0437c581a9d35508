// Whether two derived types are the same type: the same definition, or two
// definitions whose names (named comparison), SEQUENCE property and
// components agree.
#pragma once

#include "front/const/symbols.h"

namespace rzq::sema {

// Result codes.
inline constexpr int kTypesSame = 0, kSequenceDiffers = 2457, kComponentsDiffer = 2467;
// Modes.
inline constexpr int kNamedComparison = 0, kStructuralComparison = 1;

// One pair under comparison: the dummy side's type, the enclosing pair's
// record and the inner one while it runs.
inline constexpr std::uint8_t kTypePairVisitKind = 232;
struct TypePairVisit {
    TypePairVisit* inner;
    std::uint8_t kind;   // kTypePairVisitKind
    const scan::DerivedTypeDef* type;
    TypePairVisit* outer;
};

// 1 when the actual side's type differs from the dummy side's, else 0; the
// code (kTypes...) through *code. An actual side without a derived type
// answers 0 with kComponentsDiffer. visited: null at the outer call.
int derived_types_match(const scan::DerivedTypeDef* actual, const scan::DerivedTypeDef* dummy, int mode, int* code,
                        TypePairVisit* visited = nullptr);

// 1 when the type already stands in the list from record outward.
int derived_type_pair_visited(const TypePairVisit* record, const scan::DerivedTypeDef* type);

}  // namespace rzq::sema
