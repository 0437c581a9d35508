// Direct and transparent access: the check and first record of every
// direct-access statement, the record routines over the unit's record
// buffer, the unformatted direct READ and WRITE entry, FIND and DEFINE
// FILE. Record n of a direct file holds the bytes (n-1)*RECL to n*RECL-1;
// a transparent file is a sequence of bytes numbered from 1, REC= giving
// the first byte of a transfer.
#include "rzv/parallel.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

// The window of a transparent unit.
constexpr std::int32_t transparent_window = 8192;

bool is_formatted_statement(const UnitControlBlock *u)
{
    return u->cur_form == form_formatted;
}

// Stores the record that follows into the associated variable.
void store_associated(UnitControlBlock *u)
{
    if (!u->assoc_var)
        return;
    if (u->assoc_var_int4) {
        auto v = static_cast<std::int32_t>(u->next_rec);
        std::memcpy(u->assoc_var, &v, 4);
    } else {
        auto v = static_cast<std::int16_t>(u->next_rec);
        std::memcpy(u->assoc_var, &v, 2);
    }
}

// Message 82 for a record number below 1 or above the largest.
bool record_in_range(UnitControlBlock *u, std::int64_t record)
{
    if (record >= 1 && record <= u->max_record)
        return true;
    if (record >= INT32_MIN && record <= INT32_MAX) {
        auto v = static_cast<std::int32_t>(record);
        unit_error(82, {ErrorInsert{&v, insert_int4, 11}});
    } else {
        unit_error(82, {ErrorInsert{&record, insert_int8, 20}});
    }
    return false;
}

// Reads count bytes at a file offset into the buffer; fewer at the end of
// the file.
bool read_at_offset(UnitControlBlock *u, std::int64_t offset, char *data, std::int64_t count)
{
    if (count <= 0)
        return true;
    if (!unit_seek(u, offset, platform::seek_set, nullptr))
        return false;
    while (count > 0) {
        std::int32_t n = 0;
        auto want = static_cast<std::int32_t>(count < 0x40000000 ? count : 0x40000000);
        if (!unit_read(u, data, want, &n))
            return false;
        if (n == 0)
            break;
        data += n;
        count -= n;
    }
    return true;
}

bool write_at_offset(UnitControlBlock *u, std::int64_t offset, const char *data, std::int64_t count)
{
    if (count <= 0)
        return true;
    return unit_seek(u, offset, platform::seek_set, nullptr) && unit_write(u, data, static_cast<std::int32_t>(count));
}

// Direct access: the records the window holds.
bool in_window(const UnitControlBlock *u, std::int64_t record)
{
    return u->buf_first_rec != 0 && record >= u->buf_first_rec && record < u->buf_first_rec + u->bf_value;
}

// Loads the window centred on a record: the file's records in it, zeros
// after them (blanks in the missing part of an incomplete last record for
// a formatted READ).
bool load_window(UnitControlBlock *u, std::int64_t record)
{
    std::int64_t first = record - (u->bf_value - 1) / 2;
    if (first < 1)
        first = 1;
    u->buf_first_rec = first;
    std::memset(u->buf_base, 0, static_cast<std::size_t>(u->buf_size));
    std::int64_t count = u->dir_rec_count;
    if (first > count)
        return true;
    std::int64_t bytes = u->buf_size;
    if (first + u->bf_value - 1 >= count)
        bytes = (count - first) * u->recl + (u->last_rec_len ? u->last_rec_len : u->recl);
    if (!read_at_offset(u, (first - 1) * u->recl, u->buf_base, bytes))
        return false;
    if (u->last_rec_len && first + u->bf_value - 1 >= count && is_formatted_statement(u) &&
        u->direction == dir_read) {
        std::int64_t at = (count - first) * u->recl + u->last_rec_len;
        std::memset(u->buf_base + at, ' ', static_cast<std::size_t>(u->recl - u->last_rec_len));
    }
    return true;
}

