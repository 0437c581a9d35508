// Array values kept one after another in a rank-1 temporary: each value's
// elements in array element order from a byte offset that runs on, as a
// FORALL's temporary of sections and an array constructor's array items
// keep them.
#pragma once

#include "front/const/temporaries.h"
#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Lowering the expression again (in another loop) computes it afresh:
// forgets the values its operation nodes were lowered to.
void forget_held_values(const Record* node);
// A COMPLEX element in storage as the pair of its parts' operands.
Record* complex_parts(il::Lgs* element, int type);
// base := address + offset (address size).
Var* element_base(Record* address, Var* offset);
// The array expression's values stored into the temporary from the byte
// address base on; answers the value's shape (an SZD). CHARACTER and
// derived-type elements (element_bytes given: the temporary's element
// length) are copied as blocks, a CHARACTER value of another length padded
// or truncated. Under -He the value's shape is compared with the target's
// (the designator stored into later), when given.
Record* store_packed_value(const void* expression, const sema::Dco* descriptor, Var* temporary, Var* base, int type,
                           Record* element_bytes = nullptr, const void* target = nullptr);
// The values of the shape kept from base on stored into the assignment
// target; a shape the caller made (of constants) is materialized first,
// one a lowering gave is taken as it is. With `one_value` (blocks only),
// the single element at base is copied into every element of the target.
void load_packed_value(const void* target, const sema::Dco* descriptor, Var* temporary, Var* base, int type,
                       front::Szd* shape, bool made, Record* element_bytes = nullptr, bool one_value = false);

}  // namespace rzq::lower
