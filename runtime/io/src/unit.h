// Unit control blocks, the file list, the buffer ring and the routines of
// the unit layer: unit identification and completion, the file
// connection, the record routines and the sequential preparation.
#ifndef RZV_UNIT_H
#define RZV_UNIT_H

#include "platform/rt_platform.h"
#include "rzv/common_area.h"
#include "rzv/io_control.h"

#include <cstddef>
#include <initializer_list>

namespace rzv {

// Record routines act on the current unit; 1 done, 0 failed.
using RecordRoutine = std::int32_t(RZV_CDECL *)();
// Column routines (a, b).
using ColumnRoutine = std::int32_t(RZV_CDECL *)(std::int32_t a, std::int32_t b);

// Statement codes (last_stmt, cur_stmt).
enum : std::uint8_t {
    stmt_none = 0,
    stmt_open = 1,
    stmt_close = 2,
    stmt_read = 3,
    stmt_async_read = 6,
    stmt_write = 7,
    stmt_async_write = 10,
    stmt_kind_1_3 = 12,
    stmt_backspace = 15,
    stmt_endfile = 16,
    stmt_rewind = 17,
    stmt_read_eof = 18,
    stmt_find = 19,
    stmt_define_file = 20,
    stmt_byte_seek = 31,
    stmt_byte_get = 32,
    stmt_nonadv_read = 33,
    stmt_nonadv_write = 34,
    stmt_byte_put = 35,
};

// std_file bits.
enum : std::uint8_t {
    std_file_input = 0x80,
    std_file_output = 0x40,
    std_file_error = 0x20,
    std_file_punch = 0x10,
};
inline constexpr std::uint8_t std_file_any = std_file_input | std_file_output | std_file_error;

// name_kind.
enum : std::uint8_t {
    name_none = 4,
    name_given = 8,
};

// Connection specifier codes.
enum : std::uint8_t {
    status_scratch = 4,
    status_old = 8,
    status_new = 12,
    status_unknown = 16,
    status_shr = 24,
    status_replace = 28,
};
enum : std::uint8_t { access_sequential = 4, access_direct = 8 };
enum : std::uint8_t { form_formatted = 4, form_unformatted = 8, form_binary = 12 };
enum : std::uint8_t { position_rewind = 4, position_append = 8, position_asis = 12 };
enum : std::uint8_t { action_read = 4, action_write = 8, action_readwrite = 12 };
enum : std::uint8_t { blank_null = 4, blank_zero = 8 };
enum : std::uint8_t { delim_apostrophe = 4, delim_quote = 8, delim_none = 12 };
enum : std::uint8_t { pad_yes = 4, pad_no = 8 };
enum : std::uint8_t { disp_keep = 4, disp_delete = 8 };
enum : std::uint8_t { carriage_fortran = 1, carriage_list = 2 };
enum : std::uint8_t { dir_read = 4, dir_write = 8 };
enum : std::uint8_t { advance_no = 4 };
// opened, exists.
inline constexpr std::uint8_t state_yes = 4;

// Record phases (rec_phase): first record of a statement, next record,
// end of the statement.
enum : std::uint8_t {
    phase_first = 4,
    phase_next = 8,
    phase_end = 12,
};

// Device kinds.
enum : std::uint8_t {
    device_none = 0,
    device_disk = 4,
    device_terminal = 40,
    device_pipe = 48,
    device_other = 52,
};

// Line-end modes.
enum : std::uint8_t {
    line_end_lf = 1,
    line_end_crlf = 2,
};

// One buffer of a unit's ring; the headers follow the data areas of all
// buffers in one allocation.
struct BufferHeader {
    BufferHeader *prev;
    BufferHeader *next;
    BufferHeader *first;
    char *data_ptr;
    std::int32_t byte_count;
    std::int32_t byte_pos;
    std::int64_t file_offset;
    std::uint8_t modified;
    std::uint8_t at_end;
};
// The bytes that one buffer's header takes in the allocation.
inline constexpr std::int32_t buffer_header_room = 40;
static_assert(sizeof(BufferHeader) <= buffer_header_room);

struct FileListEntry;

struct UnitControlBlock {
    // Identity and statement codes.
    std::uint8_t last_stmt;
    std::uint8_t cur_stmt;
    std::int32_t unit_no;
    char *file_name;
    std::int16_t file_name_len;
    std::uint8_t file_kind;   // 4 external unit, 8 internal file
    std::uint8_t std_file;
    std::uint8_t name_kind;
    // Connection specifiers.
    std::uint8_t status;
    std::uint8_t access;
    std::uint8_t form;
    std::uint8_t position;
    std::uint8_t action;
    std::uint8_t blank;
    std::uint8_t delim;
    std::uint8_t pad;
    std::uint8_t ibm_float;
    std::uint8_t default_name_made;
    std::uint8_t std_attrs_done;
    std::int32_t recl;
    std::int64_t max_record;
    void *assoc_var;
    // Per-statement state.
    std::uint8_t iostat_typed;
    std::uint8_t convert;
    std::uint8_t rec_error;
    std::uint8_t advance_state;
    std::int32_t eor_branch;
    void *size_target;
    std::int32_t stmt_line;
    // From iostat_target through stmt_id: cleared at every identification.
    void *iostat_target;
    std::int32_t err_branch;
    std::int32_t end_branch;
    void *extra_target_1;
    void *extra_target_2;
    std::int32_t *extra_target_3;
    std::int32_t extra_value_3;
    std::uint8_t stmt_id;
    std::uint8_t cur_form;      // 4 formatted, 8 unformatted, 12 binary
    std::uint8_t transfer_kind; // 4 formatted, 12 namelist
    std::uint8_t assoc_var_int4;
    std::uint8_t dirty;
    std::uint8_t close_disp;
    std::int64_t rec_no;
    std::int64_t last_rec_no;
    void *namelist_group;
    std::int32_t size_value;
    // Record routines.
    RecordRoutine get_record;
    RecordRoutine put_record;
    RecordRoutine backspace_record;
    RecordRoutine rewind_file;
    RecordRoutine seek_end;
    RecordRoutine flush_output;
    RecordRoutine fill_buffer;
    RecordRoutine switch_to_writing;
    RecordRoutine end_record;
    // File and record state.
    std::uint8_t last_dir;
    std::uint8_t env_name;
    std::uint8_t device;
    ColumnRoutine column_position;
    std::int64_t next_rec;
    std::int32_t extra_value_2;
    std::int32_t extra_value_1;
    std::int32_t error_no;
    char *rec_ptr;
    std::int32_t rec_offset;
    std::uint8_t direction;     // 4 READ, 8 WRITE
    std::uint8_t suppress_newline;
    std::uint8_t end_saved;
    std::uint8_t record_pending;
    std::uint8_t recl_given;
    std::int32_t stream_column;
    std::int32_t svc_error;
    std::int64_t saved_end_pos;
    std::uint8_t line_end_mode;
    FileListEntry *file_entry;
    std::uint8_t pad_char;
    std::uint8_t rec_phase;
    std::uint8_t prompt_flag;
    std::int32_t prompt_count;
    char *prompt_buffer;
    char *prompt_end;
    std::uint8_t opened;        // 4 while physically open
    std::uint8_t exists;        // 4 when the file exists
    std::uint32_t st_mode;
    std::int64_t file_size;
    platform::Handle handle;
    std::int64_t file_pos;
    platform::Stream std_stream;
    char *buf_base;
    std::int32_t buf_size;
    std::int64_t dir_rec_count;
    std::int64_t buf_first_rec;
    std::int64_t end_pos;
    std::uint8_t end_known;
    std::uint8_t buffered;
    BufferHeader *cur_buf;
    std::uint8_t is_regular;
    std::int64_t last_rec_len;
    std::int32_t buf_count;
    char *rec_start_ptr;
    char *rec_base;
    RecordRoutine formatted_get;
    RecordRoutine formatted_put;
    ColumnRoutine seq_position;
    std::int32_t bf_value;
    std::uint8_t g_flag;
    std::int32_t blocksize;
    char *default_name_buf;
    std::int32_t put_overflow;
    // Record window of the record layer.
    std::int32_t record_origin;
    std::int32_t piece_length;
    std::int32_t piece_space;
    std::uint8_t record_done;
    std::int32_t high_water;
    std::int32_t recl_used;
    std::uint8_t back_seek_pending;
    std::int64_t back_seek_distance;
    std::uint8_t position_behind;
    std::int32_t continue_line;
    std::int32_t record_start_column;
    // Unformatted and binary records: the data bytes of the record written
    // so far (READ: not yet delivered), the buffers written out since the
    // record began, where its leading length word stands, the real length
    // of a record cut by RECL=, and the bytes of a binary READ taken from
    // earlier buffers.
    std::int32_t record_length_total;
    std::int32_t buffers_crossed;
    std::int32_t length_word_offset;
    BufferHeader *length_word_buffer;
    std::uint8_t length_word_flushed;
    std::int64_t length_word_file_offset;
    std::int32_t full_record_length;
    std::int32_t bytes_before_buffer;
    // Window console.
    void *window;
    char *title;
    std::int32_t title_len;
    std::int32_t focus;
    std::uint8_t is_window;
    std::uint8_t error_window;
    // Tail.
    std::uint8_t big_endian;
    std::uint8_t carriage;
    std::uint8_t stmt_flag;
    std::uint8_t keep_line;
    std::uint8_t transparent;
    // 1 when the last column move was not made within the record.
    std::uint8_t past_record_end;
};

// A block of a unit number 100 or above, with its list link.
struct UnitListNode {
    UnitListNode *next;
    UnitControlBlock ucb;
};

// A name: its text (NUL-terminated) and length.
struct FileName {
    char *text;
    std::int16_t length;
};

// Name information of a named file: {relative, directory prefix length,
// skipped prefix length}.
struct NameInfo {
    std::int32_t relative;
    std::int32_t prefix;
    std::int32_t skip;
};

// entry_state, entry_kind.
enum : std::uint8_t {
    entry_in_use = 4,
    entry_released = 8,
    entry_named = 8,
    entry_temporary = 16,
};

// One file connection in the file list.
struct FileListEntry {
    FileListEntry *next;
    std::uint8_t entry_state;
    std::uint8_t entry_kind;
    std::int16_t name_len;
    UnitControlBlock *ucb;
    char *name;
    NameInfo name_info;
};

// Statement control block head (IoControlList) as unit identification
// reads it.
struct IoControlHead {
    std::uint8_t flags_a;
    std::uint8_t flags_b;
    std::uint8_t reserved;
    std::uint8_t stmt_id;
    std::int32_t line;
    const std::int32_t *unit;
    void *iostat;
    std::int32_t err_given;
    std::int32_t end_given;
};
static_assert(offsetof(IoControlHead, flags_a) == ioctl::at_flags_a);
static_assert(offsetof(IoControlHead, flags_b) == ioctl::at_flags_b);
static_assert(offsetof(IoControlHead, stmt_id) == ioctl::at_stmt_id);
static_assert(offsetof(IoControlHead, line) == ioctl::at_line);
static_assert(offsetof(IoControlHead, unit) == ioctl::at_unit);
static_assert(offsetof(IoControlHead, iostat) == ioctl::at_iostat);
static_assert(offsetof(IoControlHead, err_given) == ioctl::at_err);
static_assert(offsetof(IoControlHead, end_given) == ioctl::at_end);

// Codes of unit identification's callers.
enum : std::int32_t {
    lookup_inquire = 0,
    lookup_pause = 1,
    lookup_find = 1,
    lookup_message = 9,
    lookup_console_message = 1, // the console build's code of message output
    lookup_position = 10,
    lookup_transfer = 11,
    lookup_open = 12,
};

// Failed-call kinds of rzv_ioec.
enum : std::int32_t {
    call_end_of_file = -1,
    call_past_end = -2,
    call_read = 0,
    call_write = 1,
    call_lseek = 2,
    call_ioctl = 3,
    call_open = 4,
    call_close = 5,
    call_unlink = 6,
    call_vfork = 7,
    call_wait = 8,
    call_fseek = 9,
    call_fread = 10,
    call_fwrite = 11,
    call_fclose = 12,
    call_fgets = 13,
    call_fflush = 14,
    call_getcwd = 15,
    call_create_file = 16,
    call_close_handle = 17,
    call_delete_file = 18,
    call_read_file = 19,
    call_write_file = 20,
    call_set_file_pointer = 21,
};

// rzv_ifac modes and ways.
enum : std::int32_t {
    access_check_read = 4,
    access_check_write = 2,
    check_known_mode = 0,
    check_query_now = 1,
    check_quietly = 2,
};

// A WRITE statement: an advancing WRITE or PRINT (codes 7, and 12 for
// the transfers of control-block kinds 1 and 3), or a nonadvancing one.
inline bool is_advancing_write(std::uint8_t code)
{
    return code == stmt_write || code == stmt_kind_1_3;
}
inline bool is_write_statement(std::uint8_t code)
{
    return is_advancing_write(code) || code == stmt_nonadv_write;
}

// File mode bits (st_mode).
inline constexpr std::uint32_t mode_fifo = 0x1000;
inline constexpr std::uint32_t mode_char_device = 0x2000;
inline constexpr std::uint32_t mode_directory = 0x4000;
inline constexpr std::uint32_t mode_regular = 0x8000;
inline constexpr std::uint32_t mode_type_bits = 0xf000;
inline constexpr std::uint32_t mode_read = 0x100;
inline constexpr std::uint32_t mode_write = 0x80;

// The largest record length: no RECL= given.
inline constexpr std::int32_t no_recl = 2147483647;

// The message of an unformatted sequential record whose length words are
// damaged: they disagree, or pass the file's end or start.
inline constexpr std::int32_t bad_record_message = 135;
// Records or reports bad_record_message for the current unit; false.
bool bad_record();

// The block of a unit number when it exists (no creation).
UnitControlBlock *find_unit(std::int32_t number);
// The statement has IOSTAT= or ERR=.
inline bool has_iostat_or_err(const UnitControlBlock *u)
{
    return u->iostat_target != nullptr || u->err_branch != 0;
}
// Records an error of the unit layer by the record-or-report rule: with
// IOSTAT= or ERR= and option Rq clear (or always when recorded_always) the
// number goes to error_no; otherwise it is reported with the unit as
// insert after the given inserts.
void unit_error(std::int32_t number, std::initializer_list<ErrorInsert> inserts = {},
                bool recorded_always = false);
// Reports an error through the monitor with the unit block of u, its
// line and flag byte, and the unit insert last.
// With unit_last false the inserts already hold the unit insert.
void report_unit_error(UnitControlBlock *u, std::int32_t number, std::initializer_list<ErrorInsert> inserts,
                       bool unit_last = true);
// An I/O statement is between its items (a function referenced in its
// list is running): another statement on an external unit, or a nested
// internal one past the deepest level, would take it over.
bool io_statement_in_progress();
// Refuses a statement that starts while another is in progress with
// message 902 at the statement's line, which ends the program; true when
// refused (the statement must do nothing).
bool refuse_recursive_statement(const std::uint8_t *control);
inline bool first_statement_call(const std::uint8_t *control)
{
    return (control[ioctl::at_flags_a] & ioctl::a_first_call) && !(control[ioctl::at_flags_a] & ioctl::a_end_only);
}
// A text insert.
inline ErrorInsert text_insert(const char *text, std::int32_t length)
{
    return ErrorInsert{text, insert_text, static_cast<std::uint16_t>(length)};
}
ErrorInsert text_insert(const char *text);
// The unit insert.
inline constexpr ErrorInsert the_unit{nullptr, insert_unit, 0};
// The name of a statement code as message inserts give it; with variants
// a WRITE on standard output is "WRITE/PRINT", on a punch unit
// "WRITE/PUNCH".
const char *statement_name(const UnitControlBlock *u, std::uint8_t code, bool variants);
// New storage holding a NUL-terminated copy of length bytes of text.
char *copy_text(const char *text, std::int32_t length);
// Reports message 921 (a placeholder for a kind of transfer that is not
// supported yet); returns 0.
std::int32_t not_supported();
// A keyed-access transfer (flags B 0x10 or transfer kind 1): the run time
// has no keyed access. refuse_keyed stores 921 into IOSTAT= and gives the
// statement's result (2 with ERR=); without IOSTAT= and ERR= it reports
// message 921.
bool is_keyed_transfer(const std::uint8_t *control);
std::int32_t refuse_keyed(std::uint8_t *control);
// A standard-stream unit (one of the three std_file bits).
inline bool is_standard(const UnitControlBlock *u)
{
    return (u->std_file & std_file_any) != 0;
}
// The unit's file name's buffer size of the default name.
inline constexpr std::int32_t default_name_size = 17;

// Options with unit lists: the chain of 100-slot tables.
bool unit_listed(const void *list, std::int32_t unit);

// Calls a record routine slot; an empty slot counts as done.
inline std::int32_t call_slot(RecordRoutine r)
{
    return r ? r() : 1;
}
// BLANK= and PAD= of a default connection (options x and Q).
void default_blank_and_pad(UnitControlBlock *u);

// Allocates the buffer ring: count data areas of size bytes filled with
// the unit's fill byte, then the headers, linked through prev (forward in
// the file) and next; false when the sizes do not fit or no storage.
bool build_ring(UnitControlBlock *u, std::int32_t count, std::int32_t size);
// The buffer of a one-buffer ring twice as large, its bytes kept; false
// after message 911.
bool grow_ring(UnitControlBlock *u);

// The fill byte of the unit's buffers: blank for sequential formatted
// units, zero otherwise.
char buffer_fill(const UnitControlBlock *u);

// Platform access by the unit's interface (carriage 2: handles, else
// descriptors). Failures are reported through rzv_ioec with the call's
// name; false then.
bool unit_read(UnitControlBlock *u, void *data, std::int32_t size, std::int32_t *done);
bool unit_write(UnitControlBlock *u, const void *data, std::int32_t size);
bool unit_seek(UnitControlBlock *u, std::int64_t offset, int origin, std::int64_t *position);
bool unit_close_file(UnitControlBlock *u);

// The size of one sequential buffer of u: BLOCKSIZE=, the unit's
// buffer-size variable, option j for device kind 0 (with device_kind_rule),
// option g rounded up to 1 KB, else 4096.
std::int32_t unit_buffer_size(UnitControlBlock *u, bool device_kind_rule);

// Record layer helpers shared between the ring routines and the line
// routines.
// Writes a buffer whole (byte_count bytes) at the file position, records
// its offset and the new file position, and empties and refills it.
bool write_buffer(UnitControlBlock *u, BufferHeader *b);
// Empties a buffer and fills it with the unit's fill byte.
void empty_buffer(UnitControlBlock *u, BufferHeader *b);
// Empties the headers of every buffer of the ring (the next fill reads
// from the file position).
void forget_ring(UnitControlBlock *u);
// The line writers of files and standard streams (shared with the
// carriage-control writers): the buffer's position (modified when not 0);
// the next buffer of the ring taken, written first when modified; an
// unbuffered unit's record written at once; a line end appended; a new
// record at the buffer's position; a continued record's window limited by
// RECL=; the record's length; its end position; a stream buffer written
// and emptied; a new stream record; a stream record ended (with its line
// feed when asked) and written.
void set_position(BufferHeader *b, std::int32_t pos);
bool next_buffer(UnitControlBlock *u);
bool write_now(UnitControlBlock *u);
bool append_line_end(UnitControlBlock *u, bool with_cr);
void start_file_record(UnitControlBlock *u);
void limit_to_recl(UnitControlBlock *u, std::int32_t space);
std::int32_t record_length(const UnitControlBlock *u);
bool end_position(UnitControlBlock *u);
bool write_stream_buffer(UnitControlBlock *u);
void start_stream_record(UnitControlBlock *u);
bool end_stream_record(UnitControlBlock *u, bool line_end);
// A file record kept open by the last statement continued at its column;
// the next piece of a file record longer than the buffer.
bool continue_file_line(UnitControlBlock *u);
bool next_file_piece(UnitControlBlock *u);
// The end of a nonadvancing statement on a file: the record stays open
// at its column, the file moved back over columns written beyond it.
bool end_nonadvancing(UnitControlBlock *u);
// Terminal line of the process is open (terminal_line_open) on a terminal
// unit that is not ACTION=READ.
bool terminal_line_pending(const UnitControlBlock *u);
// Ends the line left open on the terminal (the terminal-line flag of the
// common area, or the unit's keep_line).
bool end_terminal_line(UnitControlBlock *u);
// The value of a unit's environment variable ("fu%.2d" + suffix): its
// length, or -1 when it is not set.
long unit_environment(std::int32_t unit, const char *suffix, char *buffer, std::size_t size);
// Checks a name taken from the unit's environment variable into checked
// (false when it is not a usable file name); frees the raw value.
bool check_environment_name(FileName raw, FileName *checked);

} // namespace rzv

