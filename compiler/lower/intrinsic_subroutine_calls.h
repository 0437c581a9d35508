// CALLs of intrinsic subroutines: the self-describing argument lists of
// DATE_AND_TIME, CPU_TIME, SYSTEM_CLOCK, RANDOM_NUMBER and RANDOM_SEED,
// MVBITS, the service subroutines, FREE and the prefetch calls.
#pragma once

#include <cstdint>

#include "front/const/expression_copy.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Routine codes of the intrinsic subroutines (the LBD key of the call).
namespace subroutine_code {
inline constexpr int kDateAndTime = 250, kSystemClock = 251, kRandomNumber = 252, kRandomSeed = 253;
inline constexpr int kMvbits1 = 254, kMvbits2 = 255, kMvbits = 256, kMvbits8 = 257;
inline constexpr int kCpuTime = 258, kRandomReal4 = 259, kRandomReal8 = 260;
inline constexpr int kSystemClock8 = 301, kRandomSeed8 = 302;
inline constexpr int kBreak = 879, kNbreak = 880, kNdpexc = 864;
inline constexpr int kFree = 905, kFree64 = 907, kLdtoken = 3524;
}  // namespace subroutine_code

// The sizes of the self-describing lists: entries of the main list, and
// of the sub-list that describes an argument (0: the argument's address
// stands in the main list itself).
int subroutine_main_entries(int code);
int subroutine_sub_entries(int code, int rank, bool addr64);

// A CALL of an intrinsic subroutine (call form 4): dispatch by the
// routine's code; codes of no family emit nothing.
void lower_intrinsic_subroutine_call(scan::ProcedureReference& r);
// The service subroutines (codes 861-880): arguments by reference, their
// CHARACTER lengths in a length list.
void lower_service_subroutine_call(scan::ProcedureReference& r);
// FREE (905, 907): the single argument by reference.
void lower_free_call(scan::ProcedureReference& r);
// The prefetch calls (2520-2523): a CALLPE with the arguments by reference.
void lower_external_intrinsic_call(scan::ProcedureReference& r);

}  // namespace rzq::lower
