// What an I/O statement passes for its FORMAT: the FormatCode of a FORMAT
// label (or of a constant format) as a constant of the unit's static data,
// the FORMAT text of a FORMAT with variable format expressions, or a
// CHARACTER format by address and length.
#pragma once

#include <cstdint>

#include "front/scan/fe1.h"
#include "front/sema/value_descriptors.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Internal error (message 101): a FORMAT record without its checked code,
// or a variable format expression without its analysed value.
inline constexpr long kFormatUnchecked = 3088;

// The FormatCode of a checked FORMAT without variable format expressions:
// its pieces end to end as one constant laid out in static data (the
// unit's constants share equal codes). A FORMAT with variable format
// expressions is passed as text (prepare_format_specifier) instead.
Cnt* format_code_constant(const scan::FormatRecord* format);

// The FORMAT text of a statement whose FORMAT has variable format
// expressions; text is null for any other statement.
struct PreparedFormat {
    Record* text = nullptr;   // the CHARACTER operand
    std::int64_t length = 0;  // its length
};
// Run before the statement's block: each variable format expression is
// evaluated in its integer kind and written into its CHARACTER(25)
// temporary (a list-directed internal WRITE), and the text is the
// concatenation of the constant pieces and those temporaries.
PreparedFormat prepare_format_specifier(const sema::IoStatement* st);

}  // namespace rzq::lower
