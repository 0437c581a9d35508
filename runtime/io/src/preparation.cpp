// Sequential transfer preparation: the connection checks, the preparation
// table over the unit's last statement, the first record, the attributes of
// the standard units, and the reports of this step.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

struct StatementName {
    std::uint8_t code;
    const char *name;
};

constexpr StatementName statement_names[] = {
    {stmt_none, "NONE"},
    {stmt_open, "OPEN"},
    {stmt_close, "CLOSE"},
    {stmt_read, "READ"},
    {stmt_async_read, "ASYNCHRONOUS READ"},
    {stmt_write, "WRITE"},
    {stmt_kind_1_3, "WRITE"},
    {stmt_async_write, "ASYNCHRONOUS WRITE"},
    {stmt_backspace, "BACKSPACE"},
    {stmt_endfile, "ENDFILE"},
    {stmt_rewind, "REWIND"},
    {stmt_read_eof, "READ EOF"},
    {21, "WAIT STATEMENT FOR READ"},
    {22, "WAIT STATEMENT FOR WRITE"},
    {28, "SKIPREC"},
    {29, "BACKFILE"},
    {30, "SKIPFILE"},
    {stmt_nonadv_read, "READ"},
    {stmt_nonadv_write, "WRITE"},
};

// Preparation routine numbers by last statement: {before READ, before
// WRITE}; -1 where the table has no routine.
struct PreparationRow {
    std::int8_t read, write;
};

PreparationRow preparation_row(std::uint8_t last)
{
    switch (last) {
    case stmt_none:
        return {0, 3};
    case stmt_open:
        return {11, 11};
    case stmt_close:
        return {8, 8};
    case stmt_read:
        return {1, 5};
    case stmt_write:
        return {6, 4};
    case stmt_backspace:
        return {1, 4};
    case stmt_endfile:
    case stmt_read_eof:
        return {2, 2};
    case stmt_rewind:
        return {7, 7};
    case stmt_byte_seek:
        return {1, 4};
    case stmt_byte_get:
    case stmt_nonadv_read:
        return {1, 5};
    case stmt_nonadv_write:
    case stmt_byte_put:
        return {6, 4};
    case stmt_kind_1_3:
        // A transfer of control-block kinds 1 and 3 is an output statement.
        return {6, 4};
    default:
        return {-1, -1};
    }
}

void default_specifiers(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    u->status = status_unknown;
    u->access = access_sequential;
    default_blank_and_pad(u);
    u->position = l.default_append ? position_append : position_asis;
    u->action = action_readwrite;
    u->delim = delim_none;
    u->pad_char = ' ';
    u->carriage = l.default_cc_fortran ? carriage_fortran : carriage_list;
}

// The unit is standard output or standard error.
bool output_stream(const UnitControlBlock *u)
{
    return (u->std_file & (std_file_output | std_file_error)) != 0;
}

// IO_PG22857 is exactly "1", read once.
bool pg22857()
{
    static int value = -1;
    if (value < 0) {
        char text[4];
        long n = platform::environment_value("IO_PG22857", text, sizeof text);
        value = n == 1 && text[0] == '1' ? 1 : 0;
    }
    return value == 1;
}

