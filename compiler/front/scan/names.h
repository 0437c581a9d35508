// Name records (SPL): made from the current token, from texts, or by
// joining two names.
#pragma once

#include <cstdint>
#include <string>

#include "front/scan/lexer.h"
#include "front/const/symbols.h"

namespace rzq::scan {

// A record of the folded text and, unless keep_case, its as-written twin.
il::Spl* make_name(RecordArena& arena, const char* folded, const char* written,
                      std::uint32_t length, bool keep_case);
// The name record of the current token; a name longer than 240 characters
// is cut (1015), one longer than 31 gets 3126 under the standard check.
il::Spl* make_name_from_token(Lexer& lexer, RecordArena& arena, bool keep_case);
// The current token as written, alone (no twin): an external name that
// keeps the case of the source. The token is hashed (and cut) already.
il::Spl* make_written_name(const Lexer& lexer, RecordArena& arena);

// Separators of join_names.
inline constexpr int kJoinPeriod = 1, kJoinSlash = 2, kJoinDoubleColon = 3, kJoinUnderscore = 4;
// first, separator, second (either side may be absent); an unknown
// separator is internal error 1999.
il::Spl* join_names(RecordArena& arena, const il::Spl* first, int separator,
                       const il::Spl* second, bool keep_case);

// Whether the record's text equals text of the given length.
bool name_equals(const il::Spl* name, const char* text, std::uint32_t length);

// The name as written (its twin when it has one); empty for none.
std::string written_name(const il::Spl* name);

}  // namespace rzq::scan
