// BACKSPACE, ENDFILE and REWIND: the entry rzv_ipsf, the three statement
// routines with their preparation by the unit's last statement, the
// backward scan of BACKSPACE over formatted and unformatted records, and
// the rewind routine of disk files.
#include "rzv/parallel.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

// The file offset of the unit's current position.
std::int64_t logical_position(const UnitControlBlock *u)
{
    const BufferHeader *b = u->cur_buf;
    return b && b->byte_count > 0 ? b->file_offset + b->byte_pos : u->file_pos;
}

// Places the unit at a file offset with an empty ring.
bool move_to(UnitControlBlock *u, std::int64_t offset)
{
    forget_ring(u);
    if (!unit_seek(u, offset, platform::seek_set, nullptr))
        return false;
    u->file_pos = offset;
    return true;
}

// Formatted BACKSPACE: to the start of the record before the position,
// the character after the line feed that precedes the last record's line
// end. The current buffer is scanned first, then the blocks before it as
// the backspace_record slot loads them.
bool formatted_backspace(UnitControlBlock *u)
{
    BufferHeader *cur = u->cur_buf;
    for (BufferHeader *b = cur->prev; b != cur; b = b->prev) {
        b->byte_count = b->byte_pos = 0;
        b->at_end = 0;
    }
    std::int64_t position = logical_position(u);
    if (position == 0)
        return true;
    bool first = true, last_end_passed = false;
    std::int32_t i = cur->byte_count > 0 ? cur->byte_pos : 0;
    for (;;) {
        if (i == 0) {
            std::int64_t block_start = cur->byte_count > 0 ? cur->file_offset : position;
            if (block_start == 0)
                return move_to(u, 0);
            forget_ring(u);
            if (!unit_seek(u, block_start, platform::seek_set, nullptr))
                return false;
            u->file_pos = block_start;
            if (!call_slot(u->backspace_record))
                return false;
            i = cur->byte_pos;
            if (i == 0)
                return move_to(u, 0);
        }
        char c = cur->data_ptr[i - 1];
        if (first && c != '\n')
            last_end_passed = true; // the last record has no line end
        first = false;
        if (c == '\n') {
            if (last_end_passed) {
                cur->byte_pos = i;
                return true;
            }
            last_end_passed = true;
        }
        --i;
    }
}

// The length word at a file offset: from the current buffer when it holds
// it, else read from the file.
bool length_word_at(UnitControlBlock *u, std::int64_t offset, std::uint32_t *length)
{
    const BufferHeader *cur = u->cur_buf;
    unsigned char word[4];
    if (cur->byte_count > 0 && offset >= cur->file_offset && offset + 4 <= cur->file_offset + cur->byte_count) {
        std::memcpy(word, cur->data_ptr + (offset - cur->file_offset), 4);
    } else {
        std::int32_t n = 0;
        if (!unit_seek(u, offset, platform::seek_set, nullptr) || !unit_read(u, word, 4, &n) ||
            !unit_seek(u, u->file_pos, platform::seek_set, nullptr))
            return false;
        if (n != 4)
            return bad_record();
    }
    *length = u->big_endian ? (std::uint32_t{word[0]} << 24 | std::uint32_t{word[1]} << 16 |
                               std::uint32_t{word[2]} << 8 | word[3])
                            : (std::uint32_t{word[3]} << 24 | std::uint32_t{word[2]} << 16 |
                               std::uint32_t{word[1]} << 8 | word[0]);
    return true;
}

