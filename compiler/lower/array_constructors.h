// Array constructors whose values are known only at run time.
#pragma once

#include <cstdint>

#include "lower/requests.h"

namespace rzq::lower {

// The constructor (an FE2 array constructor node) lowered into a new
// rank-1 temporary: answers the temporary's whole-array operand and puts
// its strides (and, when the request has none, its shape) in the request.
Record* lower_array_constructor(Record* node, LoweringRequest* request, std::uint8_t* is_array);

// On the managed target: stops at the first array constructor of the
// expression, with 101/3888 when its size cannot be computed before its
// items are stored (the run-time collection it needs is not there), else
// 101/3001 (the counted form is not built there yet).
void refuse_managed_constructors(const void* expression);

// The element length of a CHARACTER array constructor: a constant when an
// item's length is one, else that of the constructor lowered now.
Record* array_constructor_length(Record* node);

// The expression calls a procedure other than an intrinsic one: lowering
// it twice would repeat what the call does.
bool calls_procedure(const Record* node, int depth);

// A = (/ e1, ..., en /) for a local INTEGER or REAL array A of n elements
// (n a constant of at most 50) and scalar items of A's type that are
// constants or other plain variables: one store per element into A, no
// temporary. Answers 1 when it lowered the assignment, else 0.
int expand_array_constructor(const void* target, const void* source, const sema::Dco* descriptor);

}  // namespace rzq::lower
