// Services shared by the FORMAT interpreters (byte code and text) and the
// formatted item transfer: record changes, column moves, character
// strings and the FORMAT error rule.
#ifndef RZV_FORMAT_CONTROL_H
#define RZV_FORMAT_CONTROL_H

#include "runtime.h"
#include "unit.h"

namespace rzv {

// format_flags bits.
enum : std::uint8_t {
    ff_short_field = 0x01,
    ff_revert = 0x02,     // final parenthesis reached: revert on the next request
    ff_has_group = 0x10,  // the FORMAT text has a group in its outermost list
    ff_no_paren = 0x20,   // the FORMAT text did not begin with a left parenthesis
    ff_no_data = 0x40,    // no data descriptor delivered since the FORMAT (re)started
};
// format_flags2 bits.
enum : std::uint8_t {
    ff2_mismatch = 0x01,  // a descriptor/item mismatch is being ignored (152 at the end)
    ff2_no_data = 0x02,   // the FORMAT holds no data edit descriptor
    ff2_unclosed = 0x04,  // its missing right parenthesis is already reported
};
// edit_modes bits.
enum : std::uint8_t {
    em_bn = 0x01,
    em_sp = 0x02,
    em_q_count = 0x04,
};

inline bool reading()
{
    return rzv_iuia->direction == dir_read;
}

// The column of rec_pos, counted from 0 at the start of the record.
std::int32_t format_column();
// The FORMAT error rule: 0 when the error was stored (the statement
// fails), 1 when it was reported. 132 in nonadvancing mode records the
// end of record, and a nonadvancing READ reports 1161 instead.
std::int32_t format_error(std::int32_t number);
// Reloads the work area's record fields from the unit.
void reload_record();
// Ends the current record and starts the next: false when the unit's
// record routine failed.
bool next_input_record();
bool write_output_record();
// Reads the next piece of a record read in pieces, from the end of the
// current one: false when the unit's record routine failed.
bool next_input_piece();
// Writes the current piece of a record written in pieces and continues
// in the next one.
bool write_output_piece();
// A column move of kind T (to n - 1), TL or TR, pending until applied.
enum class Move { to, left, right };
void column_move(Move kind, std::int32_t n);
// Moves characters to the output record, continuing in new records or
// pieces; false when writing failed or an error was stored.
bool put_characters(const char *text, std::int32_t n);
// The record positions of a character string in a READ: stored over the
// string (store) or skipped.
bool read_string(std::uint8_t *text, std::int32_t n, bool store);
// A slash: count records ended.
bool format_slash(std::int32_t count);
// Keeps the unit's high-water column up to date with rec_high.
void note_high_water();
// The FORMAT of a formatted statement's control block: set-up and the
// first request; false when the statement cannot go on (stmt_failed set).
bool start_format(std::uint8_t *control);
// Frees the private copy of a FORMAT text.
void release_private_format();
// Reports a descriptor/item mismatch that was let pass (message 152).
void report_mismatch();

} // namespace rzv

#endif
