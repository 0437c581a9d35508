// Helpers of the declaration services: the scan checkpoint, message places
// and expression walks.
#pragma once

#include <cstdint>
#include <string>

#include "front/decl/declaration_services.h"
#include "front/scan/lexer_checkpoint.h"
#include "front/scan/names.h"

namespace rzq::decl::detail {

using scan::Checkpoint;
using scan::restore;
using scan::save;
// The next token read quietly, then the lexer put back.
scan::TokenPlace peek_place(scan::Fe1Unit& u);

// Places of the current token (its primary, else its delimiter) and of its
// delimiter.
scan::TokenPlace current_place(scan::Fe1Unit& u);
scan::TokenPlace delimiter_place(scan::Fe1Unit& u);
// The place of the statement's first character (its keyword).
scan::TokenPlace statement_start_place(scan::Fe1Unit& u);
void report(scan::Fe1Unit& u, int number, const scan::TokenPlace& at, const char* insert = nullptr);
void report(scan::Fe1Unit& u, int number, const scan::TokenPlace& at, const il::Spl* name);
using scan::written_name;

// The classes a DATA object or DATA implied-DO name refuses by class; an
// enumerator is left to the named-constant check (1503).
inline constexpr std::uint32_t kDataNameClasses = 0x7FF7FBEu & ~(1u << scan::symclass::kEnumerator);

// The type keywords as written without blanks, longest first; `words` are the
// lengths of the keyword's parts (DOUBLE PRECISION read in its parts).
// UNDEFINED and CLASS are IMPLICIT's only.
struct TypeKeyword {
    const char* text;
    std::uint8_t type_class;
    int words[3];
    bool implicit_only;
};
extern const TypeKeyword kTypeKeywords[15];
// The letters of the statement text from the scan position on, folded,
// blanks left out: enough of it for the longest keyword.
std::string letters_ahead(scan::Fe1Unit& u);

// Whether the current token is the name text followed by the code.
bool token_is(const scan::Lexer& lexer, const char* text, std::uint8_t op);

// Whether the chain (and its groups) uses a name that is no named constant.
bool uses_variable(const scan::Dex* first);
// An empty expression: one node without operand.
bool empty_expression(const scan::Dex* first, const scan::Dex* last);

// The address-sized integer type code and the integer constant of it.
int address_type(const scan::Fe1Unit& u);
il::Cnt* address_constant(const scan::Fe1Unit& u, std::int64_t value);

// The CHARACTER selector list after "(": LEN= and KIND= items or positional
// ones (the current token is then the ')'); 1 after a message.
int character_selector_list(scan::Fe1Unit& u);

// The position the constant folder's messages take: the current statement.
const void* statement_position(scan::Fe1Unit& u);

// Fe1Unit's arenas for the records.
scan::RecordArena& declaration_area(scan::Fe1Unit& u);

}  // namespace rzq::decl::detail
