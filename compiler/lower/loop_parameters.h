// Loop parameters computed once at a loop's head.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// target := source, of the target's type: a move, or a load or a store when
// either is a storage reference.
void emit_move_into(Record* target, Record* source);
// A loop parameter kept for the whole loop: a constant of the type, or a
// temporary holding the value computed now (the statement's temporaries
// released after it unless release is false).
Record* settle_loop_parameter(const void* expression, int type, bool release = true);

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
// An INTEGER(8) count held at the INTEGER(4) limit, in a new temporary of
// `type`.
Var* narrowed_count(Record* wide, int type);

}  // namespace rzq::lower
