// Stand-ins for the constant folder's services that the declaration
// services call: exact on INTEGER(1)-INTEGER(8) constants only. The folder
// (compile-time evaluation) replaces them.
#pragma once

#include <cstdint>

#include "il/constants.h"

namespace rzq::front {
struct Dex;
}
namespace rzq::scan {
using front::Dex;
}

namespace rzq::decl {

// The value of an INTEGER(1)-INTEGER(8) constant node: 1 with *value, else 0.
int integer_constant_value(const void* node, std::int64_t* value);
// The interned INTEGER constant of the type code (1-4); null when the value
// does not fit it (or no constants can be made).
il::Cnt* make_integer_constant(int type, std::int64_t value);

// Folds left op right (3 add, 4 subtract, 5 multiply, 8-13 relations) on
// two INTEGER constants into *out (relations: a LOGICAL(4) constant); the
// result has the larger kind. Non-zero when it cannot: an overflow or a
// value that does not fit. A non-integer operand is internal error 999.
int fold_operation(il::Cnt** out, const void* left, const void* right, int op);
// The folded relation as a LOGICAL(4) constant (null when it cannot fold).
il::Cnt* compare_constants(const void* left, const void* right, int op);
// The INTEGER constant converted to another INTEGER kind; null when the
// value does not fit. A non-integer case is internal error 999.
il::Cnt* convert_constant(const void* constant, int type);

// The constant of an expression chain that is one operand (a literal, or a
// named constant's value), optionally after a unary sign on an INTEGER:
// 0 with *result. For any other chain 1 without a message when position is
// null; with a position the folder is needed (internal error 999).
int evaluate_constant_expression(scan::Dex* first, void** result, const void* position);

}  // namespace rzq::decl
