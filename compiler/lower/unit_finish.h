// The finishing of a lowered unit's call argument lists: the I/O
// control-block chains made adjacent and flagged for the back end, and the
// leading bytes of every list packed into one word.
#pragma once

#include "lower/lowering_state.h"

namespace rzq::lower {

// A control-block chain left open or lists kept aside (message 101).
inline constexpr long kOpenArgumentChain = 3038;

// Every secondary entry's prologue that does not end with a jump, a STOP
// or a RETURN goes on to the first following block that is not itself an
// entry prologue.
void close_entry_prologues(Pud* unit);

// The unit's lists in order: the lists of mode 1 met inside a chain move
// right behind its last piece; afterwards every piece but the last carries
// the chain flag.
void finish_argument_lists(Pud* unit);
// Merges the list's leading 1-, 1- and 2-byte (or 1-, 1-, 1- and 1-byte) immediates
// into one INTEGER(4) immediate.
void pack_leading_bytes(il::Esd* list);
void pack_all_argument_lists(Pud* unit);

}  // namespace rzq::lower
