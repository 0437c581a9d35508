// Implied-DO nests of I/O lists iterated by the run time: the item
// descriptor with the levels' trip counts and each item's advance words,
// and the DO variables' final values set after the call.
#pragma once

#include <cstdint>
#include <vector>

#include "lower/io_items.h"
#include "lower/io_statement.h"

namespace rzq::sema {
struct Ddo;
}

namespace rzq::lower {

// One level of a nest as the final-value step needs it: the DO variable,
// and the trip count, increment and initial value (operands of the
// variable's type, the trip count INTEGER(4)).
struct IoLevelValues {
    Var* variable = nullptr;
    Record* trip = nullptr;
    Record* step = nullptr;
    Record* start = nullptr;
};

struct IoImpliedDo {
    IoList list;
    std::vector<IoLevelValues> levels;  // innermost first
};

// A value the statement's call reads: a constant, or a temporary of its
// type holding it (one made for the statement is kept as it is).
Record* io_kept_value(Record* v);

// The descriptor of a nest handed to the run time (form 1): the levels'
// values and the DO variables' initial values are computed before the
// call, then each item's first element and advance words.
IoImpliedDo build_run_time_implied_do(IoNames& names, const sema::Ddo& nest, const IoItemPlace& place,
                                      std::uint8_t ref_class);

// After the call: each DO variable becomes trip count × increment +
// initial value; an inner level's variable only when the outer levels ran.
void emit_implied_do_final_values(const std::vector<IoLevelValues>& levels);

}  // namespace rzq::lower
