// Layout of the statement control blocks that compiled code passes to the
// I/O statement entries (IoControlList) and of the result targets they
// point to. Shared by the compiler, which builds the blocks, and the run
// time, which reads them: byte offsets and flag bits on the 32-bit target,
// every word 4 bytes.
#ifndef RZV_IO_CONTROL_H
#define RZV_IO_CONTROL_H

#include <cstdint>

namespace rzv::ioctl {

// Head common to every statement.
inline constexpr std::uint32_t at_flags_a = 0;
inline constexpr std::uint32_t at_flags_b = 1;
inline constexpr std::uint32_t at_stmt_id = 3;
inline constexpr std::uint32_t at_line = 4;
inline constexpr std::uint32_t at_unit = 8;    // address of the INTEGER(4) unit, or null
inline constexpr std::uint32_t at_iostat = 12; // IOSTAT= target, or null
inline constexpr std::uint32_t at_err = 16;    // non-zero: ERR= given
// Data-transfer statements.
inline constexpr std::uint32_t at_end = 20;    // non-zero: END= given
inline constexpr std::uint32_t at_rec = 24;    // address of REC=, or null
inline constexpr std::uint32_t at_format = 28;
inline constexpr std::uint32_t at_items = 32;  // first inline item without the extended words
// Extended words of formatted and list-directed statements (flags B bit 2).
inline constexpr std::uint32_t at_advance = 36;
inline constexpr std::uint32_t at_unfilled = 40;
inline constexpr std::uint32_t at_eor = 44;
inline constexpr std::uint32_t at_items_extended = 48;

// Flags A.
inline constexpr std::uint8_t a_typed_targets = 0x01;
inline constexpr std::uint8_t a_first_call = 0x08;
inline constexpr std::uint8_t a_no_items = 0x20;
inline constexpr std::uint8_t a_ends = 0x40;
inline constexpr std::uint8_t a_end_only = 0x80;

// Flags B of data-transfer statements.
inline constexpr std::uint8_t b_transfer_kind = 0x03; // 0 READ, 2 PRINT, 1 and 3 other output
inline constexpr std::uint8_t b_extended = 0x04;
inline constexpr std::uint8_t b_default_unit = 0x20;  // UNIT=* or PRINT
inline constexpr std::uint8_t b_format_kind = 0xc0;   // 0 FormatCode, else FormatDescriptor

// The word at_unit addresses for a default unit: 1 standard input, any
// other value standard output.
inline constexpr std::int32_t default_input = 1;

// TypedIntegerTarget (a result target when flags A bit 0 is set).
inline constexpr std::uint32_t target_type = 3;    // value type code byte
inline constexpr std::uint32_t target_address = 4; // the variable's address
inline constexpr std::uint8_t target_int4 = 3;     // every other code stores INTEGER(8)

// AdvanceDescriptor.
inline constexpr std::uint32_t advance_text = 0;
inline constexpr std::uint32_t advance_length = 4;
inline constexpr std::uint32_t advance_size = 8;

} // namespace rzv::ioctl

#endif