// Writes the window back: its records through the file's last one.
bool write_back(UnitControlBlock *u)
{
    u->dirty = 0;
    std::int64_t first = u->buf_first_rec;
    if (first == 0 || first > u->dir_rec_count)
        return true;
    std::int64_t records = u->dir_rec_count - first + 1;
    if (records > u->bf_value)
        records = u->bf_value;
    return write_at_offset(u, (first - 1) * u->recl, u->buf_base, records * u->recl);
}

// The window for a WRITE of a record: loaded when it holds more than one
// record, else only placed.
bool window_for_write(UnitControlBlock *u, std::int64_t record)
{
    if (u->buf_first_rec != 0 && in_window(u, record))
        return true;
    if (u->dirty && !write_back(u))
        return false;
    if (u->bf_value > 1)
        return load_window(u, record);
    u->buf_first_rec = record;
    return true;
}

// Starts writing a record: the file grows to it, and it is cleared.
void start_record(UnitControlBlock *u, std::int64_t record)
{
    if (record >= u->dir_rec_count) {
        u->dir_rec_count = record;
        u->last_rec_len = 0;
    }
    u->rec_ptr = u->rec_start_ptr = u->buf_base + (record - u->buf_first_rec) * u->recl;
    std::memset(u->rec_ptr, is_formatted_statement(u) ? ' ' : 0, static_cast<std::size_t>(u->recl));
    u->dirty = 1;
    u->last_rec_no = record;
}

// Transparent access: the first byte of the window of a position.
std::int64_t window_start(std::int64_t position)
{
    return (position - 1) / transparent_window * transparent_window + 1;
}

bool in_transparent_window(const UnitControlBlock *u, std::int64_t position)
{
    return u->buf_first_rec != 0 && position >= u->buf_first_rec &&
           position < u->buf_first_rec + transparent_window;
}

// Loads the window of a position: the file's bytes in it, zeros after
// the end of the file. The offsets are 64-bit.
bool load_transparent(UnitControlBlock *u, std::int64_t position)
{
    std::int64_t first = window_start(position);
    u->buf_first_rec = first;
    std::memset(u->buf_base, 0, transparent_window);
    std::int64_t bytes = u->dir_rec_count - (first - 1);
    if (bytes > transparent_window)
        bytes = transparent_window;
    return read_at_offset(u, first - 1, u->buf_base, bytes);
}

// Writes the window back up to the end of the file.
bool write_back_transparent(UnitControlBlock *u)
{
    u->dirty = 0;
    std::int64_t first = u->buf_first_rec;
    if (first == 0)
        return true;
    std::int64_t bytes = u->dir_rec_count - (first - 1);
    if (bytes > transparent_window)
        bytes = transparent_window;
    return write_at_offset(u, first - 1, u->buf_base, bytes);
}

// The transparent window at a position.
void transparent_piece(UnitControlBlock *u, std::int64_t position)
{
    std::int64_t at = position - u->buf_first_rec;
    u->rec_ptr = u->rec_start_ptr = u->buf_base + at;
    u->rec_offset = 0;
    u->piece_length = u->piece_space = static_cast<std::int32_t>(transparent_window - at);
}

void raise_size(UnitControlBlock *u, std::int64_t size)
{
    if (size > u->dir_rec_count)
        u->dir_rec_count = size;
}

// The statement's position at its end: after the items of an unformatted
// one, after the last byte reached by a formatted one.
std::int64_t transparent_end(const UnitControlBlock *u)
{
    if (!is_formatted_statement(u))
        return u->rec_no + u->extra_value_1;
    return u->last_rec_no + (u->rec_ptr - u->rec_start_ptr);
}

// The name of a direct-access statement as message inserts give it.
const char *direct_statement_name(const UnitControlBlock *u)
{
    return u->cur_stmt == stmt_find ? "FIND" : u->cur_stmt == stmt_read ? "READ" : "WRITE";
}

// The save area of DEFINE FILE: a unit block as it was before.
UnitControlBlock *define_file_save = nullptr;

