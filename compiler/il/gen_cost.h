// The estimated cost of one operation, and two local rewrites of
// operations: a select between the constants 1 and 0 into a comparison, and
// an INTEGER(4) absolute value into shift, exclusive-or and subtract.
#pragma once

#include <cstdint>

#include "il/operations.h"

namespace rzq::il {

struct Pud;

// Internal error of gen_cost: a callpe whose argument list is neither an
// AAD nor an ESD.
inline constexpr std::uint32_t kIeCostArgumentList = 0x84000a;

// The estimated cost of the operation (0 for opcodes above 255).
std::int32_t gen_cost(Pud* unit, Gen* operation);

// The comparison with the opposite truth value (ordered comparisons of
// floating operands negate into the not-forms); 0 for any other opcode.
int negated_compare_opcode(const Gen* operation);

// A select-with-condition whose value operands are the non-real constants 1
// and 0 (either order) becomes the comparison of its condition; true when
// rewritten.
bool select_to_compare(Gen* operation);

// r = abs(q) of type i4 becomes t = q >> 31 (arithmetic), s = t ^ q,
// r = s - t. The three operations take the abs's place in its list (the
// abs record leaves it, its link still naming the old successor). False,
// and nothing changed, for other types or when q is defined by a sub.
bool expand_int_abs(Gen* operation);

}  // namespace rzq::il
