// What an I/O statement passes for its FORMAT: the FormatCode of a FORMAT
// label (or of a constant format) as a constant of the unit's static data,
// or a CHARACTER format by address and length.
#pragma once

#include "front/scan/fe1.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Internal error (message 101): a FORMAT record without its checked code.
inline constexpr long kFormatUnchecked = 3088;

// The FormatCode of a checked FORMAT without variable format expressions:
// its pieces end to end as one constant laid out in static data (the
// unit's constants share equal codes). A FORMAT with variable format
// expressions stops with message 101 (their text form is not lowered yet).
Cnt* format_code_constant(const scan::FormatRecord* format);

}  // namespace rzq::lower
