// Unit identification, the IOSTAT= store and the two completions.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

extern "C" {
UnitControlBlock *rzv_iuia = nullptr;
}

namespace {

void report_unit_out_of_range(std::int32_t unit, std::int32_t line)
{
    static std::int32_t number;
    number = unit;
    ErrorParameterBlock &b = rzv_lca.epb;
    b.ep_data[0] = &number;
    start_error_report(b, 81);
    b.ep_line = line;
    b.ep_record_info = nullptr;
    b.ep_insert_count = 1;
    b.ep_inserts[0] = ErrorInsert{&number, insert_int4, 0};
    rzv_lca.error_monitor(&b.ep_number);
}

UnitControlBlock *create_unit(std::int32_t number)
{
    UnitControlBlock *ucb;
    if (number >= 0 && number < 100) {
        ucb = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
        if (!ucb)
            return nullptr;
        std::memset(ucb, 0, sizeof *ucb);
        rzv_lca.unit_table[number] = ucb;
    } else {
        auto *node = static_cast<UnitListNode *>(get_storage(sizeof(UnitListNode)));
        if (!node)
            return nullptr;
        std::memset(node, 0, sizeof *node);
        if (rzv_lca.unit_list_tail)
            static_cast<UnitListNode *>(rzv_lca.unit_list_tail)->next = node;
        else
            rzv_lca.unit_list_head = node;
        rzv_lca.unit_list_tail = node;
        ucb = &node->ucb;
    }
    rzv_lca.units_created = 1;
    ucb->unit_no = number;
    ucb->file_kind = 4;
    ucb->handle = platform::no_handle;
    // The console build has no window console: a window program's standard
    // units use the process's standard streams.
    if (number == rzv_lca.input_unit && rzv_lca.std_file_info[0].available)
        ucb->std_file |= std_file_input;
    if (number == rzv_lca.output_unit && rzv_lca.std_file_info[1].available)
        ucb->std_file |= std_file_output;
    if (number == rzv_lca.error_unit && rzv_lca.std_file_info[2].available)
        ucb->std_file |= std_file_error;
    // In window mode the standard units are shown in windows.
    if (window_mode() && (ucb->std_file & std_file_any)) {
        ucb->is_window = 1;
        ucb->focus = 1;
    }
    return ucb;
}

// Stores value into an integer target, typed or a plain INTEGER(4).
void store_integer(void *target, bool typed, std::int32_t value)
{
    if (!target)
        return;
    if (!typed) {
        *static_cast<std::int32_t *>(target) = value;
        return;
    }
    const auto *desc = static_cast<const std::uint8_t *>(target);
    void *address;
    std::memcpy(&address, desc + ioctl::target_address, sizeof address);
    if (!address)
        return;
    auto *words = static_cast<std::int32_t *>(address);
    words[0] = value;
    if (desc[ioctl::target_type] != ioctl::target_int4)
        words[1] = value < 0 ? -1 : 0;
}

// A window program's standard input or output unit gets a console: one
// console for the process (allocon), its input and output handles fetched
// once (std_read, std_write). Only the NT family can do this: 1144, or
// -1 after it was reported; 0 done.
bool allocon, std_read, std_write;

std::int32_t console_for_window_program(UnitControlBlock *u, const IoControlHead *ctl, std::int32_t code)
{
    if (platform::platform_id() != 2) {
        if (code == lookup_transfer && !rzv_lca.opt_Rq && (ctl->iostat || ctl->err_given))
            return 1144;
        u->stmt_line = ctl->line;
        report_unit_error(u, 1144, {});
        return -1;
    }
    if (!allocon) {
        platform::allocate_console();
        allocon = true;
    }
    if ((u->std_file & std_file_input) && !std_read) {
        platform::standard_handle(platform::std_input);
        std_read = true;
    }
    if ((u->std_file & std_file_output) && !std_write) {
        platform::standard_handle(platform::std_output);
        std_write = true;
    }
    return 0;
}

} // namespace

