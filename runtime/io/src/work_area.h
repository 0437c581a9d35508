// Formatted-transfer work area, the conversion record and the routines of
// formatted, list-directed and edit-conversion I/O.
#ifndef RZV_WORK_AREA_H
#define RZV_WORK_AREA_H

#include "rzv/common_area.h"
#include "rzv/io_control.h"

#include <cstddef>
#include <initializer_list>

namespace rzv {

// Edit codes of data edit descriptors.
enum : std::uint8_t {
    edit_I = 6,
    edit_I_m = 7,
    edit_F = 8,
    edit_E = 9,
    edit_E_e = 10,
    edit_EN = 11,
    edit_EN_e = 12,
    edit_D = 13,
    edit_Q = 14,
    edit_L = 15,
    edit_G2 = 16,
    edit_G_w = 17,
    edit_G = 18,
    edit_G_e = 19,
    edit_Z_x = 20,
    edit_B_x = 21,
    edit_A = 22,
    edit_A_w = 23,
    edit_R = 24,
    edit_B_m = 56,
    edit_O_m = 57,
    edit_Z_m = 58,
    edit_A_wide = 59,
    edit_B_w = 66,
    edit_O_w = 67,
    edit_Z_w = 68,
    edit_Z_xm = 69,
    edit_B_xm = 70,
    edit_O_x = 71,
    edit_O_xm = 72,
    edit_ES = 73,
    edit_ES_e = 74,
    edit_B = 75,
    edit_O = 76,
    edit_Z = 77,
    edit_I_0 = 78,
    edit_L_0 = 79,
    edit_F_0 = 80,
    edit_F_w = 81,
    edit_E_0 = 82,
    edit_E_w = 83,
    edit_D_0 = 84,
    edit_D_w = 85,
    edit_G_0 = 86,
};

// Value type codes.
enum : std::uint8_t {
    type_int1 = 1,
    type_int2 = 2,
    type_int4 = 3,
    type_int8 = 4,
    type_uint8 = 8,
    type_real4 = 9,
    type_real8 = 10,
    type_real16 = 11,
    type_complex4 = 12,
    type_complex8 = 13,
    type_complex16 = 14,
    type_logical1 = 15,
    type_logical4 = 16,
    type_character = 17,
    type_derived = 18,
    type_national = 19,
    type_logical2 = 25,
    type_logical8 = 26,
};

inline bool is_integer_type(std::uint8_t t) { return t >= 1 && t <= 8; }
inline bool is_real_type(std::uint8_t t) { return t >= type_real4 && t <= type_real16; }
inline bool is_complex_type(std::uint8_t t) { return t >= type_complex4 && t <= type_complex16; }
inline bool is_logical_type(std::uint8_t t)
{
    return t == type_logical1 || t == type_logical4 || t == type_logical2 || t == type_logical8;
}

// The most digits rzv_iroc writes (the output digit buffer holds them).
constexpr int max_real_digits = 390;

// The most significant digits an input field hands rzv_iric (a REAL(16)
// value halfway between two neighbours has at most 11563).
constexpr int max_input_digits = 11600;

// The significant digits a real item of this length is converted to on
// output: every digit asked for, exact, up to max_real_digits; 9, 16 or
// 35 once a program has set a fill digit, which then stands for the
// positions asked for beyond them.
int real_digit_limit(int length);

// Conversion modes of rzv_iroc.
enum : std::uint8_t {
    mode_E = 0,
    mode_F = 4,
    mode_G = 8,
    mode_EN = 12,
};

// The record handed to the integer and real conversions.
struct ConversionRecord {
    std::int16_t length;    // 1, 2, 4, 8 or 16
    std::int16_t sign;      // 1 negative; output: 4 when G chose the F form
    void *value;
    char *digits;
    std::int32_t count;
    std::int32_t exponent;  // value = 0.d1d2... x 10^exponent
    std::uint8_t mode;
    std::uint8_t wanted;    // d
    std::int16_t scale;     // k
    std::int16_t en_shift;
};

// One scalar list item descriptor (12 bytes, 16 with the count).
struct IoListItem {
    std::uint8_t flags;
    std::uint8_t type;
    std::uint8_t flags2;
    std::uint8_t dims;
    std::int32_t length;
    std::uint8_t *address;
    std::int32_t count;
};
static_assert(offsetof(IoListItem, type) == ioctl::at_item_type);
static_assert(offsetof(IoListItem, flags2) == ioctl::at_item_attributes);
static_assert(offsetof(IoListItem, length) == ioctl::at_item_length);
static_assert(offsetof(IoListItem, address) == ioctl::at_item_address);
static_assert(offsetof(IoListItem, count) == ioctl::at_item_count);
static_assert(sizeof(IoListItem) == ioctl::item_bytes(ioctl::counted_entries));

// Item flag bits (flags2 is the attribute field).
using ioctl::item_array;
using ioctl::item_batch_end;
using ioctl::item_counted;
using ioctl::item_end_marker;
using ioctl::item_half;
using ioctl::item_list_end;

struct FormatWorkArea;
// An element routine: takes an item (or a list of descriptors ending with
// the batch-end flag); the next item, 1 at the end of the batch, 0 failed.
using ElementRoutine = std::uint8_t *(RZV_CDECL *)(std::uint8_t *item);
// A batch routine of list-directed transfer: 1 done, 0 failed.
using BatchRoutine = std::int32_t(RZV_CDECL *)(std::uint8_t *item);
// An output or input edit routine on the current item.
using EditRoutine = std::int32_t(RZV_CDECL *)();
// A FORMAT routine: 1 done, 0 failed.
using FormatRoutine = std::int32_t(RZV_CDECL *)();

// A block of the saved-value chain of list-directed input.
struct SavedPiece {
    SavedPiece *next;
    std::int32_t length;
    char text[1];
};

// The largest number of element groups and loop dimensions of an array
// item.
using ioctl::max_groups;
inline constexpr int max_dims = ioctl::max_levels;

struct FormatWorkArea {
    UnitControlBlock *unit;
    std::uint8_t stmt_failed;
    std::uint8_t list_done;
    UnitControlBlock *private_unit;
    std::int32_t case_buf_len;
    char *case_buf;
    std::uint8_t item_type;
    std::uint8_t item_flags;
    std::uint8_t item_dims;
    std::int32_t item_len;
    const void *item_addr;
    char *rec_pos;
    const std::uint8_t *cur_desc;
    std::uint8_t edit_modes;
    std::int16_t scale_factor;
    std::int16_t q_count;
    std::uint8_t radix;
    std::uint8_t desc_slot[4]; // code, w, d, e
    std::int32_t field_width;  // nonzero: the width of a wider input field
    std::int16_t repeat;
    EditRoutine edit_routine;
    std::uint8_t format_flags;
    std::uint8_t format_flags2;
    std::uint8_t level;
    FormatRoutine format_routine;
    char *rec_end;
    char *rec_high;
    std::int32_t elem_count;
    const std::uint8_t *format_start;
    const char *format_end;
    // List-directed state.
    std::int32_t ld_repeat;
    std::int32_t ld_item_len;
    std::int32_t ld_token_len;
    std::int32_t ld_re_len;
    std::int32_t ld_im_len;
    char *ld_pos;
    char *ld_token;
    char *ld_re;
    char *ld_im;
    char *ld_end;
    char *ld_out_pos;
    std::uint8_t *ld_addr;
    std::uint8_t ld_sep;
    std::uint8_t ld_count_kind;
    std::uint8_t ld_saved;
    std::uint8_t ld_sep_char;
    std::uint8_t ld_status;
    std::uint8_t ld_action;
    std::uint8_t ld_value_kind;
    std::uint8_t ld_slash;
    std::uint8_t ld_char_pending;
    std::uint8_t ld_delim;        // output delimiter character of the unit
    BatchRoutine ld_batch_routine;
    SavedPiece *ld_chain;         // the saved-value chain
    std::int32_t ld_chain_len;
    char *ld_buf;                 // a value text gathered across pieces
    std::int32_t ld_buf_size;
    std::int32_t ld_items_done;   // list elements transferred
    std::int32_t ld_unfilled;     // list elements that received no value
    // Conversion state.
    ConversionRecord conv;
    std::int32_t out_digit_count; // exponent digits of the last E field
    char digit_buf[max_real_digits + 10];
    char *fill_buf;               // input fill buffer
    char *rec_start;
    const std::uint8_t *ld_first_addr;
    std::uint8_t format_private;
    std::uint8_t run_item[16];
    std::uint8_t group_items[max_groups][12];
    ElementRoutine element_routine;
    void *vsub_state[max_groups];
    // FORMAT interpretation (byte code and text).
    std::uint8_t format_first;         // 1 until the statement's first FORMAT request
    std::int32_t excess_levels;        // groups opened beyond the stack and skipped
    const std::uint8_t *revert_point;
    const std::uint8_t *format_resume;
    const std::uint8_t *paren_resume[31];
    std::int16_t paren_repeat[31];
    FormatRoutine text_routine;
    // Text scanner.
    const std::uint8_t *scan_ptr;
    const std::uint8_t *number_start;
    std::int32_t pending_number;
    std::uint8_t number_pending;
    std::uint8_t repeat_given;
    // Column moves (T, TL, TR, X) not yet applied.
    std::uint8_t tab_pending;
    std::int32_t tab_target;
    std::int32_t tab_origin;
    // Left tab limit: the column where the statement took up its first
    // record (a record a nonadvancing statement left open), 0 in later ones.
    std::int32_t tab_limit;
    // Scratch buffer of a field crossing record pieces.
    char *span_buf;
    std::int32_t span_size;
    // Internal files: records still to come of a scalar variable, the
    // record a WRITE copies its buffer into, and the array state.
    std::int32_t records_left;
    char *copy_target;
    char *record_buffer;
    void *array_state;
    std::int32_t elements_left;
    std::uint8_t array_active;
};

} // namespace rzv

