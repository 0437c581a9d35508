// The finishing of a lowered unit's call argument lists: the I/O
// control-block chains made adjacent and flagged for the back end, and the
// leading bytes of every list packed into one word.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// A control-block chain left open or lists kept aside (message 101).
inline constexpr long kOpenArgumentChain = 3038;
// An array-statement region record still in use at the unit's end.
inline constexpr long kRegionRecordInUse = 3084;

// Every secondary entry's prologue that does not end with a jump, a STOP
// or a RETURN goes on to the first following block that is not itself an
// entry prologue.
void close_entry_prologues(Pud* unit);

// Computed-GOTO tables confined to their OpenMP constructs (the FENCEs that
// bracket them) and to the unit: an entry whose target lies outside goes to
// the table's default target, the statement after the GOTO.
void confine_goto_tables(Pud* unit);

// The unit's lists in order: the lists of mode 1 met inside a chain move
// right behind its last piece; afterwards every piece but the last carries
// the chain flag.
void finish_argument_lists(Pud* unit);
// The next piece of the call chain `list` belongs to, or null, while the
// lists are as the lowering makes them (before finish_argument_lists): the
// last piece carries the chain flag, and lists of other modes may stand
// between the pieces.
il::Esd* next_lowered_piece(const il::Esd* list);
// Merges the list's leading 1-, 1- and 2-byte (or 1-, 1-, 1- and 1-byte) immediates
// into one INTEGER(4) immediate.
// Run-time check calls inside an array-statement region move out of it:
// those of event 6 right after the region's end, the argument and shape
// checks (events 5, 11, 16, 18, 24-30, 48, 49) with the operations they
// read before the region's start.
void hoist_check_calls(Pud* unit);
bool is_hoisted_check_event(int event);

void pack_leading_bytes(il::Esd* list);
void pack_all_argument_lists(Pud* unit);

}  // namespace rzq::lower