namespace rzv {

UnitControlBlock *find_unit(std::int32_t number)
{
    if (number >= 0 && number < 100)
        return rzv_lca.unit_table[number];
    for (auto *n = static_cast<UnitListNode *>(rzv_lca.unit_list_head); n; n = n->next)
        if (n->ucb.unit_no == number)
            return &n->ucb;
    return nullptr;
}

bool unit_listed(const void *list, std::int32_t unit)
{
    // 100 slots per table, then the link to the table of the next hundred.
    const auto *table = static_cast<const std::int32_t *>(list);
    if (unit < 0)
        return false;
    for (std::int32_t base = 0; table; base += 100) {
        if (unit < base + 100)
            return table[unit - base] != 0;
        const void *next;
        std::memcpy(&next, table + 100, sizeof next);
        table = static_cast<const std::int32_t *>(next);
    }
    return false;
}

ErrorInsert text_insert(const char *text)
{
    return text_insert(text, static_cast<std::int32_t>(std::strlen(text)));
}

char *copy_text(const char *text, std::int32_t length)
{
    char *copy = static_cast<char *>(get_storage(length + 1));
    if (!copy)
        return nullptr;
    if (length > 0)
        std::memcpy(copy, text, static_cast<std::size_t>(length));
    copy[length] = '\0';
    return copy;
}

void report_unit_error(UnitControlBlock *u, std::int32_t number, std::initializer_list<ErrorInsert> inserts,
                       bool unit_last)
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, number);
    b.ep_flags = ep_unit_error;
    if (u && u->cur_stmt == stmt_open)
        b.ep_flags2 = ep_open_failure;
    b.ep_unit_block = u;
    b.ep_line = u ? u->stmt_line : 0;
    b.ep_position = u ? u->stmt_id : 0;
    b.ep_record_info = nullptr;
    std::int32_t n = 0;
    for (const ErrorInsert &i : inserts)
        if (n < 4)
            b.ep_inserts[n++] = i;
    if (u && unit_last)
        b.ep_inserts[n++] = the_unit;
    b.ep_insert_count = n;
    rzv_lca.error_monitor(&b.ep_number);
}

void unit_error(std::int32_t number, std::initializer_list<ErrorInsert> inserts, bool recorded_always)
{
    UnitControlBlock *u = rzv_iuia;
    if (u && has_iostat_or_err(u) && (recorded_always || !rzv_lca.opt_Rq)) {
        u->error_no = number;
        return;
    }
    report_unit_error(u, number, inserts);
}

std::int32_t not_supported()
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 921);
    UnitControlBlock *u = rzv_iuia;
    b.ep_line = u ? u->stmt_line : 0;
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
    if (u && u->error_no == 0)
        u->error_no = 921;
    return 0;
}

bool is_keyed_transfer(const std::uint8_t *control)
{
    std::uint8_t b = control[ioctl::at_flags_b];
    return (b & ioctl::b_keyed) || (b & ioctl::b_transfer_kind) == ioctl::kind_keyed;
}

std::int32_t refuse_keyed(std::uint8_t *control)
{
    const auto *ctl = reinterpret_cast<const IoControlHead *>(control);
    if (ctl->iostat || ctl->err_given) {
        rzv_iist(control, 921);
        return ctl->err_given ? 2 : 0;
    }
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 921);
    b.ep_line = ctl->line;
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
    return 0;
}

bool io_statement_in_progress()
{
    // A user exit of the error monitor may run statements of its own.
    return rzv_lca.io_statement_active && rzv_ifca && !rzv_ifca->stmt_failed && !(rzv_efca.state2 & 1);
}

