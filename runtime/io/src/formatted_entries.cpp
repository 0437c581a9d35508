// The formatted statement entries rzv_isfm (sequential), rzv_idfm (direct
// access) and rzv_iedf (ENCODE and DECODE), the ADVANCE= check, the FORMAT
// copy and the routine lookup.
#include "rzv/parallel.h"
#include "format_control.h"

#include <cstring>

using namespace rzv;

namespace {

// The FormatDescriptor.
enum : std::uint8_t {
    fd_copy = 0x20,
    fd_keep = 0x40,
};
inline constexpr std::int32_t length_unknown = 2147483647;
inline constexpr std::int32_t format_text_limit = 256;

const char EOR_str[] = "EOR";
const char SIZE_str[] = "SIZE";

// Case-blind match of a word followed only by blanks.
bool is_word(const char *p, std::int32_t n, const char *word)
{
    std::int32_t i = 0;
    while (i < n && p[i] == ' ')
        ++i;
    std::int32_t k = 0;
    for (; word[k]; ++k, ++i) {
        if (i >= n)
            return false;
        char c = p[i];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c != word[k])
            return false;
    }
    for (; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

// The work area at the start of a statement.
void reset_area(UnitControlBlock *u)
{
    FormatWorkArea &a = wa();
    a.radix = 0;
    a.edit_modes = 0;
    a.format_flags = 0;
    a.format_flags2 = 0;
    a.elem_count = 0;
    a.scale_factor = 0;
    a.stmt_failed = 0;
    a.list_done = 0;
    a.tab_pending = 0;
    a.field_width = 0;
    a.rec_pos = a.rec_high = a.rec_start = u->rec_ptr;
    a.tab_limit = u->rec_offset;
    if (u->direction == dir_read) {
        a.edit_routine = rzv_iedi;
        a.rec_end = u->rec_start_ptr + u->piece_length;
    } else {
        a.edit_routine = rzv_iedo;
        a.rec_end = u->rec_start_ptr + u->piece_space;
    }
}

// A failed statement's record: input passes over the rest of it, output
// writes what was reached.
void finish_record()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    u->rec_ptr = a.rec_pos < a.rec_end ? a.rec_pos : a.rec_end;
    u->rec_phase = phase_end;
    if (u->direction == dir_read)
        u->get_record();
    else
        u->put_record();
}

// The end of a formatted statement: the record finished, completion.
std::int32_t end_statement()
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (u->advance_state == advance_no && a.tab_pending) {
        // The move still pending at the end of a nonadvancing statement.
        a.tab_pending = 0;
        u->rec_ptr = a.rec_pos;
        if (u->column_position && !u->column_position(a.tab_target - a.tab_origin, 0)) {
            if (u->error_no != 1 && u->error_no != -1)
                finish_record();
            release_private_format();
            return rzv_lca.statement_error_end();
        }
        if (u->past_record_end && u->direction == dir_read) {
            a.stmt_failed = 1;
            u->error_no = -2;
            u->advance_state = 0;
            if (!u->iostat_target && !u->eor_branch) {
                u->error_no = 0;
                report_unit_error(u, u->pad == pad_no ? 1161 : 132, {});
            }
            finish_record();
            release_private_format();
            return rzv_lca.statement_error_end();
        }
        reload_record();
    }
    if (u->direction != dir_read)
        note_high_water();
    u->rec_ptr = a.rec_pos < a.rec_end ? a.rec_pos : a.rec_end;
    u->rec_phase = phase_end;
    if (u->advance_state == advance_no && u->error_no != 0)
        u->advance_state = 0;
    report_mismatch();
    bool ok = u->direction == dir_read ? u->get_record() != 0 : u->put_record() != 0;
    release_private_format();
    if (!ok || u->error_no != 0)
        return rzv_lca.statement_error_end();
    rzv_lca.statement_end();
    return 0;
}

std::int32_t transfer(std::uint8_t *items)
{
    FormatWorkArea &a = wa();
    UnitControlBlock *u = rzv_iuia;
    if (rzv_ifct(items)) {
        if (a.list_done)
            return end_statement();
        return 0;
    }
    a.stmt_failed = 1;
    // An end of record in a nonadvancing READ passes over the record.
    if (u->error_no != 0 || u->rec_error == 1)
        u->advance_state = 0;
    if (u->error_no != 1 && u->error_no != -1)
        finish_record();
    release_private_format();
    return rzv_lca.statement_error_end();
}

// The items of a first call, or the statement's end.
std::int32_t first_items(std::uint8_t *control)
{
    std::uint8_t flags_a = control[ioctl::at_flags_a];
    bool extended = (control[ioctl::at_flags_b] & ioctl::b_extended) != 0;
    if (!(flags_a & ioctl::a_no_items))
        return transfer(control + (extended ? ioctl::at_items_extended : ioctl::at_items));
    if (flags_a & ioctl::a_ends)
        return end_statement();
    return 0;
}