// Unformatted BACKSPACE: the trailing length word before the position
// gives the record's start, L + 8 bytes back, where the leading word must
// repeat it.
bool unformatted_backspace(UnitControlBlock *u)
{
    BufferHeader *cur = u->cur_buf;
    std::int64_t position = logical_position(u);
    if (position == 0)
        return true;
    std::uint32_t length = 0, leading = 0;
    if (position < 8)
        return bad_record();
    if (!length_word_at(u, position - 4, &length))
        return false;
    std::int64_t start = position - 8 - static_cast<std::int64_t>(length);
    if (length > static_cast<std::uint32_t>(no_recl) || start < 0)
        return bad_record();
    bool in_buffer = cur->byte_count > 0 && start >= cur->file_offset && position <= cur->file_offset + cur->byte_count;
    if (!length_word_at(u, start, &leading))
        return false;
    if (leading != length)
        return bad_record();
    if (in_buffer) {
        cur->byte_pos = static_cast<std::int32_t>(start - cur->file_offset);
        return true;
    }
    return move_to(u, start);
}

// The backward move of BACKSPACE by the unit's form: standard streams and
// units without a file through their slot, a binary file not at all.
bool backspace_record(UnitControlBlock *u)
{
    if (is_standard(u) || u->device == device_none || !u->cur_buf)
        return call_slot(u->backspace_record) != 0;
    if (u->form == form_binary)
        return true;
    if (u->form == form_unformatted)
        return unformatted_backspace(u);
    return formatted_backspace(u);
}

bool sequential_check(UnitControlBlock *u)
{
    if (u->access == access_sequential)
        return true;
    unit_error(65, {}, true);
    return false;
}

bool special_file_check(UnitControlBlock *u)
{
    if (u->device == device_none || u->is_regular)
        return true;
    unit_error(71);
    return false;
}

// The statement cannot run on a unit whose ACTION= is the one given.
bool action_check(UnitControlBlock *u, std::uint8_t refused)
{
    if (u->action != refused)
        return true;
    unit_error(112, {text_insert(statement_name(u, u->cur_stmt, false)),
                     text_insert(refused == action_read ? "READ" : "WRITE")});
    return false;
}

void mark_written_end(UnitControlBlock *u)
{
    u->saved_end_pos = u->end_pos;
    u->end_saved = 1;
}

bool open_physically(UnitControlBlock *u)
{
    return u->opened == state_yes || rzv_ifop() != 0;
}

// The default specifiers of a unit that a positioning statement connects.
void default_connection_specifiers(UnitControlBlock *u)
{
    u->status = status_unknown;
    u->access = access_sequential;
    default_blank_and_pad(u);
    u->pad_char = ' ';
    u->position = position_asis;
    u->action = action_readwrite;
    u->delim = delim_none;
}

// Closes the file of a unit connected by default at once, keeping the
// file and the unit's registration with it.
bool close_keeping_entry(UnitControlBlock *u)
{
    FileListEntry *entry = u->file_entry;
    std::uint8_t state = entry ? entry->entry_state : 0;
    u->close_disp = disp_keep;
    bool ok = rzv_ifcl() != 0;
    u->file_entry = entry;
    if (entry)
        entry->entry_state = state;
    return ok;
}

// Default connection and immediate close: the file is created when it
// does not exist.
bool connect_and_close(UnitControlBlock *u)
{
    default_connection_specifiers(u);
    if (!rzv_ifal())
        return false;
    return is_standard(u) || close_keeping_entry(u);
}

// Opens a file of the unit and moves it, leaving an empty file alone.
bool open_and_apply(UnitControlBlock *u, bool (*move)(UnitControlBlock *))
{
    if (!open_physically(u))
        return false;
    if (u->device == device_none)
        return move(u);
    if (!special_file_check(u))
        return false;
    return u->file_size == 0 || move(u);
}

bool rewind_slot(UnitControlBlock *u)
{
    return call_slot(u->rewind_file) != 0;
}

// The output of a byte-stream put ends before a move unless the written
// end lies beyond the position.
bool end_byte_put(UnitControlBlock *u)
{
    bool before_end = u->end_known ? u->end_pos > u->file_pos : u->file_size > u->file_pos;
    if (before_end)
        return true;
    if (!call_slot(u->end_record) || !call_slot(u->flush_output))
        return false;
    mark_written_end(u);
    return true;
}

