// Start of the run time, the compile options, the argument vector, STOP,
// PAUSE and the end sequence.
#include "checks.h"
#include "platform/rt_platform.h"
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

std::int32_t Run_Xinit;
std::int32_t call_flag;
std::int32_t copt_data;
std::int32_t ary = 1;
std::int32_t dcode;
char *rzv_xsfc;

constexpr std::int32_t line_buffer_size = 300;
constexpr char stop_prefix[] = "rzv0002i stop ";
constexpr char pause_prefix[] = "rzv0001a pause ";
constexpr char enter_suffix[] = "\nPress Enter to Continue.";
constexpr char pausemsg[] = "Program Completed\nPress Enter to Continue.";

// Stop block of STOP and PAUSE.
struct StopBlock {
    std::uint8_t no_code;
    std::uint8_t length;
    std::uint8_t reserved[6];
    const char *text;
};
static_assert(offsetof(StopBlock, text) == 8);

// Copies the start record, sets up the standard files and the clock
// fields.
void rzv_xilc(const StartRecord *record)
{
    if (record)
        rzv_lca.start_record = *record;
    if (rzv_x_init == 4)
        rzv_lca.window_console = 1;
    rzv_ifss();
    // rzv_xtim
    rzv_lca.os_platform = platform::platform_id();
    std::int64_t frequency, count;
    if (platform::performance_frequency(&frequency) && platform::performance_counter(&count)) {
        rzv_lca.perf_frequency = static_cast<double>(frequency);
        rzv_lca.perf_count_start = static_cast<double>(count);
    }
}

// Message 909 (an invalid run-time option) through the monitor.
void report_invalid_option()
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 909, origin_ordinary);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
}

// Message 18 (the abnormal end of option a) through the monitor.
void report_option_a_end()
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 18, origin_ordinary);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
}

bool take_line_buffer()
{
    if (!rzv_xsfc)
        rzv_xsfc = static_cast<char *>(rzv_lca.block_get(&storage_report, line_buffer_size));
    return rzv_xsfc != nullptr;
}

// Writes a STOP or PAUSE line to the error unit, unconverted, as a whole
// record; a line that cannot be written goes to the console. True when the
// error unit took it.
bool write_stop_line(std::int32_t length)
{
    rzv_lca.stop_message_active = 1;
    bool ok = rzv_eprt(length, rzv_xsfc, eprt_open | eprt_converted, nullptr, 12) != nullptr;
    if (!ok) {
        rzv_etpt(length, rzv_xsfc);
        rzv_eprt(length, rzv_xsfc, eprt_open | eprt_converted, nullptr, 12);
    } else {
        rzv_epmp();
    }
    rzv_lca.stop_message_active = 0;
    return ok;
}

// A unit counts as a terminal when its block is physically open on a
// terminal, or, without a block, when the standard stream is one.
bool unit_is_terminal(std::int32_t number, platform::StdStream stream)
{
    if (UnitControlBlock *u = find_unit(number))
        return u->opened == 4 && u->device == device_terminal;
    return platform::is_terminal(platform::standard_handle(stream));
}

// Waits for Enter when the error unit and the input unit are terminals;
// the line read is discarded.
void wait_for_enter()
{
    if (!unit_is_terminal(rzv_lca.error_unit, platform::std_error) ||
        !unit_is_terminal(rzv_lca.input_unit, platform::std_input))
        return;
    rzv_lca.prompt_state = 4;
    platform::Handle in = platform::standard_handle(platform::std_input);
    char c;
    while (platform::read_some(in, &c, 1) == 1 && c != '\n') {
    }
    rzv_lca.prompt_state = 0;
}

bool is_blank(char c)
{
    return c == ' ';
}

} // namespace