extern "C" {
// The current work area.
extern rzv::FormatWorkArea *rzv_ifca;
// A new zero-filled work area, or null.
RZV_CDECL rzv::FormatWorkArea *rzv_icfc();
// The case-converting copy (slot upper_copy).
RZV_CDECL char *rzv_iluc(std::int32_t lower, const char *text, std::int32_t length);

// Output editing by the descriptor's edit code, and the edit routines.
RZV_CDECL std::int32_t rzv_iedo();
RZV_CDECL std::int32_t rzv_ioie();
RZV_CDECL std::int32_t rzv_iole();
RZV_CDECL std::int32_t rzv_ioed();
RZV_CDECL std::int32_t rzv_iofe();
RZV_CDECL std::int32_t rzv_ioge();
RZV_CDECL std::int32_t rzv_ioen();
RZV_CDECL std::int32_t rzv_ioes();
// Input editing by the descriptor's edit code.
RZV_CDECL std::int32_t rzv_iedi();

// Integer text conversions.
RZV_CDECL std::int32_t rzv_icdb(std::int32_t length, std::int32_t sign, void *target, const char *digits,
                                std::int32_t count, std::int32_t radix);
RZV_CDECL void rzv_icdbu(std::int32_t type, void *target, const char *digits, std::int32_t count,
                         std::int32_t radix);
RZV_CDECL std::int32_t rzv_idtb(rzv::ConversionRecord *r);
RZV_CDECL std::int32_t rzv_idtbu(rzv::ConversionRecord *r);
RZV_CDECL std::int32_t rzv_idtr(rzv::ConversionRecord *r, std::int32_t radix);
RZV_CDECL std::int32_t rzv_idtru(rzv::ConversionRecord *r, std::int32_t radix);
RZV_CDECL std::int32_t rzv_icbd(std::int32_t value, char *buffer, std::int32_t radix, std::int32_t upper);
RZV_CDECL std::int32_t rzv_icbdu(std::uint32_t value, char *buffer, std::int32_t radix, std::int32_t upper);
RZV_CDECL void rzv_ibtd(rzv::ConversionRecord *r, std::int32_t type);
RZV_CDECL void rzv_ibtr(rzv::ConversionRecord *r, std::int32_t radix, std::int32_t upper);
RZV_CDECL void rzv_ibtru(rzv::ConversionRecord *r, std::int32_t radix, std::int32_t upper);

// Real conversions: binary to decimal digits (0, or 4 for Inf and NaN)
// and decimal digits to binary (0 stored, 4 overflow, 8 underflow).
RZV_CDECL std::int32_t rzv_iroc(rzv::ConversionRecord *r);
RZV_CDECL std::int32_t rzv_iric(rzv::ConversionRecord *r);

// I/O-list traversal.
RZV_CDECL std::uint8_t *rzv_irpp(std::uint8_t *item);
RZV_CDECL std::uint8_t *rzv_isdp(std::uint8_t *item);

// Statement entries.
RZV_CDECL std::int32_t rzv_ilst(std::uint8_t *control);
RZV_CDECL std::int32_t rzv_isfm(std::uint8_t *control);
RZV_CDECL std::int32_t rzv_idfm(std::uint8_t *control);
RZV_CDECL std::int32_t rzv_iedf(std::uint8_t *control);
// The get and put routines of ENCODE and DECODE (no further record).
RZV_CDECL std::int32_t rzv_iedr();
RZV_CDECL std::int32_t rzv_iedw();
// n = 1, 2, 3: rzv_icft, rzv_ildi, rzv_ildo; null otherwise.
RZV_CDECL void *rzv_igad(std::int32_t n);
// The private copy of a FORMAT text; 1.
RZV_CDECL std::int32_t rzv_isob(std::uint8_t *descriptor);
// The ADVANCE=, EOR= and SIZE= check (1 the statement may go on) and its
// error reporter.
RZV_CDECL std::int32_t rzv_iadc(std::uint8_t *control);
RZV_CDECL void rzv_iade(std::int32_t number, const char *name, std::int32_t length);
// The FORMAT routines (byte code, text) and the formatted item transfer.
RZV_CDECL std::int32_t rzv_ifmt();
RZV_CDECL std::int32_t rzv_icft();
RZV_CDECL std::int32_t rzv_ifct(std::uint8_t *items);
RZV_CDECL std::uint8_t *rzv_isip(std::uint8_t *item);
// Applies a pending column move before a field of width w; 1, or 0 when
// the unit's positioning routine failed.
RZV_CDECL std::int32_t rzv_iftc(std::int32_t w);
// A blank-filled scratch buffer of at least n bytes, or null.
RZV_CDECL char *rzv_ifcg(std::int32_t n);
// The record-error reporter of the item transfer: 0 stored, 1 reported.
RZV_CDECL std::int32_t rzv_ifer(std::int32_t number);
// The minimal output width of the current element by width routine kind
// (1 I, 2 Z, 3 O, 4 B, 5 F).
RZV_CDECL std::int32_t rzv_ielo(std::int32_t kind, rzv::FormatWorkArea *area);
// Internal-file READ and WRITE.
RZV_CDECL std::int32_t rzv_iinf(std::uint8_t *control);
// Unformatted READ and WRITE: sequential, and direct access (also
// transparent access, which the sequential entry hands over).
RZV_CDECL std::int32_t rzv_isuf(std::uint8_t *control);
RZV_CDECL std::int32_t rzv_iduf(std::uint8_t *control);
// Data conversions of unformatted files: the byte-order swap of count
// elements of a width (2, 4, 8 or 16; 0), the EBCDIC translations, and the
// IBM floating-point conversions of a descriptor's elements (context 0 for
// an I/O statement on the current unit): 0 exact, 4 bits lost, 8 an
// element failed.
struct ConversionDescriptor {
    const void *source;
    void *destination;
    std::int32_t width;
    std::int32_t count;
};
RZV_CDECL std::int32_t rzv_iflb(const void *source, void *destination, std::int32_t width, std::int32_t count);
RZV_CDECL void rzv_ie2a(const void *source, void *destination, std::int32_t length);
RZV_CDECL void rzv_ia2e(const void *source, void *destination, std::int32_t length);
RZV_CDECL std::int32_t rzv_iffi(const ConversionDescriptor *d, std::int32_t context);
RZV_CDECL std::int32_t rzv_iffo(const ConversionDescriptor *d, std::int32_t context);
// List-directed batch and element routines.
RZV_CDECL std::int32_t rzv_ildo(std::uint8_t *item);
RZV_CDECL std::int32_t rzv_ildi(std::uint8_t *item);
RZV_CDECL std::uint8_t *rzv_ilor(std::uint8_t *item);
RZV_CDECL std::uint8_t *rzv_ilip(std::uint8_t *item);
}