// Later and end-only calls.
std::int32_t later_call(std::uint8_t *control)
{
    FormatWorkArea &a = wa();
    if (a.stmt_failed)
        return 0;
    if (control[0] & ioctl::a_end_only) {
        rzv_iuia->rec_phase = phase_end;
        return end_statement();
    }
    return transfer(control);
}

// Unit identification of a formatted entry; false after a failure (the
// result in *result).
bool identify(std::uint8_t *control, std::int32_t *result)
{
    FormatWorkArea &a = wa();
    std::int32_t r = rzv_lca.unit_lookup(control, lookup_transfer);
    if (r == 1)
        return true;
    a.stmt_failed = 1;
    rzv_iist(control, r);
    if ((control[ioctl::at_flags_b] & ioctl::b_extended))
        if (auto *third = read_at<std::int32_t *>(control, ioctl::at_unfilled))
            *third = 0;
    *result = read_at<std::int32_t>(control, ioctl::at_err) ? 2 : 0;
    return false;
}

} // namespace

namespace rzv {

void set_statement(UnitControlBlock *u, std::uint8_t *control, bool read, std::uint8_t write_code,
                   std::uint8_t form)
{
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[ioctl::at_flags_a];
    l.io_statement_active = 1;
    if (read) {
        u->cur_stmt = stmt_read;
        u->direction = dir_read;
        l.last_record_length = 0;
    } else {
        u->direction = dir_write;
        u->cur_stmt = write_code;
    }
    u->cur_form = form;
    u->transfer_kind = form == form_formatted ? form_formatted : 0;
    u->iostat_target = read_at<void *>(control, ioctl::at_iostat);
    u->iostat_typed = flags_a & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(control, ioctl::at_err);
}

void clear_result_target(void *target, bool typed)
{
    if (!target)
        return;
    if (!typed) {
        std::memset(target, 0, 4);
        return;
    }
    auto *t = static_cast<std::uint8_t *>(target);
    void *addr = read_at<void *>(t, ioctl::target_address);
    if (addr)
        std::memset(addr, 0, t[ioctl::target_type] == ioctl::target_int4 ? 4 : 8);
}

void release_private_format()
{
    FormatWorkArea &a = wa();
    if (a.format_private) {
        free_storage(const_cast<std::uint8_t *>(a.format_start));
        a.format_private = 0;
        a.format_start = nullptr;
    }
}

bool start_format(std::uint8_t *control)
{
    FormatWorkArea &a = wa();
    std::uint8_t flags_b = control[ioctl::at_flags_b];
    auto *format = read_at<std::uint8_t *>(control, ioctl::at_format);
    if (!(flags_b & ioctl::b_format_kind)) {
        a.format_start = format;
        a.format_routine = rzv_ifmt;
        // A format variable that holds no FORMAT label passes no code.
        if (!format) {
            unit_error(165);
            a.stmt_failed = 1;
            return false;
        }
    } else {
        release_private_format();
        if (format[0] & fd_copy) {
            rzv_isob(format);
        } else if (!(format[0] & fd_keep)) {
            auto *text = read_at<std::uint8_t *>(format, 4);
            std::int32_t length = read_at<std::int32_t>(format, 8);
            a.format_start = text;
            a.format_end = reinterpret_cast<const char *>(text) +
                           (length == length_unknown ? format_text_limit : length);
        }
        a.format_routine = reinterpret_cast<FormatRoutine>(rzv_igad(1));
        if (!a.format_routine) {
            a.stmt_failed = 1;
            return false;
        }
    }
    a.format_first = 1;
    if (!a.format_routine()) {
        a.stmt_failed = 1;
        return false;
    }
    return true;
}

void report_mismatch()
{
    FormatWorkArea &a = wa();
    if (a.format_flags2 & ff2_mismatch) {
        a.format_flags2 &= static_cast<std::uint8_t>(~ff2_mismatch);
        report_unit_error(rzv_iuia, 152, {});
    }
}

} // namespace rzv

