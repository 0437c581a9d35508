// FORALL statements and constructs: the index bounds and trip counts are
// computed once at the FORALL statement; each assignment of the body runs
// in a nest of counted loops over the index space, directly when its two
// sides are independent, else through a temporary that a first nest fills
// with the right side's values and a second nest stores into the target.
#pragma once

#include "lower/array_temporaries.h"
#include "lower/fe2_records.h"
#include "lower/loop_parameters.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

inline constexpr std::uint8_t kForallContextKind = 169;

// The handler of FORALL and END FORALL (codes 38 and 39).
void fe3_lower_forall_statement();
// The current statement, an assignment inside a FORALL construct.
void lower_forall_assignment(AnalysedAssignment& statement);
// The current statement, a pointer assignment inside a FORALL construct:
// lowered (by the handler) in one nest of the construct's loops; a target
// that may read a pointer the statement associates is not built yet.
void lower_forall_pointer_assignment(void (*handler)());
// The current statement, a CALL (a defined assignment) inside a FORALL
// construct: lowered (by the handler) in one nest of the construct's loops,
// or, when the right side may read what the calls define, after a first
// nest kept every index value's right side.
void lower_forall_call(void (*handler)());
// The temporary holding the current index value's kept array right side
// of such a call, when value names it (else null).
const ArrayTemporary* forall_kept_array(const Record* value);
// 1 when evaluating the expression for every index value reads no element
// that assigning the target writes for another index value.
int forall_references_independent(const Record* target, const Record* expression);
// The current statement is a WHERE inside a FORALL construct: the whole
// WHERE construct is lowered inside one nest of the FORALL's loops, once
// per index value, when its statements reach nothing other index values
// write. Else the construct crosses: each of its statements runs in nests
// of its own over all index values, its parts' masks kept for every index
// value. False outside FORALL.
bool forall_where_begins();
// True while a crossing WHERE construct of the current FORALL is lowered.
bool forall_where_crossing();
// A part of a crossing construct: storage for every index value's mask and
// complement (those not kept yet; complement may be null), and a nest over
// the index values in which both address the current index value's, and
// the part's mask is lowered as outside FORALL. Masks of a shape known
// only at run time take the shape of the construct's first assignment's
// target for each index value.
void open_forall_mask_nest(const sema::Dco* descriptor, ArrayTemporary* mask, ArrayTemporary* complement);
void close_forall_mask_nest();
// After an END WHERE: closes that nest, or releases the kept masks, when
// the outermost construct ended.
void forall_where_ends();

}  // namespace rzq::lower