namespace rzv {
// The address after a derived-type item and its component descriptors.
std::uint8_t *derived_item_end(std::uint8_t *head);
// The current element's integer value: its magnitude, and whether it is
// negative (never for the unsigned types).
std::uint64_t item_integer(bool *negative);
// True when the current real element would be written in an exponent form
// whose digits d and scale factor k do not give a valid field (E, D, Q and
// G with -d < k < d + 2 broken, or G with no digits).
bool exponent_form_refused();
// The codes, direction, form and targets of a data-transfer statement.
void set_statement(UnitControlBlock *u, std::uint8_t *control, bool read, std::uint8_t write_code,
                   std::uint8_t form);
// Stores 0 into a result target (INTEGER(4), or a typed target).
void clear_result_target(void *target, bool typed);
// The unformatted item transfer: the window of the unit's record piece;
// the items of a call (false at a stop or failure); the record finished
// at the end of the statement; the statement's completion (its branch
// code); a call's item list with the completion when the list is done.
void unformatted_window();
bool unformatted_items(std::uint8_t *items);
bool finish_unformatted_record();
std::int32_t unformatted_statement_end(bool failed);
std::int32_t unformatted_list(std::uint8_t *items);
// The steps of the unformatted entries: a later or end-only call (its
// branch code, -1 for a first call); unit identification (false with the
// branch code after a failure); the statement's codes and targets; the
// first call's items after the preparation.
std::int32_t unformatted_later_call(std::uint8_t *control);
bool identify_unformatted(std::uint8_t *control, std::int32_t *result);
void start_unformatted_statement(UnitControlBlock *u, std::uint8_t *control, std::uint8_t form,
                                 std::uint8_t write_code);
std::int32_t first_unformatted_items(std::uint8_t *control);
// The unformatted direct-access READ and WRITE statement from a call
// (identified: the caller found the unit of its first call).
std::int32_t direct_unformatted_entry(std::uint8_t *control, bool identified);
// The list-directed input set-up: the scanner over the unit's record.
// For a namelist transfer, the pieces of a record read in pieces joined
// into one text for the scanner (false on failure), and where the unit's
// record position is while the scanner is on such a text.
void list_input_start();
bool list_join_pieces();
char *list_unit_position();
// List-directed output, shared with namelist output: the output window
// from the unit's record (column 1 left blank when asked); ending the
// record (continued: the next starts in column 1); characters continued
// over records; a value's text, on a new record when it does not fit;
// the separator; one element of the current item (item_type, item_len,
// item_addr), CHARACTER with the statement's delimiter. False on failure.
void list_window(bool skip_column);
bool list_new_record(bool continued);
bool list_characters(const char *text, std::int32_t n, bool continued);
bool list_place(const char *text, std::int32_t n);
bool list_separator();
bool list_character_element(const char *text, std::int32_t length);
bool list_numeric_element();
// A list-directed or namelist statement's IOSTAT= target and ERR= and
// END= flags into the unit; the edit state cleared for a transfer from
// the unit's record.
void take_statement_targets(UnitControlBlock *u, const std::uint8_t *control);
void start_record_transfer(UnitControlBlock *u);
// List-directed input, shared with namelist input: the next record of the
// scanner (false at the end of the file or on failure); the value text in
// the value buffer (ld_buf, ld_token_len) converted into the current
// element; a delimited character constant at the scan position gathered
// into the value buffer; a complex constant at its "(" converted into the
// element (and again from the value buffer); a character appended to the
// value buffer. A message reported
// with the unit and the input record after the given inserts. The value
// text as hexadecimal digits (Z editing) into the current element.
bool list_next_record();
bool list_store_number();
bool list_store_hexadecimal();
bool list_delimited();
bool list_complex_constant();
bool list_store_complex();
bool list_gather(std::int32_t *length, char c);
void report_with_record(std::int32_t n, std::initializer_list<ErrorInsert> inserts);
// Letter case of hexadecimal digits, exponent letters and T/F.
bool upper_letters();
// The element count of a scalar item.
inline std::int32_t item_count(const std::uint8_t *item)
{
    std::int32_t n = 1;
    if (item[2] & item_counted)
        __builtin_memcpy(&n, item + ioctl::at_item_count, 4);
    return n;
}
inline std::int32_t item_size(const std::uint8_t *item)
{
    return static_cast<std::int32_t>(
        ioctl::item_bytes((item[2] & item_counted) ? ioctl::counted_entries : ioctl::scalar_entries));
}
// Steps an element routine past the scalar item it has transferred: the
// routine's result when its run stops there (1 at the end of the batch or
// of the list, which marks the list done, or the array or derived item
// that follows), else null with item on the next scalar.
inline std::uint8_t *end_scalar_item(FormatWorkArea &a, std::uint8_t *&item)
{
    if (item[0] & item_list_end)
        a.list_done = 4;
    if (item[0] & (item_batch_end | item_list_end))
        return reinterpret_cast<std::uint8_t *>(1);
    item += item_size(item);
    if ((item[0] & item_array) || item[1] == type_derived)
        return item;
    return nullptr;
}
} // namespace rzv

#endif
