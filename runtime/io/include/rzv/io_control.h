// Layout of the statement control blocks that compiled code passes to the
// I/O statement entries (IoControlList), of the item descriptors that
// follow them (IoListItem) and of the side blocks they point to. Shared by
// the compiler, which builds the blocks, and the run time, which reads
// them: byte offsets, entry counts and flag bits on the 32-bit target,
// every word 4 bytes. The compiler's 64-bit addressing form widens the
// words and is laid out by the compiler alone.
#ifndef RZV_IO_CONTROL_H
#define RZV_IO_CONTROL_H

#include <cstdint>

namespace rzv::ioctl {

// A block of n entries: entries 0 to 3 are bytes, every later entry a
// word. Its size in bytes.
constexpr std::uint32_t block_bytes(std::uint32_t entries)
{
    return entries <= 4 ? entries : 4 * (entries - 3);
}
// The byte offset of entry k (k of 4 or more).
constexpr std::uint32_t entry_offset(std::uint32_t k)
{
    return k < 4 ? k : 4 * (k - 3);
}

// Entry counts of the data-transfer blocks (where their items begin).
inline constexpr std::uint32_t entries_unformatted = 10; // no FMT= or NML=
inline constexpr std::uint32_t entries_formatted = 11;   // FMT= or NML= last
inline constexpr std::uint32_t entries_extended = 15;    // NUM=, ADVANCE=, SIZE= or EOR= last
inline constexpr std::uint32_t entries_keyed = 17;       // keyed access
inline constexpr std::uint32_t entries_iolength = 12;    // INQUIRE (IOLENGTH=)
// FIND, CLOSE, BACKSPACE, ENDFILE, REWIND.
inline constexpr std::uint32_t entries_position = 10;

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
inline constexpr std::uint32_t at_rec = 24;    // address of REC= (or the key), or null
inline constexpr std::uint32_t at_format = 28;
inline constexpr std::uint32_t at_items_unformatted = block_bytes(entries_unformatted);
inline constexpr std::uint32_t at_items = block_bytes(entries_formatted); // without the extended words
// Extended words (flags B bit 2).
inline constexpr std::uint32_t at_num = 32;
inline constexpr std::uint32_t at_advance = 36;
inline constexpr std::uint32_t at_unfilled = 40;
inline constexpr std::uint32_t at_eor = 44;
inline constexpr std::uint32_t at_items_extended = block_bytes(entries_extended);
inline constexpr std::uint32_t at_items_keyed = block_bytes(entries_keyed);

// Flags A.
inline constexpr std::uint8_t a_typed_targets = 0x01;
inline constexpr std::uint8_t a_first_call = 0x08;
inline constexpr std::uint8_t a_no_items = 0x20;
inline constexpr std::uint8_t a_ends = 0x40;
inline constexpr std::uint8_t a_end_only = 0x80;

// Flags B of data-transfer statements.
inline constexpr std::uint8_t b_transfer_kind = 0x03;
inline constexpr std::uint8_t kind_read = 0;  // READ, DECODE
inline constexpr std::uint8_t kind_keyed = 1; // keyed READ and WRITE
inline constexpr std::uint8_t kind_write = 2; // WRITE, PRINT, ENCODE
inline constexpr std::uint8_t b_extended = 0x04;
inline constexpr std::uint8_t b_keyed = 0x10;         // keyed access: 17 entries
inline constexpr std::uint8_t b_default_unit = 0x20;  // UNIT=* or no unit
inline constexpr std::uint8_t b_format_kind = 0xc0;
inline constexpr std::uint8_t format_code = 0x00;     // FormatCode (FORMAT label)
inline constexpr std::uint8_t format_text = 0x40;     // FormatDescriptor
inline constexpr std::uint8_t format_list = 0x80;     // list-directed
inline constexpr std::uint8_t format_namelist = 0xc0;
// Flags B of FIND, CLOSE and the positioning statements.
inline constexpr std::uint8_t form_find = 0, form_close = 2, form_backspace = 0, form_endfile = 2,
                              form_rewind = 4;

// DEFINE FILE: one 24-byte entry per unit defined; the last is marked by
// a_no_items or a_ends in its flags A. Flags B: bits 5-6 the unit of the
// record length (1 four-byte words, 2 two-byte units, 0 or 3 bytes), bit 7
// an INTEGER(2) associated variable. The unit is addressed as at_unit.
inline constexpr std::uint32_t define_file_bytes = 24;
inline constexpr std::uint32_t at_define_count = 12;    // INTEGER(4) number of records
inline constexpr std::uint32_t at_define_length = 16;   // INTEGER(4) record length
inline constexpr std::uint32_t at_define_variable = 20; // associated variable, or null
inline constexpr std::uint8_t define_last = a_no_items | a_ends;
inline constexpr std::uint8_t define_length_unit = 0x60;
inline constexpr std::uint8_t define_words = 0x20, define_halves = 0x40;
inline constexpr std::uint8_t define_int2_variable = 0x80;
// FIND: the address of the INTEGER(4) record number is at at_rec.

// The word at_unit addresses for a default unit: 1 standard input, any
// other value standard output.
inline constexpr std::int32_t default_input = 1;

// TypedIntegerTarget (a result target when flags A bit 0 is set).
inline constexpr std::uint32_t target_type = 3;    // value type code byte
inline constexpr std::uint32_t target_address = 4; // the variable's address
inline constexpr std::uint8_t target_int4 = 3;     // every other code stores INTEGER(8)
inline constexpr std::uint8_t target_int8 = 4;
inline constexpr std::uint32_t target_bytes = 8;

// AdvanceDescriptor.
inline constexpr std::uint32_t advance_text = 0;
inline constexpr std::uint32_t advance_length = 4;
inline constexpr std::uint32_t advance_size = 8;
inline constexpr std::uint32_t advance_bytes = 12;

// FormatDescriptor (a FORMAT given as text).
inline constexpr std::uint8_t fd_private_copy = 0x20; // byte 0
inline constexpr std::uint32_t at_fd_text = 4;
inline constexpr std::uint32_t at_fd_length = 8;
inline constexpr std::uint32_t fd_bytes = 12;
inline constexpr std::int32_t fd_unknown_length = 0x7fffffff;

// InternalFileDescriptor, and the EncodeBufferDescriptor of ENCODE and
// DECODE, which has its shape: byte 0 flags, byte 1 the value type code,
// bytes 2-3 the attribute field of items; the element length, the
// address and, with attribute bit 2, the record count. An array file
// (ifd_array) has the address of its array item (with item_separate) at
// at_ifd_address.
inline constexpr std::uint8_t ifd_array = 0x40;
inline constexpr std::uint32_t at_ifd_type = 1;
inline constexpr std::uint32_t at_ifd_attributes = 2;
inline constexpr std::uint32_t at_ifd_length = 4;
inline constexpr std::uint32_t at_ifd_address = 8;
inline constexpr std::uint32_t at_ifd_count = 12;
inline constexpr std::uint32_t ifd_entries = 5;         // without the count
inline constexpr std::uint32_t ifd_counted_entries = 6; // with it (ENCODE, DECODE)

// IoListItem. Byte 0 flags, byte 1 the value type code, bytes 2-3 the
// attribute field (byte 3 is 0): three entries, then words.
constexpr std::uint32_t item_bytes(std::uint32_t entries)
{
    return 4 * (entries - 2);
}
inline constexpr std::uint8_t item_always = 0x01;
inline constexpr std::uint8_t item_array = 0x10;     // counts and dimension words follow
inline constexpr std::uint8_t item_batch_end = 0x20; // last item of this call
inline constexpr std::uint8_t item_list_end = 0x40;  // the statement is complete after it
inline constexpr std::uint8_t item_end_marker = 0x80; // the flag byte that ends an IOLENGTH list
inline constexpr std::uint8_t item_separate = item_array | item_always; // a block of its own
// Attribute field bits.
inline constexpr std::uint8_t item_half = 0x01;     // stored in twice its type's width
inline constexpr std::uint8_t item_operand = 0x02;  // copied from the operand
inline constexpr std::uint8_t item_counted = 0x04;  // a count or dimension words follow
// Scalar item.
inline constexpr std::uint32_t at_item_type = 1;
inline constexpr std::uint32_t at_item_attributes = 2;
inline constexpr std::uint32_t at_item_length = 4;
inline constexpr std::uint32_t at_item_address = 8;
inline constexpr std::uint32_t at_item_count = 12;
inline constexpr std::uint32_t scalar_entries = 5;         // 12 bytes
inline constexpr std::uint32_t counted_entries = 6;        // 16 bytes, with the count
// Derived-type item: the scalar entries, the count (0 without a section)
// and the number of components, then the component descriptors.
inline constexpr std::uint32_t at_derived_count = 12;
inline constexpr std::uint32_t at_derived_components = 16;
inline constexpr std::uint32_t derived_entries = 7;        // 20 bytes
// Component descriptor: byte 0 zero, the type, the attribute field, the
// size, the byte offset within the value; a descriptor word with
// attribute bit 2 (every derived component), then a derived component's
// component count.
inline constexpr std::uint32_t at_component_size = 4;
inline constexpr std::uint32_t at_component_offset = 8;
inline constexpr std::uint32_t at_component_descriptor = 12;
inline constexpr std::uint32_t at_component_count = 16;
// Array item (item_array): byte 2 the levels n, byte 3 the groups m; n
// counts, innermost first; then per group n + 3 words: a type word (byte 0
// the group kind, byte 1 the value type code, byte 2 the attribute field),
// the element length, the first element's address and n advance words,
// or for a subscripted group n addresses of subscript blocks.
inline constexpr std::uint32_t at_array_levels = 2;
inline constexpr std::uint32_t at_array_groups = 3;
inline constexpr std::uint32_t at_array_counts = 4;
inline constexpr std::uint8_t group_subscripted = 1;
inline constexpr int max_levels = 30;
inline constexpr int max_groups = 8;
constexpr std::uint32_t array_entries(std::uint32_t levels, std::uint32_t groups)
{
    return levels + groups * (levels + 5) + 4;
}
constexpr std::uint32_t array_bytes(std::uint32_t levels, std::uint32_t groups)
{
    return 4 * (1 + levels + groups * (levels + 3));
}
// A group's words from its type word.
inline constexpr std::uint32_t at_group_length = 4;
inline constexpr std::uint32_t at_group_address = 8;
inline constexpr std::uint32_t at_group_advance = 12;
// Subscript block of one dimension of a subscripted group: byte 0 the
// kind, byte 1 the index type code.
inline constexpr std::uint8_t subscript_single = 1;  // a subscript and the dimension's stride
inline constexpr std::uint8_t subscript_section = 2; // a section or vector subscript
inline constexpr std::uint32_t at_subscript_type = 1;
inline constexpr std::uint32_t at_subscript_value = 4;
inline constexpr std::uint32_t at_subscript_stride = 8;
inline constexpr std::uint32_t single_entries = 5;  // 8 bytes after the head
// A section subscript's five words: the multiplier, the count, a word
// not read, the index array's address and its stride in bytes.
inline constexpr std::uint32_t at_section_multiplier = 4;
inline constexpr std::uint32_t at_section_count = 8;
inline constexpr std::uint32_t at_section_index = 16;
inline constexpr std::uint32_t at_section_index_stride = 20;
inline constexpr std::uint32_t section_entries = 8;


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
// Entry counts of OPEN by the last specifier, and of CLOSE.
inline constexpr std::uint32_t entries_open = 23, entries_open_title = 25, entries_open_blocksize = 26,
                               entries_open_carriage = 27, entries_open_convert = 28;
inline constexpr std::uint32_t entries_close = entries_position;
// The sizes of the CHARACTER length lists.
inline constexpr std::uint32_t lengths_close = 1, lengths_open = 10, lengths_open_title = 11,
                               lengths_open_carriage = 12, lengths_open_convert = 13;
inline constexpr std::uint32_t lengths_inquire = 21, lengths_inquire_title = 22, lengths_inquire_binary = 23,
                               lengths_inquire_carriage = 24, lengths_inquire_convert = 25;
// The size in bytes of an OPEN block of a form.
inline constexpr std::uint32_t open_block_size(std::uint8_t form)
{
    switch (form) {
    case form_open_title:
    case form_std_open_title:
        return block_bytes(entries_open_title);
    case form_open_blocksize:
    case form_std_open_blocksize:
        return block_bytes(entries_open_blocksize);
    case form_open_carriage:
    case form_std_open_carriage:
        return block_bytes(entries_open_carriage);
    case form_open_convert:
        return block_bytes(entries_open_convert);
    default:
        return block_bytes(entries_open);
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
inline constexpr std::uint32_t at_inq_iolength_items = block_bytes(entries_iolength);
// Entry counts of INQUIRE by the last specifier.
inline constexpr std::uint32_t entries_inquire = 44, entries_inquire_title = 46, entries_inquire_binary = 48,
                               entries_inquire_carriage = 50, entries_inquire_convert = 51;
// Form codes of INQUIRE.
inline constexpr std::uint8_t form_inq_unit = 4, form_inq_file = 6, form_inq_iolength = 8, form_inq_title = 12,
                              form_inq_unit_binary = 16, form_inq_file_binary = 18, form_inq_unit_carriage = 22,
                              form_inq_file_carriage = 24, form_inq_unit_convert = 36,
                              form_inq_file_convert = 38;

} // namespace rzv::ioctl

#endif