extern "C" {

RZV_CDECL void *rzv_igad(std::int32_t n)
{
    switch (n) {
    case 1:
        return reinterpret_cast<void *>(rzv_icft);
    case 2:
        return reinterpret_cast<void *>(rzv_ildi);
    case 3:
        return reinterpret_cast<void *>(rzv_ildo);
    default:
        return nullptr;
    }
}

RZV_CDECL std::int32_t rzv_isob(std::uint8_t *descriptor)
{
    FormatWorkArea &a = wa();
    const char *text = read_at<const char *>(descriptor, 4);
    std::int32_t length = read_at<std::int32_t>(descriptor, 8);
    std::int32_t start = 0, n = length;
    if (length == length_unknown) {
        while (start < format_text_limit && text[start] == ' ')
            ++start;
        if (start >= format_text_limit)
            return 1;
        std::int32_t level = text[start] == '(' ? 0 : 1;
        n = 0;
        while (n < format_text_limit) {
            char c = text[start + n++];
            if (c == '(')
                ++level;
            else if (c == ')' && --level == 0)
                break;
        }
    }
    auto *copy = static_cast<std::uint8_t *>(get_storage(n > 0 ? n : 1));
    if (!copy)
        return 1;
    std::memcpy(copy, text + start, static_cast<std::size_t>(n > 0 ? n : 0));
    a.format_start = copy;
    a.format_end = reinterpret_cast<const char *>(copy) + n;
    a.format_private = 1;
    return 1;
}

RZV_CDECL void rzv_iade(std::int32_t number, const char *name, std::int32_t length)
{
    UnitControlBlock *u = rzv_iuia;
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = number;
        return;
    }
    if (name)
        report_unit_error(u, number, {text_insert(name, length)});
    else
        report_unit_error(u, number, {});
}