extern "C" {
// The current unit.
extern rzv::UnitControlBlock *rzv_iuia;

// Unit identification (slot unit_lookup): 1 when the current unit is set.
RZV_CDECL std::int32_t rzv_icui(void *control, std::int32_t code);
// Stores a value into the statement's IOSTAT= target.
RZV_CDECL void rzv_iist(void *control, std::int32_t value);
// Completion (slots statement_end and statement_error_end).
RZV_CDECL std::int32_t rzv_iosf();
RZV_CDECL std::int32_t rzv_ioef();

// Operating-system errors and the access check.
RZV_CDECL void rzv_ioec(std::int32_t kind, std::int32_t value);
RZV_CDECL std::int32_t rzv_ifac(std::int32_t mode, std::int32_t how);

// File connection.
RZV_CDECL std::int32_t rzv_ifck(const char *text, std::int32_t length, rzv::FileName *out);
RZV_CDECL std::int32_t rzv_ienv(rzv::FileName *out);
RZV_CDECL void rzv_iftx(rzv::FileName *out);
RZV_CDECL std::int32_t rzv_iefn();
RZV_CDECL std::int32_t rzv_igfn();
RZV_CDECL const rzv::NameInfo *rzv_ifan(const char *text, std::int32_t length);
RZV_CDECL rzv::FileName *rzv_icfn(const char *text, std::int32_t length);
RZV_CDECL std::int32_t rzv_ifnc();
RZV_CDECL void rzv_iflo();
RZV_CDECL std::int32_t rzv_iflc();
RZV_CDECL std::int32_t rzv_ifcr();
RZV_CDECL std::int32_t rzv_ifcf();
RZV_CDECL std::int32_t rzv_ifal();
RZV_CDECL std::int32_t rzv_ifop();
RZV_CDECL std::int32_t rzv_ifcc();
RZV_CDECL std::int32_t rzv_ifcs();
RZV_CDECL std::int32_t rzv_ifcl();
RZV_CDECL std::int32_t rzv_iend_stdfile(rzv::UnitControlBlock *ucb);
RZV_CDECL std::int32_t rzv_ifch();
RZV_CDECL std::int32_t rzv_ifpa();
RZV_CDECL std::int32_t rzv_ipad(std::int32_t a, std::int32_t b);
RZV_CDECL std::int32_t rzv_iedp();
// Examines the standard streams at initialisation.
RZV_CDECL void rzv_ifss();
// The two end steps of the I/O at program end (the argument is not read).
RZV_CDECL std::int32_t rzv_iged(std::int32_t abort);
RZV_CDECL std::int32_t rzv_ieed(std::int32_t abort);

// Buffer ring routines.
RZV_CDECL std::int32_t rzv_igfd();
RZV_CDECL std::int32_t rzv_igsd();
RZV_CDECL std::int32_t rzv_itfd();
RZV_CDECL std::int32_t rzv_itsd();
RZV_CDECL std::int32_t rzv_iifd();
RZV_CDECL std::int32_t rzv_isfd();
RZV_CDECL std::int32_t rzv_issd();
RZV_CDECL std::int32_t rzv_irsd();
RZV_CDECL std::int32_t rzv_irfd();
RZV_CDECL std::int32_t rzv_ibfd();
RZV_CDECL std::int32_t rzv_ibsd();
RZV_CDECL std::int32_t rzv_igrr(std::int32_t unused, rzv::UnitControlBlock *ucb);
RZV_CDECL std::int32_t rzv_iblk();
RZV_CDECL std::int32_t rzv_isss(std::int32_t unused);
RZV_CDECL std::int32_t rzv_ista(const char *name);

// Sequential preparation.
RZV_CDECL std::int32_t rzv_iscf(void *control);
RZV_CDECL void rzv_iser(std::int32_t number, std::int32_t unused);
RZV_CDECL void rzv_isui(rzv::UnitControlBlock *ucb);
RZV_CDECL void rzv_isu1(rzv::UnitControlBlock *output, rzv::UnitControlBlock *error);

// Formatted sequential records.
RZV_CDECL std::int32_t rzv_ifga();
RZV_CDECL std::int32_t rzv_ifgf();
RZV_CDECL std::int32_t rzv_ifgs();
RZV_CDECL std::int32_t rzv_itpt(std::int32_t length, const char *text, std::int32_t newline);
RZV_CDECL std::int32_t rzv_ifpf();
RZV_CDECL std::int32_t rzv_ifps();
RZV_CDECL std::int32_t rzv_itfn();
RZV_CDECL std::int32_t rzv_itsn();
// Records of internal files: a character variable (its records one after
// another) and a character array (one element a record).
RZV_CDECL std::int32_t rzv_iifg();
RZV_CDECL std::int32_t rzv_iifp();
RZV_CDECL std::int32_t rzv_iipg();

// Carriage-control writers (files, standard streams, terminals, and the
// terminal line writer of standard error), unformatted, binary and
// direct-access record routines, and the direct-access statement check.
RZV_CDECL std::int32_t rzv_icpf();
RZV_CDECL std::int32_t rzv_icpt();
RZV_CDECL std::int32_t rzv_icps();
RZV_CDECL std::int32_t rzv_icep();
RZV_CDECL std::int32_t rzv_iugd();
RZV_CDECL std::int32_t rzv_iupd();
RZV_CDECL std::int32_t rzv_ibgd();
RZV_CDECL std::int32_t rzv_ibpd();
RZV_CDECL std::int32_t rzv_idga();
RZV_CDECL std::int32_t rzv_idpa();
RZV_CDECL std::int32_t rzv_idgt();
RZV_CDECL std::int32_t rzv_idpt();
RZV_CDECL std::int32_t rzv_idpb();
RZV_CDECL std::int32_t rzv_idft();
RZV_CDECL std::int32_t rzv_idcf();

// BACKSPACE, ENDFILE and REWIND (0, or 2 for ERR=); FIND (1 done) and
// DEFINE FILE.
RZV_CDECL std::int32_t rzv_ipsf(std::uint8_t *control);
RZV_CDECL std::int32_t rzv_idfd(std::uint8_t *control);
RZV_CDECL void rzv_iddf(std::uint8_t *control);

// Column positioning within the record by a distance (negative to the
// left) before a field of the width given: files, standard streams (with
// the error reporter rzv_ipsd1), direct-access and internal records.
RZV_CDECL std::int32_t rzv_ipfd(std::int32_t distance, std::int32_t width);
RZV_CDECL std::int32_t rzv_ipsd(std::int32_t distance, std::int32_t width);
RZV_CDECL void rzv_ipsd1(std::int32_t number, rzv::UnitControlBlock *ucb);
RZV_CDECL std::int32_t rzv_ipid(std::int32_t distance, std::int32_t width);

// FTELL: the position of a unit, or a negative error number. rzv_stl1
// corrects the count of line feeds before a position in a descriptor
// unit's buffer (each read as two bytes of the file) for a leading line
// feed that the file holds as one byte; -1 after a failure of the system.
RZV_CDECL std::int32_t ftell_(const std::int32_t *unit);
RZV_CDECL std::int32_t rzv_stl1(rzv::UnitControlBlock *u, rzv::BufferHeader *b, std::int32_t *line_feeds);

// Byte-stream services: one character read or written (0 done, -1 at the
// end of the file or after a failed write, else an error number), the
// window moved to the end of the line in the buffer, and the next buffer
// of the ring taken for writing (0 after a failure).
RZV_CDECL std::int32_t rzv_sfgc(const std::int32_t *unit, char *ch);
RZV_CDECL std::int32_t rzv_sfpc(const std::int32_t *unit, const char *ch);
RZV_CDECL void rzv_sgt1(rzv::UnitControlBlock *u, rzv::BufferHeader *b);
RZV_CDECL std::int32_t rzv_spt1(rzv::UnitControlBlock *u, rzv::BufferHeader *b);
}

namespace rzv {
// The file offset of the next byte a read of the unit takes: the current
// buffer's offset and the bytes before the read index (with the record
// window of a byte read or nonadvancing READ); false after a failure.
bool read_position(UnitControlBlock *u, std::int64_t *position);
} // namespace rzv

#endif