// One entry of DEFINE FILE.
void define_file(const std::uint8_t *entry)
{
    LibraryCommonArea &l = rzv_lca;
    if (l.unit_lookup(const_cast<std::uint8_t *>(entry), lookup_inquire) != 1)
        return;
    UnitControlBlock *u = rzv_iuia;
    if (u->std_file) {
        report_unit_error(u, 55, {});
        return;
    }
    std::memcpy(define_file_save, u, sizeof *u);
    auto restore = [&] { std::memcpy(u, define_file_save, sizeof *u); };
    u->cur_stmt = stmt_define_file;
    u->carriage = carriage_list;
    if (u->last_stmt != stmt_none) {
        if (u->last_stmt == stmt_read_eof) {
            report_unit_error(u, 115, {text_insert("DEFINE FILE")});
        } else {
            const char *last = u->last_stmt == stmt_find          ? "FIND"
                               : u->last_stmt == stmt_define_file ? "DEFINE FILE"
                               : u->last_stmt == stmt_open || u->last_stmt == stmt_close || u->last_stmt == stmt_read ||
                                       u->last_stmt == stmt_write || u->last_stmt == stmt_backspace ||
                                       u->last_stmt == stmt_endfile || u->last_stmt == stmt_rewind
                                   ? statement_name(u, u->last_stmt, false)
                                   : "";
            report_unit_error(u, 111, {text_insert("DEFINE FILE"), text_insert(last)});
        }
        restore();
        return;
    }
    u->file_name = nullptr;
    u->file_name_len = 0;
    FileName raw{nullptr, 0};
    if (!rzv_ienv(&raw)) {
        restore();
        return;
    }
    if (u->env_name) {
        FileName checked{nullptr, 0};
        if (!check_environment_name(raw, &checked)) {
            report_unit_error(u, 102, {});
            restore();
            return;
        }
        u->file_name = checked.text;
        u->file_name_len = checked.length;
        u->name_kind = name_given;
    } else if (!l.opt_F) {
        FileName name{nullptr, 0};
        rzv_iftx(&name);
        u->file_name = name.text;
        u->file_name_len = name.text ? name.length : 0;
        u->name_kind = name.text ? name_given : name_none;
    }
    std::uint8_t flags_b = entry[ioctl::at_flags_b];
    std::int32_t length = read_at<std::int32_t>(entry, ioctl::at_define_length);
    std::uint8_t length_unit = flags_b & ioctl::define_length_unit;
    u->access = access_direct;
    u->max_record = read_at<std::int32_t>(entry, ioctl::at_define_count);
    u->recl = length_unit == ioctl::define_words ? length * 4 : length_unit == ioctl::define_halves ? length * 2 : length;
    u->recl_given = 1;
    u->assoc_var = read_at<void *>(entry, ioctl::at_define_variable);
    u->assoc_var_int4 = (flags_b & ioctl::define_int2_variable) ? 0 : 1;
    u->form = form_unformatted;
    u->last_stmt = stmt_define_file;
    u->status = status_unknown;
    u->blank = l.opt_X == 2 ? blank_null : blank_zero;
    u->action = action_readwrite;
    u->delim = delim_none;
    u->pad_char = ' ';
    u->pad = l.opt_Q == 1 ? pad_yes : pad_no;
    if (!rzv_ifcf())
        restore();
}

} // namespace