std::int32_t prepare(std::int32_t routine, UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    bool read = u->direction == dir_read;
    switch (routine) {
    case 0:
    case 3:
        if (!is_standard(u))
            default_specifiers(u);
        return rzv_ifal();
    case 1:
        return u->last_stmt == stmt_byte_seek ? rzv_ifch() : 1;
    case 2: {
        bool after_endfile = u->last_stmt == stmt_endfile;
        if (l.opt_F) {
            rzv_iser(after_endfile ? 111 : 115, 0);
            return 0;
        }
        if (read && u->device == device_none) {
            rzv_ioec(call_end_of_file, 0);
            return 0;
        }
        bool allowed = l.opt_Rq || l.opt_X || output_stream(u);
        if (after_endfile) {
            if (read && u->last_dir == dir_write)
                return call_slot(u->switch_to_writing);
            if (is_advancing_write(u->cur_stmt) && !allowed) {
                rzv_iser(111, 0);
                return 0;
            }
            return 1;
        }
        // A refused WRITE leaves the read buffer as it was.
        if (is_advancing_write(u->cur_stmt) && !allowed) {
            rzv_iser(115, 0);
            return 0;
        }
        if (!read && u->last_dir == dir_read && !call_slot(u->switch_to_writing))
            return 0;
        return 1;
    }
    case 4:
        return u->last_stmt == stmt_backspace ? call_slot(u->switch_to_writing) : 1;
    case 5:
        return call_slot(u->switch_to_writing);
    case 6:
        if (u->device == device_terminal)
            return call_slot(u->flush_output);
        rzv_iser(111, 0);
        return 0;
    case 7:
        if (is_write_statement(u->cur_stmt) && !(pg22857() && u->last_dir != dir_read))
            return call_slot(u->switch_to_writing);
        return 1;
    case 8:
        if (l.opt_F) {
            rzv_iser(111, 0);
            return 0;
        }
        default_specifiers(u);
        return rzv_ifal();
    case 9:
        return 1;
    case 10:
        rzv_iser(111, 0);
        return 0;
    case 11:
        return rzv_ifal();
    default:
        rzv_iser(111, 0);
        return 0;
    }
}

const char *form_name(std::uint8_t form)
{
    return form == form_formatted ? "FORMATTED" : (form == form_binary ? "BINARY" : "UNFORMATTED");
}

} // namespace