RZV_CDECL std::int32_t rzv_iadc(std::uint8_t *control)
{
    UnitControlBlock *u = rzv_iuia;
    auto *advance = read_at<std::uint8_t *>(control, ioctl::at_advance);
    std::int32_t eor = read_at<std::int32_t>(control, ioctl::at_eor);
    const char *text = advance ? read_at<const char *>(advance, ioctl::advance_text) : nullptr;
    void *size = advance ? read_at<void *>(advance, ioctl::advance_size) : nullptr;
    if (text) {
        std::int32_t length = read_at<std::int32_t>(advance, ioctl::advance_length);
        if (is_word(text, length, "NO")) {
            u->advance_state = advance_no;
            u->cur_stmt = u->direction == dir_read ? stmt_nonadv_read : stmt_nonadv_write;
            u->eor_branch = eor;
            u->size_target = size;
            return 1;
        }
        if (!is_word(text, length, "YES")) {
            rzv_iade(1112, nullptr, 0);
            return 0;
        }
    }
    if (eor) {
        rzv_iade(1113, EOR_str, 3);
        return 0;
    }
    if (size) {
        rzv_iade(1113, SIZE_str, 4);
        return 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_isfm(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[0];
    if (!(flags_a & ioctl::a_first_call) || (flags_a & ioctl::a_end_only))
        return later_call(control);
    if (is_keyed_transfer(control))
        return refuse_keyed(control);
    std::int32_t result;
    if (!identify(control, &result))
        return result;
    UnitControlBlock *u = rzv_iuia;
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    if (u->transparent)
        return rzv_idfm(control);
    std::uint8_t flags_b = control[ioctl::at_flags_b];
    std::uint8_t kind = flags_b & ioctl::b_transfer_kind;
    set_statement(u, control, kind == ioctl::kind_read, kind == ioctl::kind_write ? stmt_write : stmt_kind_1_3,
                  form_formatted);
    if (flags_b & ioctl::b_extended) {
        if (!rzv_iadc(control)) {
            a.stmt_failed = 1;
            rzv_iist(control, l.opt_Rq ? 0 : u->error_no);
            auto *advance = read_at<std::uint8_t *>(control, ioctl::at_advance);
            if (advance)
                clear_result_target(read_at<void *>(advance, ioctl::advance_size), flags_a & ioctl::a_typed_targets);
            return !l.opt_Rq && u->err_branch ? 2 : 0;
        }
    }
    u->end_branch = read_at<std::int32_t>(control, ioctl::at_end);
    if (!rzv_iscf(control)) {
        a.stmt_failed = 1;
        return l.statement_error_end();
    }
    // A unit connected by the preparation has its carriage control now.
    u->stmt_flag = u->carriage == carriage_fortran ? 1 : 0;
    reset_area(u);
    if (!start_format(control)) {
        if (!a.format_routine) {
            rzv_iist(control, 0);
            return 0;
        }
        return l.statement_error_end();
    }
    return first_items(control);
}

RZV_CDECL std::int32_t rzv_idfm(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[0];
    if (!(flags_a & ioctl::a_first_call) || (flags_a & ioctl::a_end_only))
        return later_call(control);
    if (is_keyed_transfer(control))
        return refuse_keyed(control);
    std::int32_t result;
    if (rzv_iuia == nullptr || !rzv_iuia->transparent || rzv_iuia->cur_form != form_formatted) {
        if (!identify(control, &result))
            return result;
    }
    UnitControlBlock *u = rzv_iuia;
    bool read = (control[ioctl::at_flags_b] & ioctl::b_transfer_kind) == ioctl::kind_read;
    set_statement(u, control, read, stmt_write, form_formatted);
    u->end_branch = read_at<std::int32_t>(control, ioctl::at_end);
    if (auto *rec = read_at<std::int32_t *>(control, ioctl::at_rec))
        u->rec_no = *rec;
    else
        u->rec_no = u->next_rec;
    if (!rzv_idcf()) {
        a.stmt_failed = 1;
        return l.statement_error_end();
    }
    reset_area(u);
    if (!u->transparent)
        a.rec_high = nullptr;
    if (!start_format(control))
        return l.statement_error_end();
    return first_items(control);
}

// ENCODE and DECODE have one record: a next one is past the count's
// characters (message 131).
RZV_CDECL std::int32_t rzv_iedr()
{
    UnitControlBlock *u = rzv_iuia;
    if (u->rec_phase != phase_next)
        return 1;
    u->error_no = -1;
    report_unit_error(u, 131, {}, false);
    return 0;
}

RZV_CDECL std::int32_t rzv_iedw()
{
    return rzv_iedr();
}

RZV_CDECL std::int32_t rzv_iedf(std::uint8_t *control)
{
    rzv::parallel::StatementLock team_lock(control[0], rzv_lca.io_statement_active);
    ensure_started();
    if (first_statement_call(control) && refuse_recursive_statement(control))
        return 0;
    FormatWorkArea &a = wa();
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t flags_a = control[0];
    auto finish = [&](bool normal) {
        if (l.statement_hook_on && l.statement_hook2)
            l.statement_hook2();
        else if (l.statement_hook1_on && l.statement_hook1)
            l.statement_hook1();
        l.io_statement_active = 0;
        if (normal) {
            l.epb.ep_line = 0;
            l.epb.ep_position = 0;
        }
        release_private_format();
        return 0;
    };
    if (!(flags_a & ioctl::a_first_call) || (flags_a & ioctl::a_end_only)) {
        if (a.stmt_failed)
            return 0;
        if (flags_a & ioctl::a_end_only)
            return finish(true);
        if (!rzv_ifct(control)) {
            a.stmt_failed = 1;
            return finish(false);
        }
        return a.list_done ? finish(true) : 0;
    }
    l.io_statement_active = 1;
    if (!a.private_unit) {
        a.private_unit = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!a.private_unit) {
            a.stmt_failed = 1;
            return finish(false);
        }
        std::memset(a.private_unit, 0, sizeof(UnitControlBlock));
    }
    UnitControlBlock *u = a.private_unit;
    rzv_iuia = u;
    a.unit = u;
    std::memset(&u->iostat_target, 0,
                static_cast<std::size_t>(reinterpret_cast<char *>(&u->stmt_id) + 1 -
                                         reinterpret_cast<char *>(&u->iostat_target)));
    auto *buffer = read_at<std::uint8_t *>(control, ioctl::at_unit);
    // The EncodeBufferDescriptor has the shape of an internal-file block.
    std::int32_t buffer_length = read_at<std::int32_t>(buffer, ioctl::at_ifd_length);
    char *data = read_at<char *>(buffer, ioctl::at_ifd_address);
    std::int32_t record_length = read_at<std::int32_t>(buffer, ioctl::at_ifd_count);
    u->stmt_line = read_at<std::int32_t>(control, ioctl::at_line);
    u->stmt_id = control[ioctl::at_stmt_id];
    u->suppress_newline = 0;
    u->rec_ptr = u->rec_start_ptr = u->rec_base = data;
    u->rec_offset = 0;
    u->record_done = 1;
    u->file_kind = 8;
    u->cur_form = u->transfer_kind = form_formatted;
    u->pad = l.opt_Q ? pad_yes : pad_no;
    u->blank = l.opt_x ? blank_zero : blank_null;
    u->column_position = rzv_ipid;
    bool read = (control[ioctl::at_flags_b] & ioctl::b_transfer_kind) == ioctl::kind_read;
    u->cur_stmt = read ? stmt_read : stmt_write;
    u->direction = read ? dir_read : dir_write;
    // A count below zero or past the buffer's end gives no record inside it.
    if (record_length < 0 || record_length > buffer_length) {
        report_unit_error(u, 131, {}, false);
        a.stmt_failed = 1;
        return finish(false);
    }
    if (read) {
        u->piece_length = record_length;
        u->get_record = rzv_iedr;
    } else {
        u->piece_space = record_length;
        if (buffer_length > 0)
            std::memset(data, ' ', static_cast<std::size_t>(buffer_length));
        u->put_record = rzv_iedw;
    }
    reset_area(u);
    if (!read)
        a.rec_high = data;
    if (!start_format(control))
        return finish(false);
    if (flags_a & ioctl::a_no_items)
        return (flags_a & ioctl::a_ends) ? finish(true) : 0;
    if (!rzv_ifct(control + ioctl::at_items)) {
        a.stmt_failed = 1;
        return finish(false);
    }
    return a.list_done ? finish(true) : 0;
}

} // extern "C"