namespace rzv {

std::int32_t direct_unformatted_entry(std::uint8_t *control, bool identified)
{
    if (std::int32_t r = unformatted_later_call(control); r >= 0)
        return r;
    if (is_keyed_transfer(control))
        return refuse_keyed(control);
    std::int32_t result;
    if (!identified && !identify_unformatted(control, &result))
        return result;
    UnitControlBlock *u = rzv_iuia;
    start_unformatted_statement(u, control, form_unformatted, stmt_write);
    auto *rec = read_at<std::int32_t *>(control, ioctl::at_rec);
    u->rec_no = rec ? *rec : u->next_rec;
    if (!rzv_idcf()) {
        wa().stmt_failed = 1;
        return rzv_lca.statement_error_end();
    }
    return first_unformatted_items(control);
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_idcf()
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (u->transparent && u->end_branch) {
        unit_error(1116, {}, true);
        u->end_branch = 0;
        return 0;
    }
    if (u->last_stmt == stmt_none) {
        unit_error(u->std_file ? 122 : 114, {}, true);
        return 0;
    }
    if (u->last_stmt == stmt_close) {
        unit_error(111, {text_insert(direct_statement_name(u)), text_insert("CLOSE")}, true);
        return 0;
    }
    if (u->access == access_sequential && !u->transparent) {
        unit_error(122, {}, true);
        return 0;
    }
    if (u->cur_stmt == stmt_write && u->action == action_read) {
        unit_error(112, {text_insert("WRITE"), text_insert("READ")});
        return 0;
    }
    if (u->last_stmt == stmt_define_file) {
        u->form = u->cur_form;
    } else if (u->form != u->cur_form && !(u->form == form_binary && u->cur_form == form_unformatted)) {
        if (u->transparent || l.opt_Rq || l.opt_X) {
            u->form = u->cur_form;
        } else {
            const char *connected = u->form == form_formatted ? "FORMATTED"
                                    : u->form == form_binary  ? "BINARY"
                                                              : "UNFORMATTED";
            unit_error(113, {text_insert(is_formatted_statement(u) ? "FORMATTED" : "UNFORMATTED"),
                             text_insert(connected)});
            return 0;
        }
    }
    if ((u->last_stmt == stmt_open || u->last_stmt == stmt_define_file) && u->opened != state_yes && !rzv_ifal())
        return 0;
    // The console build checks the file's permission before a transfer, as
    // for sequential access.
    const bool write = u->cur_stmt == stmt_write;
    if (u->file_name && !is_standard(u) &&
        rzv_ifac(write ? access_check_write : access_check_read, check_known_mode) != 0)
        return 0;
    u->rec_phase = phase_first;
    RecordRoutine first = write ? u->put_record : u->get_record;
    if (!first || !first())
        return 0;
    u->rec_phase = phase_next;
    u->last_stmt = u->cur_stmt;
    return 1;
}

RZV_CDECL std::int32_t rzv_idga()
{
    UnitControlBlock *u = rzv_iuia;
    std::int64_t record;
    switch (u->rec_phase) {
    case phase_first:
        record = u->rec_no;
        break;
    case phase_next:
        record = u->last_rec_no + 1;
        break;
    case phase_end:
        return 1;
    default:
        return 0;
    }
    if (!record_in_range(u, record))
        return 0;
    bool find = u->cur_stmt == stmt_find;
    if (!find && record > u->dir_rec_count) {
        rzv_ioec(call_past_end, static_cast<std::int32_t>(record));
        return 0;
    }
    if (u->rec_phase == phase_first)
        u->record_done = 1;
    u->piece_length = u->recl;
    rzv_lca.last_record_length = u->recl;
    u->rec_offset = 0;
    if (!in_window(u, record)) {
        if (u->dirty && !write_back(u))
            return 0;
        if (!load_window(u, record))
            return 0;
    }
    u->rec_ptr = u->rec_start_ptr = u->buf_base + (record - u->buf_first_rec) * u->recl;
    u->last_rec_no = record;
    u->next_rec = find ? record : record + 1;
    store_associated(u);
    return 1;
}

RZV_CDECL std::int32_t rzv_idpa()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_end:
        u->next_rec = u->last_rec_no + 1;
        store_associated(u);
        return 1;
    case phase_first: {
        std::int64_t record = u->rec_no;
        if (!record_in_range(u, record))
            return 0;
        u->rec_offset = 0;
        u->record_done = 1;
        u->piece_space = u->recl;
        if (!window_for_write(u, record))
            return 0;
        start_record(u, record);
        return 1;
    }
    case phase_next: {
        std::int64_t record = u->last_rec_no + 1;
        u->piece_space = u->recl;
        u->rec_offset = 0;
        if (!window_for_write(u, record))
            return 0;
        u->next_rec = record;
        store_associated(u);
        if (!record_in_range(u, record))
            return 0;
        start_record(u, record);
        return 1;
    }
    default:
        return 0;
    }
}