// Ends the output of the last WRITE: its open line, the buffers, the
// written end.
bool end_output(UnitControlBlock *u, bool end_line)
{
    if (end_line && !call_slot(u->end_record))
        return false;
    if (!call_slot(u->flush_output))
        return false;
    mark_written_end(u);
    return true;
}

bool is_input_code(std::uint8_t code)
{
    return code == stmt_read || code == stmt_nonadv_read || code == stmt_byte_seek || code == stmt_byte_get;
}

// The last statement has no routine in the statement's table.
bool no_routine()
{
    return not_supported() != 0;
}

// BACKSPACE preparation by the last statement.
bool backspace_by_last(UnitControlBlock *u, std::uint8_t last)
{
    LibraryCommonArea &l = rzv_lca;
    switch (last) {
    case stmt_none:
        if (u->std_file & std_file_input) {
            rzv_isui(u);
            if (!open_physically(u) || !open_and_apply(u, backspace_record))
                return false;
            u->last_stmt = u->cur_stmt;
            return true;
        }
        return l.opt_F || u->std_file != 0 || connect_and_close(u);
    case stmt_close:
        u->std_file = 0;
        u->form = 0;
        return connect_and_close(u);
    case stmt_backspace:
        return backspace_record(u);
    case stmt_open:
    case stmt_read:
    case stmt_kind_1_3:
    case 21:
    case stmt_byte_seek:
    case stmt_byte_get:
    case stmt_nonadv_read:
        if (!sequential_check(u))
            return false;
        if (last == stmt_byte_seek && !rzv_ifch())
            return false;
        if (is_input_code(last))
            return special_file_check(u) && backspace_record(u);
        return open_and_apply(u, backspace_record);
    case stmt_write:
    case 22:
    case stmt_nonadv_write:
    case stmt_byte_put:
        if (!sequential_check(u) || !special_file_check(u))
            return false;
        if (last == stmt_byte_put)
            return end_byte_put(u) && backspace_record(u);
        return end_output(u, last == stmt_nonadv_write || u->keep_line == 1) && backspace_record(u);
    case stmt_rewind:
        return true;
    case stmt_endfile:
    case stmt_read_eof:
        // The unit stays at the end of the file.
        return (last == stmt_endfile && u->last_dir == dir_read) || special_file_check(u);
    default:
        return no_routine();
    }
}

bool backspace(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t last = u->last_stmt;
    if ((l.opt_F || last != stmt_close) && !action_check(u, action_write))
        return false;
    if (is_standard(u) && last != stmt_none && last != stmt_close && last != stmt_rewind) {
        unit_error(42);
        return false;
    }
    if (!backspace_by_last(u, last))
        return false;
    if (last == stmt_none || last == stmt_close || last == stmt_rewind)
        return true;
    u->record_pending = 0;
    if (last != stmt_endfile)
        u->position = position_asis;
    u->last_stmt = stmt_backspace;
    return true;
}

// ENDFILE of a never-used or closed unit.
bool endfile_unused(UnitControlBlock *u, std::uint8_t last)
{
    LibraryCommonArea &l = rzv_lca;
    bool standard = is_standard(u);
    if (!l.opt_F) {
        if (last == stmt_none && (u->std_file & std_file_input)) {
            u->action = action_read;
            return action_check(u, action_read);
        }
        if (last == stmt_close) {
            u->std_file = 0;
            u->form = 0;
            standard = false;
            default_connection_specifiers(u);
        } else if (standard) {
            rzv_isui(u);
        } else {
            default_connection_specifiers(u);
        }
    } else if (standard) {
        rzv_isui(u);
    } else {
        default_connection_specifiers(u);
    }
    if (!rzv_ifal())
        return false;
    u->last_dir = dir_write;
    if (!call_slot(u->flush_output))
        return false;
    if (l.opt_F)
        return true;
    if (!standard)
        return close_keeping_entry(u);
    u->position = position_append;
    u->last_stmt = stmt_endfile;
    return true;
}