namespace rzv {

void default_blank_and_pad(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    u->blank = l.default_blank_zero || l.opt_x ? blank_zero : blank_null;
    u->pad = l.opt_Q == 1 ? pad_yes : pad_no;
}

const char *statement_name(const UnitControlBlock *u, std::uint8_t code, bool variants)
{
    if (variants && is_write_statement(code)) {
        bool print = (u->std_file & std_file_output) != 0;
        bool punch = (u->std_file & std_file_punch) != 0;
        if (print && punch)
            return "WRITE/PRINT/PUNCH";
        if (print)
            return "WRITE/PRINT";
        if (punch)
            return "WRITE/PUNCH";
    }
    for (const StatementName &s : statement_names)
        if (s.code == code)
            return s.name;
    return "NONE";
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_iscf(void *)
{
    UnitControlBlock *u = rzv_iuia;
    LibraryCommonArea &l = rzv_lca;
    if (!u)
        return 0;
    if (u->access == access_direct && !(!l.opt_F && u->last_stmt == stmt_close)) {
        rzv_iser(120, 0);
        return 0;
    }
    bool standard = is_standard(u);
    if (u->last_stmt == stmt_open && (l.opt_Rq || l.opt_X))
        u->form = u->cur_form;
    else if (!l.opt_F && u->last_stmt == stmt_close)
        u->form = 0;
    else if (u->last_stmt == stmt_none && !(standard && u->std_attrs_done))
        u->form = 0;
    if (u->form) {
        if (u->form != u->cur_form) {
            rzv_iser(113, 0);
            return 0;
        }
        if (standard && u->form == form_unformatted) {
            rzv_iser(74, 0);
            return 0;
        }
    } else {
        u->form = u->cur_form;
        if (standard && u->form == form_unformatted && u->last_stmt != stmt_close) {
            u->form = 0;
            rzv_iser(74, 0);
            return 0;
        }
    }
    if (standard && u->last_stmt != stmt_close)
        rzv_isui(u);
    bool read = u->direction == dir_read;
    bool check_action = l.opt_F ? u->last_stmt != stmt_close
                                : u->last_stmt != stmt_none && u->last_stmt != stmt_close;
    if (check_action && ((read && u->action == action_write) || (!read && u->action == action_read))) {
        rzv_iser(112, 0);
        return 0;
    }
    // The console build checks the file's permission before a transfer: for
    // a file open already before the buffer turns to writing, so a refused
    // WRITE leaves the read position as it was.
    auto refused = [u, standard, read]() {
        return u->file_name && !standard &&
               rzv_ifac(read ? access_check_read : access_check_write, check_known_mode) != 0;
    };
    const bool open_before = u->opened == state_yes;
    if (open_before && refused())
        return 0;
    PreparationRow row = preparation_row(u->last_stmt);
    if (!prepare(read ? row.read : row.write, u))
        return 0;
    if (!open_before && refused())
        return 0;
    std::uint8_t last = u->last_stmt;
    u->last_stmt = u->cur_stmt;
    if (read && u->cur_form == form_formatted && u->device == device_terminal)
        rzv_iedp();
    u->last_dir = u->direction;
    u->rec_phase = phase_first;
    RecordRoutine first = read ? u->get_record : u->put_record;
    if (!first || !first())
        return 0;
    u->position = read ? position_asis : position_append;
    if (last == stmt_byte_seek) {
        std::int32_t column = u->stream_column;
        u->rec_start_ptr = u->rec_ptr;
        u->rec_offset = column;
        u->record_origin -= column;
        u->rec_base -= column;
    }
    u->rec_phase = phase_next;
    return 1;
}

RZV_CDECL void rzv_iser(std::int32_t number, std::int32_t)
{
    UnitControlBlock *u = rzv_iuia;
    bool always = number == 111 || number == 113 || number == 114 || number == 120;
    if ((always || !rzv_lca.opt_Rq) && has_iostat_or_err(u)) {
        u->error_no = number;
        return;
    }
    switch (number) {
    case 111:
        report_unit_error(u, 111, {text_insert(statement_name(u, u->cur_stmt, true)),
                                   text_insert(statement_name(u, u->last_stmt, true))});
        return;
    case 112:
        report_unit_error(u, 112, {text_insert(statement_name(u, u->cur_stmt, false)),
                                   text_insert(is_write_statement(u->cur_stmt) ? "READ" : "WRITE")});
        return;
    case 113:
        report_unit_error(u, 113, {text_insert(u->cur_form == form_formatted ? "FORMATTED" : "UNFORMATTED"),
                                   text_insert(form_name(u->form))});
        return;
    case 115:
        report_unit_error(u, 115, {text_insert(statement_name(u, u->cur_stmt, true))});
        return;
    default:
        report_unit_error(u, number, {});
        return;
    }
}

RZV_CDECL void rzv_isui(UnitControlBlock *u)
{
    LibraryCommonArea &l = rzv_lca;
    if (u->std_attrs_done == 1)
        return;
    if (!u->is_window) {
        bool terminal = u->device == device_terminal;
        if (!l.default_cc_fortran && !l.std_cc_fortran) {
            u->carriage = carriage_list;
            if (u->formatted_put)
                u->formatted_put = rzv_ifps;
        } else if (!(u->std_file & std_file_error)) {
            u->carriage = carriage_fortran;
            if (u->formatted_put)
                u->formatted_put = terminal ? rzv_icpt : rzv_icps;
        } else {
            u->carriage = carriage_list;
            bool error_terminal = terminal || platform::is_terminal(platform::standard_handle(platform::std_error));
            if (u->formatted_put)
                u->formatted_put = error_terminal ? rzv_icep : rzv_ifps;
        }
    }
    default_blank_and_pad(u);
    u->std_attrs_done = 1;
    u->action = (u->std_file & std_file_input) ? action_read : action_write;
    u->status = status_unknown;
    u->access = access_sequential;
    u->form = form_formatted;
    u->recl = l.opt_X ? 0 : no_recl;
    u->position = position_asis;
    u->delim = delim_none;
    u->pad_char = ' ';
}

RZV_CDECL void rzv_isu1(UnitControlBlock *output, UnitControlBlock *error)
{
    LibraryCommonArea &l = rzv_lca;
    bool fortran = l.default_cc_fortran || l.std_cc_fortran;
    if (output && !output->is_window) {
        output->carriage = fortran ? carriage_fortran : carriage_list;
        output->formatted_put = !fortran ? rzv_ifps : (output->device == device_terminal ? rzv_icpt : rzv_icps);
    }
    if (error && !error->is_window) {
        error->carriage = carriage_list;
        bool terminal =
            error->device == device_terminal || platform::is_terminal(platform::standard_handle(platform::std_error));
        error->formatted_put = fortran && terminal ? rzv_icep : rzv_ifps;
    }
}

} // extern "C"
