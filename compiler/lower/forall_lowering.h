// FORALL statements and constructs: the index bounds and trip counts are
// computed once at the FORALL statement; each assignment of the body runs
// in a nest of counted loops over the index space, directly when its two
// sides are independent, else through a temporary that a first nest fills
// with the right side's values and a second nest stores into the target.
#pragma once

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

inline constexpr std::uint8_t kForallContextKind = 169;

// A counted loop: count := trip and variable := start at its head (the
// body skipped when the trip count is not positive), variable += step and
// a count-down branch back to the body at its end.
struct CountedLoop {
    Var* count = nullptr;
    Oud* body = nullptr;
    Oud* exit = nullptr;
};
CountedLoop open_counted_loop(Var* variable, Record* start, Record* trip);
void close_counted_loop(const CountedLoop& loop, Var* variable, Record* step);
// max((upper - lower + stride) / stride, 0) of the type, in a new temporary.
Record* clamped_trip_count(int type, Record* lower, Record* upper, Record* stride);
// counter := counter + step.
void add_to(Var* counter, Record* step);

// The handler of FORALL and END FORALL (codes 38 and 39).
void fe3_lower_forall_statement();
// The current statement, an assignment inside a FORALL construct.
void lower_forall_assignment(AnalysedAssignment& statement);
// 1 when evaluating the expression for every index value reads no element
// that assigning the target writes for another index value.
int forall_references_independent(const Record* target, const Record* expression);

}  // namespace rzq::lower
