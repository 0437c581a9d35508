// Compile-time arithmetic, comparison, concatenation and logical operations
// on the front end's constant nodes.
#pragma once

#include <cstdint>

#include "front/const/constant_nodes.h"
#include "il/binary128.h"

namespace rzq::front {

// Message of a failing fold.
inline constexpr int kFoldFailedMessage = 1049;

// Operators 2 (unary minus, right null), 3 +, 4 -, 5 *, 6 /, 7 **. 0 with the
// result stored; 1 on failure (1049 at the position when one is given). With
// unshared 1 the result is a new node from the temporary pool, else interned.
int fold_operation(Cnt** out, const Cnt* left, const Cnt* right, int op, const void* position,
                   int unshared);

// Relational operators 8 to 13: the logical constant of the comparison.
Cnt* compare_constants(Cnt** out, const Cnt* left, const Cnt* right, int op);
// "//": 1 when the result was cut to the longest length (1407, 1093).
int fold_concatenation(Cnt** out, const Cnt* left, const Cnt* right, const void* position);
// .NOT. (right null), .OR., .AND., .EQV., .NEQV., .XOR., .EOR.
Cnt* fold_logical_operation(Cnt** out, const Cnt* left, const Cnt* right, int op);

// The logical type of a comparison under the current options.
int comparison_result_type();

// Binary128 workers: false when the result leaves the normal range, an
// operand is not finite or a divisor is zero.
bool fe_quad_add(const il::Binary128& a, const il::Binary128& b, il::Binary128& out);
bool fe_quad_subtract(const il::Binary128& a, const il::Binary128& b, il::Binary128& out);
bool fe_quad_multiply(const il::Binary128& a, const il::Binary128& b, il::Binary128& out);
bool fe_quad_divide(const il::Binary128& a, const il::Binary128& b, il::Binary128& out);
bool fe_quad_sqrt(const il::Binary128& a, il::Binary128& out);
il::Binary128 fe_quad_negate(const il::Binary128& a);

// Zero-filled bytes from the back end's temporary pool.
void* alloc_cleared(std::uint32_t size);

}  // namespace rzq::front
