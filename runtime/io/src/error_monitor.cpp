// The error monitor: every run-time error of the three libraries arrives
// here through the error_monitor slot. It decides by the error control
// table and the options whether the message prints, counts the error, calls
// the user exit, ends the program or lets it go on, and prints the error
// summary at the end.
#include "rzv/parallel.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

extern "C" {
MonitorCopies rzv_eprm;
ShortageLine rzv_efcs;
}

namespace {

constexpr char text_911[] = "rzv0911i-u ";
constexpr char text_912[] = "rzv0912i-u ";
constexpr char work_area_text[] = "A work area cannot be reserved because of insufficient area. ";
constexpr char dynamic_area_text[] = "The dynamic area cannot be reserved because of insufficient area. ";
constexpr char used_size_text[] = "The used size is ";
constexpr char kb_dot_blank[] = "KB. ";
constexpr char required_size_text[] = "The required size is ";
constexpr char kb_dot[] = "KB.";
constexpr char user_action_text[] = "TAKEN TO (USER) CORRECTIVE ACTION, EXECUTION CONTINUING.";
constexpr char standard_action_text[] = "TAKEN TO (STANDARD) CORRECTIVE ACTION, EXECUTION CONTINUING.";
constexpr char summary_title[] = "ERROR SUMMARY \xff(Fortran)\xff";
constexpr char summary_heading[] = "ERROR NUMBER  ERROR LEVEL  ERROR COUNT";
constexpr char summary_total[] = "TOTAL ERROR COUNT = ";
constexpr char summary_over[] = "511 OR OVER";
constexpr char level_letters[] = "IWESU";

// The error number handed to a user exit.
std::int32_t exit_number;
// Four-digit texts of system-message inserts.
char digits_1[4];
char digits_2[4];

void raise_exit_code(std::int32_t level)
{
    if (level > rzv_lca.exit_code)
        rzv_lca.exit_code = level;
}

void four_digits(char *out, std::int32_t value)
{
    std::uint32_t v = static_cast<std::uint32_t>(value) % 10000;
    for (int i = 3; i >= 0; --i) {
        out[i] = static_cast<char>('0' + v % 10);
        v /= 10;
    }
}

std::int32_t effective_count(const ErrorEntry *e)
{
    return e->count + ((e->flags & entry_count_wrapped) ? 256 : 0);
}

bool passes_print_test(const ErrorEntry *e)
{
    return e->level >= rzv_lca.message_level &&
           ((e->flags & entry_print_always) || (e->print_limit != 0 && e->print_limit > effective_count(e)));
}

void count_occurrence(ErrorEntry *e)
{
    if (e->count < 255)
        ++e->count;
    else if (!(e->flags & entry_count_wrapped)) {
        e->count = 0;
        e->flags |= entry_count_wrapped;
    }
}

// The line under construction, converted, straight to the console.
void console_pending(bool system)
{
    std::int32_t length = 0;
    if (char *line = pending_line(system, &length)) {
        rzv_etpt(length, line);
        (system ? rzv_efca.system_length : rzv_efca.main_length) = 0;
    }
}

// The fixed line of a storage shortage, to the console.
void storage_shortage_line(const ErrorBlock &b)
{
    LibraryCommonArea &l = rzv_lca;
    MessageState &m = rzv_efca;
    if (m.main_length != 0)
        console_pending(false);
    l.summary_routine = nullptr;
    ShortageLine &s = rzv_efcs;
    std::int32_t n = 0;
    auto append = [&](const void *text, std::size_t length) {
        std::size_t room = sizeof s.text - static_cast<std::size_t>(n);
        if (length > room)
            length = room;
        if (length && text)
            std::memcpy(s.text + n, text, length);
        n += static_cast<std::int32_t>(length);
    };
    auto append_number = [&](std::uint32_t v) {
        char d[12];
        int k = 0;
        do {
            d[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v);
        while (k)
            append(&d[--k], 1);
    };
    bool dynamic = b.ep_origin == origin_dynamic_area;
    append(dynamic ? text_912 : text_911, sizeof text_911 - 1);
    if (b.ep_line != 0) {
        append("line ", 5);
        append_number(static_cast<std::uint32_t>(b.ep_line));
        if (b.ep_position != 0) {
            append("-", 1);
            append_number(b.ep_position);
        }
        append(" ", 1);
    }
    if (!dynamic) {
        append(work_area_text, sizeof work_area_text - 1);
    } else {
        append(dynamic_area_text, sizeof dynamic_area_text - 1);
        append(used_size_text, sizeof used_size_text - 1);
        if (b.ep_insert_count >= 1)
            append(b.ep_inserts[0].address, b.ep_inserts[0].length);
        append(kb_dot_blank, sizeof kb_dot_blank - 1);
        append(required_size_text, sizeof required_size_text - 1);
        if (b.ep_insert_count >= 2)
            append(b.ep_inserts[1].address, b.ep_inserts[1].length);
        append(kb_dot, sizeof kb_dot - 1);
    }
    s.length = n;
    rzv_etpt(n, s.text);
}

// Prints the system line built by rzv_esye on the error unit.
// A line that cannot be written goes to the console.
void print_system_line()
{
    std::int32_t length = 0;
    char *line = pending_line(true, &length);
    if (!line)
        return;
    if (!rzv_eprt(length, line, eprt_open | 0x10 | eprt_converted, nullptr, 12))
        rzv_etpt(length, line);
    rzv_efca.system_length = 0;
}

bool ends_program(std::int32_t number)
{
    return number == 902 || number == 916 || number == 917 || number == 921;
}

} // namespace

extern "C" {

RZV_CDECL void rzv_eset()
{
    rzv_efcs.length = 0;
}

RZV_CDECL void rzv_eerm(std::int32_t *block_number)
{
    rzv::parallel::TeamLock team_lock;
    ensure_started();
    LibraryCommonArea &l = rzv_lca;
    auto *block = reinterpret_cast<ErrorBlock *>(block_number);
    ErrorEntry *entry = entry_of(block->ep_number);

    if (l.opt_Re) {
        if (entry && entry->stop_limit == 1)
            l.end_routine();
        return;
    }
    if (entry) {
        if (entry->stop_limit != 0 && entry->count >= entry->stop_limit)
            return;
        if (l.error_limit != 0 && l.error_count >= l.error_limit)
            return;
    }
    UnitControlBlock *saved_unit = rzv_iuia;
    if (l.stop_message_active == 1)
        return;

    rzv_eprm.previous = rzv_eprm.current;
    std::memcpy(&rzv_eprm.current, block, sizeof(ErrorBlock));
    void *exit_args = block->ep_exit_args;
    void *exit_word = exit_args ? *static_cast<void **>(exit_args) : nullptr;
    std::memset(block, 0, offsetof(ErrorBlock, ep_inserts));
    block->ep_exit_args = exit_args;
    if (exit_args)
        *static_cast<void **>(exit_args) = exit_word;
    l.reserved_547 = 0;

    const ErrorBlock &copy = rzv_eprm.current;
    if (copy.ep_origin == origin_dynamic_area || copy.ep_origin == origin_work_area) {
        storage_shortage_line(copy);
        l.exit_code = 16;
        l.program_ended = 1;
        std::memset(&rzv_eprm.current, 0, sizeof(ErrorBlock));
        if (!l.ending) {
            rzv_epmp();
            l.end_routine();
        }
        rzv_iuia = saved_unit;
        return;
    }
    if (!l.monitor_work_area)
        l.monitor_work_area = rzv_icfc();
    if (entry && !l.no_message_id)
        l.summary_routine = rzv_einf;
    rzv_errr();
    rzv_iuia = saved_unit;
    rzv_epmp();
}

RZV_CDECL void rzv_errr()
{
    LibraryCommonArea &l = rzv_lca;
    MessageState &m = rzv_efca;
    const ErrorBlock &cur = rzv_eprm.current;
    const ErrorBlock &prev = rzv_eprm.previous;
    FormatWorkArea *saved_area = rzv_ifca;
    if (l.monitor_work_area)
        rzv_ifca = static_cast<FormatWorkArea *>(l.monitor_work_area);
    l.epb.ep_result = 0;
    if (l.epb.ep_result_cell)
        *l.epb.ep_result_cell = 0;
    ErrorEntry *entry = entry_of(cur.ep_number);
    bool end = false;
    bool printed = false;

    if (((cur.ep_flags & ep_unit_error) && (m.state1 & busy)) || (!(m.state2 & 1) && m.state0 == 255)) {
        // An error while the monitor itself was printing.
        l.summary_routine = nullptr;
        l.exit_code = 16;
        bool same_error = false;
        if (m.state0 == 255) {
            console_pending(true);
        } else if (!(m.state1 & line_printed)) {
            if (!(m.state1 & line_built))
                build_message(prev, print_build);
            console_pending(false);
            same_error = (prev.ep_flags & ep_unit_error) && prev.ep_unit_block == cur.ep_unit_block &&
                         prev.ep_number == cur.ep_number;
        }
        if (!same_error && (!entry || passes_print_test(entry))) {
            m.state1 |= line_printed;
            build_message(cur, print_console);
            m.state1 |= line_built;
        }
        if (!l.count_only)
            rzv_esye(16, 901, 1, &l.error_unit, insert_int4, 2, nullptr, 0, 0);
        end = true;
    } else if (m.state2 & 1) {
        // An error raised by a user exit.
        std::int32_t first = prev.ep_number;
        std::int32_t second = cur.ep_number;
        if (!rzv_esye(16, 900, 2, &first, 0, 0, &second, 0, 0))
            console_pending(true);
        end = true;
    } else {
        if (cur.ep_origin == origin_exception)
            l.exception_active = 1;
        if (!entry) {
            m.state0 = 255;
            if (!build_message(cur, print_error_unit))
                console_pending(true);
            raise_exit_code(message_level_of(cur.ep_number, nullptr));
        } else {
            m.entry = entry;
            m.state1 = busy;
            l.error_continued = entry->flags & entry_continue_record;
            raise_exit_code(entry->level);
            printed = passes_print_test(entry);
            bool print_failed = printed && !build_message(cur, print_error_unit);
            m.state3 = printed ? 0 : 255;
            if (print_failed) {
                // Nothing more is counted; the line goes to the console.
                console_pending(false);
            } else if (l.count_only) {
                ++l.error_count;
                count_occurrence(entry);
            } else {
                if (printed && (entry->flags & entry_traceback) && !l.ending)
                    rzv_etbm();
                ++l.error_count;
                bool was_wrapped = (entry->flags & entry_count_wrapped) != 0;
                count_occurrence(entry);
                if (l.no_message_id) {
                    end = true;
                } else if (!(cur.ep_flags2 & ep_no_limits) && !was_wrapped && entry->stop_limit != 0 &&
                           entry->count >= entry->stop_limit) {
                    std::int32_t number = cur.ep_number;
                    rzv_esye(16, 903, 1, &number, 0, 0, nullptr, 0, 0);
                    print_system_line();
                    end = true;
                } else if (!(cur.ep_flags2 & ep_no_limits) && l.error_limit != 0 &&
                           l.error_count >= l.error_limit) {
                    rzv_esye(16, 904, 1, &l.error_limit, insert_int4, 6, nullptr, 0, 0);
                    print_system_line();
                    end = true;
                } else if (((cur.ep_flags2 & ep_open_failure) && entry->level >= level_e) ||
                           (cur.ep_flags2 & ep_no_recovery)) {
                    end = true;
                } else {
                    l.exception_active = 0;
                    m.state1 &= static_cast<std::uint8_t>(~busy);
                    if (!l.ending) {
                        const char *action = standard_action_text;
                        std::size_t action_length = sizeof standard_action_text - 1;
                        if (entry->user_exit != no_user_exit && entry->user_exit != 0) {
                            auto user_exit = reinterpret_cast<UserExit>(static_cast<std::uintptr_t>(entry->user_exit));
                            if (!l.epb.ep_result_cell)
                                l.epb.ep_result_cell = &l.epb.ep_result;
                            *l.epb.ep_result_cell = 1;
                            exit_number = cur.ep_number;
                            l.epb.ep_number_ref = &exit_number;
                            std::uint8_t io_active = l.io_statement_active;
                            std::uint8_t hook1 = l.statement_hook1_on;
                            std::uint8_t flag_1793 = l.io_flag_1793;
                            std::uint8_t continued = l.error_continued;
                            m.state2 |= 1;
                            user_exit(l.epb.ep_result_cell, l.epb.ep_number_ref, l.epb.ep_data[0], l.epb.ep_data[1],
                                 l.epb.ep_data[2], l.epb.ep_data[3], l.epb.ep_data[4]);
                            m.state2 &= static_cast<std::uint8_t>(~1);
                            l.io_statement_active = io_active;
                            l.statement_hook1_on = hook1;
                            l.io_flag_1793 = flag_1793;
                            l.error_continued = continued;
                            action = user_action_text;
                            action_length = sizeof user_action_text - 1;
                        }
                        if (printed) {
                            char line[sizeof standard_action_text];
                            std::memcpy(line, action, action_length);
                            rzv_eprt(static_cast<std::int32_t>(action_length), line, 0, nullptr, 12);
                        }
                    }
                }
            }
        }
    }

    m.state0 = 0;
    m.state1 = 0;
    m.state2 = 0;
    m.state3 = 0;
    rzv_ifca = saved_area;
    if (!l.ending && (end || ends_program(cur.ep_number))) {
        rzv_epmp();
        l.end_routine();
    }
}

RZV_CDECL std::int32_t rzv_esye(std::int32_t level, std::int32_t number, std::int32_t count, const void *a1,
                                std::int32_t t1, std::int32_t l1, const void *a2, std::int32_t t2,
                                std::int32_t l2)
{
    if (level != -1)
        raise_exit_code(level);
    ErrorBlock saved = rzv_eprm.current;
    ErrorBlock &b = rzv_eprm.current;
    b = ErrorBlock{};
    b.ep_number = number;
    b.ep_insert_count = count;
    switch (number) {
    case 900:
    case 914:
        if (a2) {
            four_digits(digits_2, *static_cast<const std::int32_t *>(a2));
            b.ep_inserts[1] = ErrorInsert{digits_2, insert_text, 4};
        }
        [[fallthrough]];
    case 903:
    case 905:
    case 906:
    case 907:
        if (a1) {
            four_digits(digits_1, *static_cast<const std::int32_t *>(a1));
            b.ep_inserts[0] = ErrorInsert{digits_1, insert_text, 4};
        }
        break;
    default:
        b.ep_inserts[0] = ErrorInsert{a1, static_cast<std::uint16_t>(t1), static_cast<std::uint16_t>(l1)};
        b.ep_inserts[1] = ErrorInsert{a2, static_cast<std::uint16_t>(t2), static_cast<std::uint16_t>(l2)};
        break;
    }
    rzv_efca.state0 = 255;
    std::uint8_t mode = number == 903 || number == 904 ? print_build
                        : number == 901                ? print_console
                                                       : print_error_unit;
    std::int32_t result = build_message(b, mode);
    rzv_eprm.current = saved;
    return result;
}

RZV_CDECL std::int32_t rzv_einf()
{
    LibraryCommonArea &l = rzv_lca;
    FormatWorkArea *saved_area = rzv_ifca;
    if (l.monitor_work_area)
        rzv_ifca = static_cast<FormatWorkArea *>(l.monitor_work_area);
    std::int32_t result = 1;
    char line[64];
    auto put = [&](const char *text, std::size_t length, std::int32_t flags, std::int32_t end) {
        std::memcpy(line, text, length);
        return rzv_eprt(static_cast<std::int32_t>(length), line, flags, nullptr, end) != nullptr;
    };
    if (!put(summary_title, sizeof summary_title - 1, eprt_open, 8) ||
        !put(summary_heading, sizeof summary_heading - 1, 0, 8)) {
        result = 0;
    } else {
        for (ErrorRange *const *r = rzv_egtb(); *r && result; ++r) {
            for (std::int32_t n = (*r)->first; n <= (*r)->last; ++n) {
                const ErrorEntry *e = rzv_eitm(n);
                if (e->count == 0 && !(e->flags & entry_count_wrapped))
                    continue;
                char row[38];
                std::memset(row, ' ', sizeof row);
                std::memcpy(row + 2, "RZV", 3);
                four_digits(row + 5, n);
                row[9] = 'I';
                std::int32_t index = e->level / 4;
                row[19] = level_letters[index < 0 ? 0 : (index > 4 ? 4 : index)];
                if (e->count == 255 && (e->flags & entry_count_wrapped)) {
                    std::memcpy(row + 27, summary_over, sizeof summary_over - 1);
                } else {
                    std::int32_t c = effective_count(e);
                    row[29] = static_cast<char>('0' + c / 100 % 10);
                    row[30] = static_cast<char>('0' + c / 10 % 10);
                    row[31] = static_cast<char>('0' + c % 10);
                    if (row[29] == '0') {
                        row[29] = ' ';
                        if (row[30] == '0')
                            row[30] = ' ';
                    }
                }
                if (!put(row, sizeof row, 0, 8)) {
                    result = 0;
                    break;
                }
            }
        }
        if (result) {
            char total[40];
            std::size_t n = sizeof summary_total - 1;
            std::memcpy(total, summary_total, n);
            char d[12];
            int k = 0;
            std::uint32_t v = static_cast<std::uint32_t>(l.error_count);
            do {
                d[k++] = static_cast<char>('0' + v % 10);
                v /= 10;
            } while (v);
            while (k)
                total[n++] = d[--k];
            if (!put(total, n, 0, 12))
                result = 0;
        }
    }
    rzv_ifca = saved_area;
    rzv_epmp();
    return result;
}

RZV_CDECL void rzv_xesm()
{
    if (ErrorEntry *e = entry_of(19)) {
        ++rzv_lca.error_count;
        count_occurrence(e);
    }
    rzv_einf();
}

} // extern "C"