bool refuse_recursive_statement(const std::uint8_t *control)
{
    if (!io_statement_in_progress())
        return false;
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 902);
    b.ep_line = read_at<std::int32_t>(control, ioctl::at_line);
    b.ep_position = control[ioctl::at_stmt_id];
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
    // The monitor comes back when errors are ignored (option Re): the
    // statement in progress cannot go on either.
    if (!rzv_lca.ending) {
        if (rzv_lca.exit_code < 16)
            rzv_lca.exit_code = 16;
        rzv_lca.end_routine();
    }
    return true;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_icui(void *control, std::int32_t code)
{
    const auto *ctl = static_cast<const IoControlHead *>(control);
    LibraryCommonArea &l = rzv_lca;
    UnitControlBlock *u = nullptr;
    std::int32_t number = 0;
    bool default_unit = (ctl->flags_b & ioctl::b_default_unit) && code != lookup_inquire &&
                        code != lookup_position && code != lookup_open;
    bool saved_copies = !l.opt_F && !l.opt_Lt;
    if (default_unit) {
        bool input = ctl->unit && *ctl->unit == ioctl::default_input;
        number = input ? l.input_unit : l.output_unit;
        if (saved_copies)
            u = input ? l.saved_input_ucb : l.saved_output_ucb;
    } else {
        if (!ctl->unit)
            return 0;
        number = *ctl->unit;
        if (code != 2 && (number < 0 || number > l.max_unit)) {
            bool recordable = code == lookup_position || code == lookup_transfer || code == lookup_open;
            if (!l.opt_Rq && recordable && (ctl->iostat || ctl->err_given))
                return 81;
            report_unit_out_of_range(number, ctl->line);
            return 0;
        }
    }
    if (!u) {
        u = find_unit(number);
        if (!u) {
            u = create_unit(number);
            if (!u)
                return 0;
            if (l.win_program && (u->std_file & (std_file_input | std_file_output))) {
                std::int32_t refused = console_for_window_program(u, ctl, code);
                if (refused)
                    return refused > 0 ? refused : 0;
            }
        }
    }
    // The per-statement words from iostat_target through stmt_id.
    auto *from = reinterpret_cast<char *>(&u->iostat_target);
    auto *to = reinterpret_cast<char *>(&u->stmt_id) + sizeof u->stmt_id;
    std::memset(from, 0, static_cast<std::size_t>(to - from));
    if (u->last_stmt != stmt_async_read && u->last_stmt != stmt_async_write) {
        u->error_no = 0;
        u->extra_value_1 = 0;
        u->extra_value_2 = 0;
        u->rec_error = 0;
        u->advance_state = 0;
        u->eor_branch = 0;
        u->size_target = nullptr;
        u->size_value = 0;
    }
    // The error unit's window is not used for a run-time message.
    u->error_window = code == lookup_message && window_mode() && number == l.error_unit ? 1 : 0;
    u->stmt_flag = 0;
    u->stmt_line = ctl->line;
    u->stmt_id = ctl->stmt_id;
    u->suppress_newline = 0;
    if (saved_copies && code == lookup_open && !default_unit) {
        UnitControlBlock **saved = nullptr;
        if (number == l.input_unit)
            saved = &l.saved_input_ucb;
        else if (number == l.output_unit)
            saved = &l.saved_output_ucb;
        if (saved && !*saved) {
            auto *copy = static_cast<UnitControlBlock *>(get_storage(sizeof(UnitControlBlock)));
            if (!copy)
                return 0;
            std::memcpy(copy, u, sizeof *copy);
            copy->cur_stmt = stmt_open;
            *saved = copy;
        }
    }
    rzv_iuia = u;
    if (rzv_ifca)
        rzv_ifca->unit = u;
    return 1;
}

RZV_CDECL void rzv_iist(void *control, std::int32_t value)
{
    const auto *ctl = static_cast<const IoControlHead *>(control);
    store_integer(ctl->iostat, (ctl->flags_a & ioctl::a_typed_targets) != 0, value);
}

RZV_CDECL std::int32_t rzv_iosf()
{
    UnitControlBlock *u = rzv_iuia;
    if (u) {
        bool typed = u->iostat_typed == 1;
        store_integer(u->iostat_target, typed, u->error_no);
        if (u->extra_target_1 || u->extra_target_2 || u->extra_target_3) {
            store_integer(u->extra_target_1, typed, u->extra_value_1);
            store_integer(u->extra_target_2, false, u->extra_value_2);
            store_integer(u->extra_target_3, false, u->extra_value_3);
        }
        store_integer(u->size_target, typed, u->size_value);
    }
    rzv_lca.epb.ep_line = 0;
    rzv_lca.epb.ep_position = 0;
    if (rzv_lca.statement_hook_on && rzv_lca.statement_hook2)
        rzv_lca.statement_hook2();
    else if (rzv_lca.statement_hook1_on && rzv_lca.statement_hook1)
        rzv_lca.statement_hook1();
    rzv_lca.io_statement_active = 0;
    return 1;
}

RZV_CDECL std::int32_t rzv_ioef()
{
    rzv_iosf();
    UnitControlBlock *u = rzv_iuia;
    if (!u)
        return 0;
    switch (u->error_no) {
    case 0:
        return 0;
    case -2:
        if (u->eor_branch) {
            u->eor_branch = 0;
            return 3;
        }
        return 0;
    case -1:
        u->last_stmt = stmt_read_eof;
        if (u->end_branch) {
            u->end_branch = 0;
            return 1;
        }
        return 0;
    default:
        if (u->err_branch) {
            u->err_branch = 0;
            return 2;
        }
        return 0;
    }
}

} // extern "C"