// The console build's check that a named file may be written, before an
// ENDFILE writes its end.
bool write_permitted(UnitControlBlock *u)
{
    return !u->file_name || is_standard(u) || rzv_ifac(access_check_write, check_known_mode) == 0;
}

// ENDFILE after input: the file ends at the position (option F clear), or
// the unit is placed at the end of the file (option F set). A refused one
// leaves the read buffer as it was.
bool endfile_after_input(UnitControlBlock *u)
{
    if (rzv_lca.opt_F)
        return sequential_check(u) && special_file_check(u) && call_slot(u->seek_end);
    if (!action_check(u, action_read) || !write_permitted(u))
        return false;
    if (u->last_dir == dir_read && !call_slot(u->switch_to_writing))
        return false;
    return end_output(u, false);
}

bool endfile_by_last(UnitControlBlock *u, std::uint8_t last)
{
    LibraryCommonArea &l = rzv_lca;
    switch (last) {
    case stmt_none:
    case stmt_close:
        return endfile_unused(u, last);
    case stmt_open:
        if (!sequential_check(u) || !action_check(u, action_read) || !write_permitted(u))
            return false;
        u->last_dir = dir_write;
        return open_physically(u) && call_slot(u->flush_output);
    case stmt_read:
    case stmt_nonadv_read:
    case stmt_byte_seek:
    case stmt_byte_get:
        return endfile_after_input(u);
    case stmt_write:
    case stmt_nonadv_write:
        return sequential_check(u) && end_output(u, last == stmt_nonadv_write || u->keep_line == 1);
    case stmt_byte_put:
        return sequential_check(u) && end_output(u, true);
    case stmt_backspace:
        if (!l.opt_F)
            return endfile_after_input(u);
        if (u->last_dir == dir_read)
            return call_slot(u->seek_end) != 0;
        return end_output(u, false);
    case 21:
    case 22:
        return true;
    case stmt_rewind:
        return action_check(u, action_read) && write_permitted(u) && call_slot(u->flush_output);
    case stmt_endfile:
    case stmt_read_eof:
        if (!l.opt_F)
            return true;
        rzv_iser(last == stmt_endfile ? 111 : 115, 0);
        return false;
    default:
        return no_routine();
    }
}

bool endfile(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    std::uint8_t last = u->last_stmt;
    if (!endfile_by_last(u, last))
        return false;
    // Nothing after the end is read from the current buffer.
    if (BufferHeader *b = u->cur_buf; b && b->byte_count > b->byte_pos && u->end_known &&
                                      b->file_offset + b->byte_pos >= u->end_pos)
        b->byte_count = b->byte_pos;
    bool unused = last == stmt_none || last == stmt_close;
    if (l.opt_F || (!unused && last != stmt_endfile && last != stmt_read_eof)) {
        u->record_pending = 0;
        u->last_stmt = stmt_endfile;
        u->position = position_append;
    } else if (unused) {
        u->position = position_append;
    }
    return true;
}