RZV_CDECL std::int32_t rzv_idpb()
{
    return write_back(rzv_iuia) ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_idgt()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first: {
        std::int64_t p = u->rec_no;
        u->last_rec_no = p;
        if (!record_in_range(u, p))
            return 0;
        if (u->cur_stmt != stmt_find && p > u->dir_rec_count) {
            rzv_ioec(call_past_end, static_cast<std::int32_t>(p));
            return 0;
        }
        u->record_done = 0;
        if (in_transparent_window(u, p)) {
            transparent_piece(u, p);
            return 1;
        }
        break;
    }
    case phase_next:
        u->last_rec_no += u->piece_length;
        break;
    case phase_end: {
        std::int64_t end = transparent_end(u);
        u->next_rec = end;
        store_associated(u);
        u->last_rec_no = end - 1;
        return 1;
    }
    default:
        return 0;
    }
    if (u->dirty && !write_back_transparent(u))
        return 0;
    if (!load_transparent(u, u->last_rec_no))
        return 0;
    transparent_piece(u, u->last_rec_no);
    return 1;
}

RZV_CDECL std::int32_t rzv_idpt()
{
    UnitControlBlock *u = rzv_iuia;
    switch (u->rec_phase) {
    case phase_first: {
        std::int64_t p = u->rec_no;
        if (!record_in_range(u, p))
            return 0;
        u->record_done = 0;
        if (!in_transparent_window(u, p)) {
            if (u->dirty && !write_back_transparent(u))
                return 0;
            if (!load_transparent(u, p))
                return 0;
        }
        transparent_piece(u, p);
        u->dirty = 1;
        u->last_rec_no = p;
        return 1;
    }
    case phase_next: {
        std::int64_t p = is_formatted_statement(u) ? u->last_rec_no + (u->rec_ptr - u->rec_start_ptr)
                                                   : u->last_rec_no + u->piece_length;
        raise_size(u, p - 1);
        if (!in_transparent_window(u, p)) {
            if (!write_back_transparent(u) || !record_in_range(u, p) || !load_transparent(u, p))
                return 0;
        }
        transparent_piece(u, p);
        u->dirty = 1;
        u->last_rec_no = p;
        return 1;
    }
    case phase_end: {
        std::int64_t end = transparent_end(u);
        u->next_rec = end;
        store_associated(u);
        raise_size(u, end - 1);
        u->last_rec_no = end - 1;
        return 1;
    }
    default:
        return 0;
    }
}

RZV_CDECL std::int32_t rzv_idft()
{
    return write_back_transparent(rzv_iuia) ? 1 : 0;
}

RZV_CDECL std::int32_t rzv_iduf(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    return direct_unformatted_entry(control, false);
}

RZV_CDECL std::int32_t rzv_idfd(std::uint8_t *control)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (refuse_recursive_statement(control))
        return 0;
    if (rzv_lca.unit_lookup(control, lookup_find) != 1)
        return 0;
    UnitControlBlock *u = rzv_iuia;
    u->cur_stmt = stmt_find;
    auto *rec = read_at<std::int32_t *>(control, ioctl::at_rec);
    u->rec_no = rec ? *rec : u->next_rec;
    u->cur_form = u->form;
    std::int32_t r = rzv_idcf();
    if (u->transparent)
        u->next_rec = u->rec_no;
    return r;
}

RZV_CDECL void rzv_iddf(std::uint8_t *control)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (refuse_recursive_statement(control))
        return;
    LibraryCommonArea &l = rzv_lca;
    if (!define_file_save) {
        define_file_save = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!define_file_save)
            return;
    }
    l.io_statement_active = 1;
    for (const std::uint8_t *entry = control;; entry += ioctl::define_file_bytes) {
        define_file(entry);
        if (entry[ioctl::at_flags_a] & ioctl::define_last)
            break;
    }
    l.statement_end();
}

} // extern "C"
