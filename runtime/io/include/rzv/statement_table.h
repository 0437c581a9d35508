// Layout of a statement-number table, which compiled code carries for a
// procedure under the symbol "_rzv_ssn_" + the procedure's linker name and
// the traceback reads to find the source line of a code address. Byte
// offsets on the 32-bit target, every word 4 bytes, little-endian.
#ifndef RZV_STATEMENT_TABLE_H
#define RZV_STATEMENT_TABLE_H

#include <cstdint>

namespace rzv::ssn {

// The symbol prefix (COFF spelling) and its length.
inline constexpr char symbol_prefix[] = "_rzv_ssn_";
inline constexpr std::uint32_t symbol_prefix_length = sizeof symbol_prefix - 1;

inline constexpr std::uint32_t at_base = 0;    // code address the offsets count from
inline constexpr std::uint32_t at_kind = 4;    // entry kind (u8); bytes 5-7 not read
inline constexpr std::uint32_t at_length = 8;  // length of the entries in bytes
inline constexpr std::uint32_t at_entries = 12;

// Entry kinds: {line, offset} and {line, position, offset}, each word a
// u32; the entries ascend by offset and the last one only closes the range
// of the one before it.
inline constexpr std::uint8_t kind_lines = 0;
inline constexpr std::uint8_t kind_positions = 1;
inline constexpr std::uint32_t line_entry_bytes = 8;
inline constexpr std::uint32_t position_entry_bytes = 12;

} // namespace rzv::ssn

#endif
