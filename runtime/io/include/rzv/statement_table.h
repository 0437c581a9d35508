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

// What the compiler writes after the entries of its kind 0 tables: a flags
// word; with flag_message_table, the address of the compilation's message
// table; the number F of source files; F addresses of their names (inside
// this table); when F is not 1, a u16 file index (into the F names) per
// entry, the closing one 0; then the names, each with its NUL.
inline constexpr std::uint32_t flag_debug_information = 1u << 0;
inline constexpr std::uint32_t flag_message_table = 1u << 31;

constexpr std::uint32_t flags_at(std::uint32_t length) { return at_entries + length; }
constexpr std::uint32_t file_count_at(std::uint32_t length, bool message_table)
{
    return flags_at(length) + 4 + (message_table ? 4 : 0);
}
constexpr std::uint32_t file_addresses_at(std::uint32_t length, bool message_table)
{
    return file_count_at(length, message_table) + 4;
}
// Where the names begin; the indexes, when there are any, lie just before.
constexpr std::uint32_t file_names_at(std::uint32_t length, bool message_table, std::uint32_t files)
{
    return file_addresses_at(length, message_table) + 4 * files +
           (files != 1 ? 2 * (length / line_entry_bytes) : 0);
}

// The message table a table's flags may point at: a u32 count, then per
// message {line, address of its text, address of its statement's file
// name}, then the texts and the names, each with its NUL.
inline constexpr std::uint32_t message_record_bytes = 12;

} // namespace rzv::ssn

#endif