namespace rzv {

std::int32_t split_command_line(const char *line, char *text, char ***argv, std::int32_t *units)
{
    const char *p = line;
    while (is_blank(*p))
        ++p;
    char *out = text;
    std::int32_t count = 1;
    (*argv)[0] = out;
    bool quoted = false;
    while (*p) {
        char c = *p;
        if (c == '"') {
            quoted = !quoted;
            ++p;
        } else if (is_blank(c) && !quoted) {
            while (is_blank(*p))
                ++p;
            if (!*p)
                break;
            *out++ = '\0';
            // Room for the new argument and the null after the last one.
            if (count + 1 >= 2 * *units) {
                std::int32_t grown = *units + 1;
                auto **vector = static_cast<char **>(get_storage(grown * 8, storage_quiet));
                if (!vector)
                    return 0;
                std::memcpy(vector, *argv, sizeof(char *) * static_cast<std::size_t>(count));
                free_storage(*argv);
                *argv = vector;
                *units = grown;
            }
            (*argv)[count++] = out;
        } else if (c == '\\' && p[1] == '"' && count > 1) {
            *out++ = '"';
            p += 2;
        } else {
            *out++ = c;
            ++p;
        }
    }
    *out = '\0';
    (*argv)[count] = nullptr;
    return count;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_xint(StartRecord *record)
{
    if (Run_Xinit)
        return 1;
    Run_Xinit = 1;
    rzv_xilc(record);
    rzv_eset();
    bool invalid_option = rzv_xopt() != 0;
    if (!rzv_lca.opt_Ra)
        platform::keep_system_awake();
    if (rzv_x_init != 2)
        rzv_xexs();
    rzv_ifca = rzv_icfc();
    rzv_lca.work_area = rzv_ifca;
    if (invalid_option)
        report_invalid_option();
    return 1;
}

RZV_CDECL void qvfstart()
{
    ensure_started();
}

RZV_CDECL void qvfend()
{
    if (rzv_x_init == 0)
        return;
    rzv_x_init = 0;
    rzv_lca.no_process_exit = 1;
    rzv_lca.end_routine();
    rzv_lca.no_process_exit = 0;
}

RZV_CDECL void fend_()
{
    qvfend();
}

RZV_CDECL std::int32_t rzv_xcop(const std::int32_t *word_arg, const std::int32_t *size_arg)
{
    if (call_flag)
        return 0;
    call_flag = 1;
    ensure_started();
    std::int32_t word = word_arg ? *word_arg : 0;
    std::int32_t size = size_arg ? *size_arg : 0;
    copt_data = word;
    LibraryCommonArea &l = rzv_lca;
    if (!explicit_options.X)
        l.opt_X = (word & 0x3) == 0x3 ? 0 : 1;
    if ((word & 0x4) && !explicit_options.F)
        l.opt_F = 1;
    if (word & 0x10)
        l.no_backslash_escapes = 1;
    if (word & 0x20)
        l.copt_v9 = 1;
    if (word & 0x4000) {
        if (!explicit_options.Bo)
            l.opt_Bo = 1;
        if (!explicit_options.Bi)
            l.opt_Bi = 1;
    }
    if ((word & 0x100000) && !explicit_options.Ri)
        l.opt_Ri = 1;
    l.copt_recorded = 1;
    rzv_xexi(l.fp_trap == 1 && l.opt_Ri == 0 ? 1 : 0);
    if (!explicit_options.Rn)
        l.opt_Rn = (word & 0x200000) ? 1 : 0;
    if (word & 0x8000)
        l.win_program = 1;
    if (word & 0x10000)
        l.copt_bit16 = 1;
    if (word & 0x1000) {
        l.no_message_id = 1;
        // _control87 form: 53-bit precision, every exception masked.
        std::uint32_t x87 = 0x9001f;
        std::uint32_t sse = 0x1f80;
        if (word & 0x100) {
            x87 &= ~0x08u;
            sse &= ~0x200u;
        }
        if (word & 0x200) {
            x87 &= ~0x10u;
            sse &= ~0x80u;
        }
        if (word & 0x400) {
            x87 &= ~0x04u;
            sse &= ~0x400u;
        }
        if (word & 0x800) {
            x87 &= ~0x02u;
            sse &= ~0x800u;
        }
        set_fp_control(x87, sse);
        if (!explicit_options.g)
            l.file_buffer_size = (word & 0x80) && size != 0 ? size : 8192;
        l.std_cc_fortran = (word & 0x2000) ? 1 : 0;
    } else {
        l.no_message_id = 0;
    }
    return 1;
}

RZV_CDECL std::int32_t rzv_xrcp()
{
    return copt_data;
}

RZV_CDECL void fstart_(const char *text, std::int32_t length)
{
    ensure_started();
    std::int32_t word = 0x10;
    for (std::int32_t i = 0; text && i < length; ++i) {
        if (text[i] != '-' && text[i] != '/')
            continue;
        if (i + 1 >= length)
            break;
        char c = text[i + 1];
        if (c == 'A') {
            std::int32_t j = i + 2;
            for (; j < length && text[j] != ' ' && text[j] != '/' &&
                   ((text[j] >= 'A' && text[j] <= 'Z') || (text[j] >= 'a' && text[j] <= 'z'));
                 ++j) {
                if (text[j] == 'E')
                    word |= 0x10;
                else if (text[j] == 'U')
                    word |= 0x8;
                else if (text[j] == 'e')
                    word &= ~0x10;
            }
            i = j - 1;
        } else if (c == 'X' && i + 2 < length && text[i + 2] == '9') {
            word |= 0x3;
        } else if (c == 'X' && i + 2 < length && text[i + 2] == 'f') {
            word |= 0x4;
        } else if (c == 'v' && i + 2 < length && text[i + 2] == '9') {
            word |= 0x20;
        }
    }
    std::int32_t zero = 0;
    rzv_xcop(&word, &zero);
}

RZV_CDECL std::int32_t rzv_xarg(StartRecord *record)
{
    StartRecord &mine = rzv_lca.start_record;
    if (mine.argc != 0)
        return 1;
    const char *line = platform::command_line();
    std::size_t length = std::strlen(line);
    if (length > 0x7ffffff0u)
        return 0;
    char *text = static_cast<char *>(get_storage(static_cast<std::int32_t>(length + 1), storage_quiet));
    auto **vector = static_cast<char **>(get_storage(ary * 8, storage_quiet));
    if (!text || !vector) {
        free_storage(text);
        free_storage(vector);
        return 0;
    }
    std::int32_t count = split_command_line(line, text, &vector, &ary);
    if (count == 0)
        return 0;
    mine.argc = count;
    mine.argv = vector;
    if (record) {
        record->argc = count;
        record->argv = vector;
    }
    return 1;
}

RZV_CDECL void rzv_xend()
{
    LibraryCommonArea &l = rzv_lca;
    l.ending = 1;
    write_coverage_report();
    if (l.program_ended == 1) {
        end_window_console();
        if (!l.no_process_exit)
            platform::exit_process(l.exit_code);
        return;
    }
    if (EndHook hook = l.end_hook) {
        l.end_hook = nullptr;
        hook(&l.exit_code, &dcode);
    }
    bool abort = l.opt_a == 1;
    if (l.units_created)
        rzv_iged(abort);
    if (!l.opt_Rs && l.summary_routine) {
        if (l.summary_routine() == 1)
            l.summary_routine = nullptr;
    }
    if (abort)
        report_option_a_end();
    if (PlainHook hook = l.end_hook2) {
        l.end_hook2 = nullptr;
        hook();
    }
    if (l.units_created)
        rzv_ieed(abort);
    if (l.copt_bit16)
        rzv_xpac();
    if (abort)
        platform::abort_process();
    end_window_console();
    if (!l.no_process_exit)
        platform::exit_process(l.exit_code);
}

RZV_CDECL void rzv_xstp(const void *block_arg)
{
    ensure_started();
    const auto *block = static_cast<const StopBlock *>(block_arg);
    if (take_line_buffer() && block && block->no_code != 1) {
        std::int32_t n = 0;
        if (!rzv_lca.no_message_id) {
            std::memcpy(rzv_xsfc, stop_prefix, sizeof stop_prefix - 1);
            n = sizeof stop_prefix - 1;
        }
        std::int32_t code = block->text ? block->length : 0;
        std::memcpy(rzv_xsfc + n, block->text, static_cast<std::size_t>(code));
        n += code;
        write_stop_line(n);
    }
    rzv_lca.end_routine();
}

// An assigned GO TO whose variable holds no label the unit assigned to a
// branch target: message 17 at the statement's line (the block is the
// STOP statement's), then the program ends, as there is no statement to
// go on with.
RZV_CDECL void rzv_xagt(const void *block_arg)
{
    ensure_started();
    const auto *block = static_cast<const std::uint8_t *>(block_arg);
    std::int32_t line = 0;
    std::uint8_t position = 0;
    if (block) {
        std::memcpy(&line, block + 4, sizeof line);
        position = block[3];
    }
    rzv::checks::report_at(17, line, position, nullptr, 0);
    rzv_lca.end_routine();
}

RZV_CDECL void rzv_xpau(const void *block_arg)
{
    ensure_started();
    const auto *block = static_cast<const StopBlock *>(block_arg);
    if (!take_line_buffer())
        return;
    std::int32_t n = 0;
    if (!rzv_lca.no_message_id) {
        std::memcpy(rzv_xsfc, pause_prefix, sizeof pause_prefix - 1);
        n = sizeof pause_prefix - 1;
    }
    if (block && block->no_code != 1 && block->text) {
        std::memcpy(rzv_xsfc + n, block->text, block->length);
        n += block->length;
    }
    if (rzv_lca.no_message_id) {
        std::memcpy(rzv_xsfc + n, enter_suffix, sizeof enter_suffix - 1);
        n += sizeof enter_suffix - 1;
    }
    rzv_lca.io_statement_active = 1;
    if (write_stop_line(n))
        wait_for_enter();
    rzv_lca.io_statement_active = 0;
    if (rzv_lca.statement_hook_on == 1 && rzv_lca.statement_hook2)
        rzv_lca.statement_hook2();
}

RZV_CDECL void rzv_xpac()
{
    if (!take_line_buffer())
        return;
    std::memcpy(rzv_xsfc, pausemsg, sizeof pausemsg - 1);
    if (write_stop_line(sizeof pausemsg - 1))
        wait_for_enter();
    rzv_lca.io_statement_active = 0;
}

} // extern "C"
