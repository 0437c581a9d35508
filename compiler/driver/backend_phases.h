// The back-end phase routines and the back-end services the phase driver
// calls around them. Placeholders (backend_phase_placeholders.cpp) until the
// optimizer, the code generator and the object writer are built.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace rzq::driver {

// Phase routines: no arguments, no result; they find the unit through the
// context.
void mpa_phase();
void alo_phase();
void MPA2_phase();
void alo2_phase();
void IE_phase();
void MPB_phase();
void gs_phase();
void sse2_phase();
void fra_phase();
void ra_phase();
void sa_phase();
void dwf1_phase();
void co_phase();
void ilo_phase();
void dwf2_phase();

// Register allocator: reports and clears its statistics after a unit.
void ra_end_unit();
// Object writer: commits the unit's .text, .data and .drectve counters.
void obj_end_unit();
// True when a program unit has 32,000 or more operations.
bool any_unit_exceeds_gen_limit();
// IL consistency checker and per-phase dump.
void check_il();
void dump_after_phase();
// Sets the dump stream; answers the previous one.
std::FILE* set_dump_stream(std::FILE* stream);

// Where the placeholders above record their calls by routine name, in call
// order (null: nowhere); and an action each runs after recording itself.
extern std::vector<std::string>* placeholder_backend_calls;
extern void (*placeholder_backend_action)(const char* routine);

}  // namespace rzq::driver