bool rewind_by_last(UnitControlBlock *u, std::uint8_t last)
{
    bool standard = is_standard(u);
    switch (last) {
    case stmt_none:
        if (!(u->std_file & std_file_input))
            return true;
        rzv_isui(u);
        if (!open_and_apply(u, rewind_slot))
            return false;
        u->last_stmt = u->cur_stmt;
        return true;
    case stmt_open:
        if (!sequential_check(u) || !action_check(u, action_write))
            return false;
        return open_and_apply(u, rewind_slot);
    case stmt_close:
    case stmt_async_read:
    case stmt_async_write:
    case stmt_kind_1_3:
    case 21:
    case 22:
        return true;
    case stmt_backspace:
        return rewind_slot(u);
    case stmt_endfile:
        if (u->last_dir == dir_read)
            return rewind_slot(u);
        if (u->last_dir != dir_write)
            return true;
        return special_file_check(u) && (!standard || action_check(u, action_write)) && rewind_slot(u);
    case stmt_read:
    case stmt_write:
    case stmt_nonadv_read:
    case stmt_nonadv_write:
        if (!sequential_check(u) || !special_file_check(u) || (standard && !action_check(u, action_write)))
            return false;
        if ((last == stmt_write || last == stmt_nonadv_write) &&
            !end_output(u, last == stmt_nonadv_write || u->keep_line == 1))
            return false;
        return rewind_slot(u);
    case stmt_byte_seek:
    case stmt_byte_get:
        return sequential_check(u) && action_check(u, action_write) && special_file_check(u) && rewind_slot(u);
    case stmt_read_eof:
        return special_file_check(u) && rewind_slot(u);
    case stmt_byte_put:
        return sequential_check(u) && special_file_check(u) && end_byte_put(u) && rewind_slot(u);
    case stmt_rewind:
        return u->device != device_none || rewind_slot(u);
    default:
        return no_routine();
    }
}

bool rewind(UnitControlBlock *u)
{
    std::uint8_t last = u->last_stmt;
    if (!rewind_by_last(u, last))
        return false;
    if (last == stmt_none || last == stmt_rewind || (!rzv_lca.opt_F && last == stmt_close))
        return true;
    u->record_pending = 0;
    u->position = position_rewind;
    u->last_stmt = stmt_rewind;
    return true;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t rzv_ipsf(std::uint8_t *control)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    if (refuse_recursive_statement(control))
        return 0;
    LibraryCommonArea &l = rzv_lca;
    std::int32_t found = l.unit_lookup(control, lookup_position);
    if (found != 1) {
        rzv_iist(control, found);
        return read_at<std::int32_t>(control, ioctl::at_err) ? 2 : 0;
    }
    UnitControlBlock *u = rzv_iuia;
    l.io_statement_active = 1;
    u->iostat_target = read_at<void *>(control, ioctl::at_iostat);
    u->iostat_typed = control[ioctl::at_flags_a] & ioctl::a_typed_targets;
    u->err_branch = read_at<std::int32_t>(control, ioctl::at_err);
    u->direction = 0;
    std::uint8_t statement = control[ioctl::at_flags_b];
    u->cur_stmt = statement == ioctl::form_endfile  ? stmt_endfile
                  : statement == ioctl::form_rewind ? stmt_rewind
                                                    : stmt_backspace;
    bool ok;
    if (u->last_stmt != stmt_close && u->access == access_direct && !u->transparent) {
        unit_error(65, {}, true);
        ok = false;
    } else if (u->device == device_terminal && (l.opt_F || u->last_stmt != stmt_close)) {
        unit_error(42);
        ok = false;
    } else if (l.opt_F && u->last_stmt == stmt_close) {
        rzv_iser(111, 0);
        ok = false;
    } else if (u->transparent && u->cur_stmt != stmt_backspace) {
        // A transparent unit has no records to end; REWIND starts the next
        // transfer without REC= at byte 1.
        if (u->cur_stmt == stmt_rewind)
            u->next_rec = 1;
        ok = true;
    } else {
        ok = u->cur_stmt == stmt_backspace ? backspace(u) : u->cur_stmt == stmt_endfile ? endfile(u) : rewind(u);
    }
    if (!ok || u->error_no != 0)
        return l.statement_error_end();
    l.statement_end();
    return 0;
}

RZV_CDECL std::int32_t rzv_irfd()
{
    UnitControlBlock *u = rzv_iuia;
    BufferHeader *b = u->cur_buf;
    if (u->file_pos == 0)
        return 1;
    if (b && b->byte_count != 0 && b->file_offset == 0) {
        // The start of the file is still in the buffer.
        b->byte_pos = 0;
        return 1;
    }
    return move_to(u, 0) ? 1 : 0;
}

} // extern "C"
