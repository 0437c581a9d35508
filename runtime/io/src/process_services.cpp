// Process, command-line and environment service routines.
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

#include <cstdio>
#include <cstring>

namespace {

using namespace rzv;

// The argument list of the start record, built on first need.
bool have_arguments()
{
    return rzv_xarg(nullptr) != 0;
}

const char *argument(std::int32_t n)
{
    const StartRecord &r = rzv_lca.start_record;
    return n >= 0 && n < r.argc && r.argv ? r.argv[n] : nullptr;
}

// A system name into a buffer of 261 characters, stored blank-filled.
template <class Reader> bool store_system_text(char *target, std::int32_t length, Reader read)
{
    char buffer[261];
    if (!read(buffer, sizeof buffer)) {
        store_text(target, length, "", 0);
        return false;
    }
    store_text(target, length, buffer, std::strlen(buffer));
    return true;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t iargc_()
{
    ensure_started();
    if (!have_arguments())
        return -1;
    return rzv_lca.start_record.argc - 1;
}

RZV_CDECL std::int32_t nargs_()
{
    ensure_started();
    return rzv_lca.start_record.argc;
}

RZV_CDECL void getarg_(const std::int32_t *n, char *arg, std::int32_t length)
{
    ensure_started();
    if (!have_arguments() || length <= 0)
        return;
    const char *a = argument(*n);
    store_text(arg, length, a ? a : "", a ? std::strlen(a) : 0);
}

RZV_CDECL void getparm_(std::int32_t *count, char *text, std::int32_t length)
{
    ensure_started();
    std::int32_t used = 0;
    if (have_arguments()) {
        for (std::int32_t i = 1; i < rzv_lca.start_record.argc; ++i) {
            if (i > 1 && used < length)
                text[used++] = ' ';
            for (const char *p = argument(i); p && *p && used < length; ++p)
                text[used++] = *p;
        }
    }
    if (length > used)
        std::memset(text + used, ' ', static_cast<std::size_t>(length - used));
    store_integer(count, used);
}

RZV_CDECL void zc_getcl(char *text, std::int32_t length)
{
    ensure_started();
    if (length <= 0)
        return;
    std::int32_t used = 0;
    if (have_arguments() && rzv_lca.start_record.argc >= 2) {
        const char *p = platform::command_line();
        // The program name: quoted up to the next unescaped quote, else up
        // to the next blank; then the blanks after it.
        if (*p == '"') {
            for (++p; *p && !(*p == '"' && p[-1] != '\\'); ++p) {
            }
            if (*p)
                ++p;
        }
        while (*p && *p != ' ')
            ++p;
        while (*p == ' ')
            ++p;
        std::int32_t remaining = rzv_lca.start_record.argc - 1;
        bool quoted = false;
        while (*p && used < length && remaining > 0) {
            char c = *p++;
            if (quoted) {
                text[used++] = c;
                if (c == '"' && p[-2] != '\\' && (*p == ' ' || *p == '\0')) {
                    quoted = false;
                    if (--remaining > 0 && used < length)
                        text[used++] = ' ';
                    while (*p == ' ')
                        ++p;
                }
            } else if (c == '"') {
                text[used++] = c;
                quoted = true;
            } else if (c == ' ') {
                while (*p == ' ')
                    ++p;
                if (--remaining > 0)
                    text[used++] = ' ';
            } else {
                text[used++] = c;
            }
        }
    }
    if (length > used)
        std::memset(text + used, ' ', static_cast<std::size_t>(length - used));
}

RZV_CDECL void zc_getenv(const char *name, char *value, std::int32_t name_length, std::int32_t value_length)
{
    ensure_started();
    if (name_length <= 0 || value_length <= 0)
        return;
    char *key = system_name(name, name_length);
    if (!key)
        return;
    store_text(value, value_length, "", 0);
    // Read into a work area grown until the value fits (an unset variable
    // never fits and leaves value blank).
    for (std::size_t room = 1024; room <= (1u << 20); room *= 4) {
        auto *text = static_cast<char *>(get_storage(static_cast<std::int32_t>(room)));
        if (!text)
            break;
        long n = platform::environment_value(key, text, room);
        if (n >= 0)
            store_text(value, value_length, text, static_cast<std::size_t>(n));
        free_storage(text);
        if (n >= 0)
            break;
    }
    free_storage(key);
}

RZV_CDECL void getlog_(char *name, std::int32_t length)
{
    store_system_text(name, length, platform::user_name);
}

RZV_CDECL std::int32_t hostnm_(char *name, std::int32_t length)
{
    ensure_started();
    char buffer[261];
    if (!platform::host_name(buffer, sizeof buffer))
        return -1;
    store_text(name, length, buffer, std::strlen(buffer));
    return 0;
}

RZV_CDECL std::int32_t hostnam_(char *name, std::int32_t length)
{
    return hostnm_(name, length);
}

RZV_CDECL std::int32_t getpid_()
{
    ensure_started();
    return platform::process_id();
}

RZV_CDECL std::int32_t getcwd_(char *dir, std::int32_t length)
{
    ensure_started();
    if (length < 1)
        return -1;
    auto *work = static_cast<char *>(get_storage(260));
    if (!work)
        return -1;
    std::int32_t result;
    if (!platform::current_directory(work, 260)) {
        result = static_cast<std::int32_t>(platform::last_error());
        if (result == 0)
            result = -1;
    } else {
        std::size_t n = std::strlen(work);
        store_text(dir, length, work, n);
        result = n > static_cast<std::size_t>(length) ? -1 : 0;
    }
    free_storage(work);
    return result;
}

RZV_CDECL std::int32_t chdir_(const char *dir, std::int32_t length)
{
    ensure_started();
    char *name = system_name(dir, length);
    if (!name)
        return -1;
    std::int32_t result = platform::change_directory(name) ? 0 : static_cast<std::int32_t>(platform::last_error());
    free_storage(name);
    return result;
}

RZV_CDECL std::int32_t zc_system(const char *command, const std::int32_t *shell, const std::int32_t *nowait,
                                 std::int32_t length)
{
    ensure_started();
    bool through_shell = shell && *shell != 0;
    bool wait = !nowait || *nowait == 0;
    char *text = system_name(command, length, false);
    if (!text)
        return 0;
    char *line = text;
    char *comspec = nullptr;
    if (through_shell) {
        char probe[261];
        if (platform::environment_value("COMSPEC", probe, sizeof probe) >= 0) {
            std::size_t n = std::strlen(probe) + 4 + std::strlen(text) + 1;
            comspec = static_cast<char *>(get_storage(static_cast<std::int32_t>(n)));
            if (comspec) {
                std::snprintf(comspec, n, "%s /c %s", probe, text);
                line = comspec;
            }
        }
    }
    // A command that cannot be started is reported (message 308 with the
    // system's error number).
    if (!platform::start_command(line, wait)) {
        std::int32_t number = static_cast<std::int32_t>(platform::last_error());
        static std::int32_t reported;
        reported = number;
        report_service_message(308, {text_insert("SYSTEM", 6), ErrorInsert{&reported, insert_int4, 4}});
    }
    free_storage(comspec);
    free_storage(text);
    return 0;
}

// The one-argument form of SYSTEM, which compiled code reaches as an
// external routine: the command through the command processor, waited
// for; the result is 0.
RZV_CDECL std::int32_t system_(const char *command, std::int32_t length)
{
    static const std::int32_t shell = 1, wait = 0;
    return zc_system(command, &shell, &wait, length);
}

rzv::PromptRecord rzv_prf;

RZV_CDECL void zc_prompt(const char *text, std::int32_t length)
{
    ensure_started();
    LibraryCommonArea &l = rzv_lca;
    l.opt_n = 1;
    if (length <= 0)
        return;
    std::int32_t n = length;
    if (n > static_cast<std::int32_t>(sizeof rzv_prf.text)) {
        n = sizeof rzv_prf.text;
        l.service_error_level = 8;
    }
    rzv_prf.kind = prompt_kind;
    rzv_prf.length = n;
    store_text(rzv_prf.text, sizeof rzv_prf.text, text, static_cast<std::size_t>(n));
    l.prompt_routine = &rzv_prf;
}

RZV_CDECL std::int32_t beep_(const std::int32_t *frequency, const std::int32_t *duration)
{
    ensure_started();
    if (platform::platform_id() != 2) {
        report_service_message(1581, {text_insert("BEEP"), text_insert("Windows 95, Windows 98 or Windows Me")});
        return 0;
    }
    return platform::beep(static_cast<std::uint32_t>(*frequency), static_cast<std::uint32_t>(*duration)) ? 1 : 0;
}

RZV_CDECL void setrcd_(const std::int32_t *code)
{
    ensure_started();
    rzv_lca.exit_code = *code;
    rzv_lca.end_routine();
}

RZV_CDECL void zc_exit(const std::int32_t *code)
{
    setrcd_(code);
}

RZV_CDECL void abort_()
{
    ensure_started();
    static const char text[] = "rzv0306i-u The program was terminated due to execution of abort service subroutine.";
    char line[sizeof text];
    std::memcpy(line, text, sizeof text);
    if (!rzv_eprt(static_cast<std::int32_t>(sizeof text - 1), line, eprt_open | eprt_converted, nullptr, 12)) {
        platform::Handle err = platform::standard_handle(platform::std_error);
        if (platform::write_all(err, line, sizeof text - 1))
            platform::write_all(err, platform::line_end, platform::line_end_size);
    }
    platform::exit_process(3);
}

} // extern "C"
