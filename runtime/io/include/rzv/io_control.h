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


// OPEN, CLOSE and INQUIRE: the address of the CHARACTER length list, and
// their specifier words (byte offsets; the position in the length list
// after the name).
inline constexpr std::uint32_t at_lengths = 20;
// OPEN and CLOSE.
inline constexpr std::uint32_t at_open_status = 24, len_open_status = 0;
inline constexpr std::uint32_t at_open_recl = 28;
inline constexpr std::uint32_t at_open_blank = 32, len_open_blank = 1;
inline constexpr std::uint32_t at_open_file = 36, len_open_file = 2;
inline constexpr std::uint32_t at_open_access = 44, len_open_access = 3;
inline constexpr std::uint32_t at_open_form = 48, len_open_form = 4;
inline constexpr std::uint32_t at_open_action = 52, len_open_action = 5;
inline constexpr std::uint32_t at_open_position = 56, len_open_position = 6;
inline constexpr std::uint32_t at_open_delim = 60, len_open_delim = 7;
inline constexpr std::uint32_t at_open_pad = 64, len_open_pad = 8;
inline constexpr std::uint32_t at_open_totalrec = 68;
inline constexpr std::uint32_t at_open_title = 80, len_open_title = 10;
inline constexpr std::uint32_t at_open_focus = 84;
inline constexpr std::uint32_t at_open_blocksize = 88;
inline constexpr std::uint32_t at_open_carriage = 92, len_open_carriage = 11;
inline constexpr std::uint32_t at_open_convert = 96, len_open_convert = 12;
// Form codes (flags B) of OPEN; every other form is CLOSE. 26 to 32 open
// the standard units (UNIT=*).
inline constexpr std::uint8_t form_open = 0, form_open_title = 10, form_open_blocksize = 14,
                              form_open_carriage = 20, form_open_convert = 34;
inline constexpr std::uint8_t form_std_open = 26, form_std_open_title = 28, form_std_open_blocksize = 30,
                              form_std_open_carriage = 32;
// The size in bytes of an OPEN block of a form.
inline constexpr std::uint32_t open_block_size(std::uint8_t form)
{
    switch (form) {
    case form_open_title:
    case form_std_open_title:
        return 88;
    case form_open_blocksize:
    case form_std_open_blocksize:
        return 92;
    case form_open_carriage:
    case form_std_open_carriage:
        return 96;
    case form_open_convert:
        return 100;
    default:
        return 80;
    }
}
// RECL= and TOTALREC= of OPEN: a typed-value block (with typed targets):
// the type byte (4 INTEGER(8), else INTEGER(4)) and the value's address.
inline constexpr std::uint8_t value_int8 = 4;

// INQUIRE.
inline constexpr std::uint32_t at_inq_direct = 24, len_inq_direct = 0;
inline constexpr std::uint32_t at_inq_recl = 28;
inline constexpr std::uint32_t at_inq_blank = 32, len_inq_blank = 1;
inline constexpr std::uint32_t at_inq_file = 36, len_inq_file = 2;
inline constexpr std::uint32_t at_inq_access = 44, len_inq_access = 3;
inline constexpr std::uint32_t at_inq_form = 48, len_inq_form = 4;
inline constexpr std::uint32_t at_inq_action = 52, len_inq_action = 5;
inline constexpr std::uint32_t at_inq_position = 56, len_inq_position = 6;
inline constexpr std::uint32_t at_inq_delim = 60, len_inq_delim = 7;
inline constexpr std::uint32_t at_inq_pad = 64, len_inq_pad = 8;
inline constexpr std::uint32_t at_inq_formatted = 76, len_inq_formatted = 10;
inline constexpr std::uint32_t at_inq_unformatted = 80, len_inq_unformatted = 11;
inline constexpr std::uint32_t at_inq_opened = 84;
inline constexpr std::uint32_t at_inq_number = 88;
inline constexpr std::uint32_t at_inq_named = 92;
inline constexpr std::uint32_t at_inq_name = 96, len_inq_name = 12;
inline constexpr std::uint32_t at_inq_sequential = 100, len_inq_sequential = 13;
inline constexpr std::uint32_t at_inq_exist = 104;
inline constexpr std::uint32_t at_inq_nextrec = 108;
inline constexpr std::uint32_t at_inq_write = 116, len_inq_write = 15;
inline constexpr std::uint32_t at_inq_read = 120, len_inq_read = 16;
inline constexpr std::uint32_t at_inq_readwrite = 124, len_inq_readwrite = 17;
inline constexpr std::uint32_t at_inq_title = 164, len_inq_title = 21;
inline constexpr std::uint32_t at_inq_focus = 168;
inline constexpr std::uint32_t at_inq_blocksize = 172;
inline constexpr std::uint32_t at_inq_binary = 176, len_inq_binary = 22;
inline constexpr std::uint32_t at_inq_carriage = 180, len_inq_carriage = 23;
inline constexpr std::uint32_t at_inq_flen = 184;
inline constexpr std::uint32_t at_inq_convert = 188, len_inq_convert = 24;
// IOLENGTH=: its target, and where the items begin.
inline constexpr std::uint32_t at_inq_iolength = 32;
inline constexpr std::uint32_t at_inq_iolength_items = 36;
// Form codes of INQUIRE.
inline constexpr std::uint8_t form_inq_unit = 4, form_inq_file = 6, form_inq_iolength = 8, form_inq_title = 12,
                              form_inq_unit_binary = 16, form_inq_file_binary = 18, form_inq_unit_carriage = 22,
                              form_inq_file_carriage = 24, form_inq_unit_convert = 36,
                              form_inq_file_convert = 38;

} // namespace rzv::ioctl

#endif
