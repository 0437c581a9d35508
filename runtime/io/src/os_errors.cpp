// Failed operating-system and C run-time calls, the end-of-file condition
// and the read and write permission check.
#include "runtime.h"
#include "unit.h"

#include <cstring>

using namespace rzv;

namespace {

enum CallClass { system_call, c_library, win32 };

struct FailedCall {
    const char *name;
    CallClass kind;
};

constexpr FailedCall failed_calls[] = {
    {"read", system_call},        {"write", system_call},     {"lseek", system_call},
    {"ioctl", system_call},       {"open", system_call},      {"close", system_call},
    {"unlink", system_call},      {"vfork", system_call},     {"wait", system_call},
    {"fseek", c_library},         {"fread", c_library},       {"fwrite", c_library},
    {"fclose", c_library},        {"fgets", c_library},       {"fflush", c_library},
    {"getcwd", c_library},        {"CreateFile", win32},      {"CloseHandle", win32},
    {"DeleteFile", win32},        {"ReadFile", win32},        {"WriteFile", win32},
    {"SetFilePointer", win32},
};

// 0xFF around a part of an insert keeps its case in the message line.
constexpr char keep_case = '\xff';

struct Text {
    char buf[400];
    std::int32_t n = 0;
    void add(const char *s, std::size_t len)
    {
        std::size_t room = sizeof buf - static_cast<std::size_t>(n);
        if (len > room)
            len = room;
        std::memcpy(buf + n, s, len);
        n += static_cast<std::int32_t>(len);
    }
    void add(const char *s) { add(s, std::strlen(s)); }
    void add(char c) { add(&c, 1); }
    void add_decimal(std::uint32_t value)
    {
        char digits[12];
        int k = 0;
        do {
            digits[k++] = static_cast<char>('0' + value % 10);
            value /= 10;
        } while (value);
        while (k > 0)
            add(digits[--k]);
    }
    void add_marked(const char *s)
    {
        add(keep_case);
        add(s);
        add(keep_case);
    }
};

// The insert text lives until the monitor has printed it.
Text failed_call_text;

void build_failed_call_text(Text &t, const FailedCall &call, int c_error)
{
    switch (call.kind) {
    case c_library:
        t.add("An ");
        t.add_marked("I/O");
        t.add(" error was detected (");
        t.add_marked("C");
        t.add(" library=");
        t.add(call.name);
        t.add(", ");
        return;
    case system_call:
        if (const char *text = platform::c_error_text(c_error); text && *text) {
            t.add(text);
            t.add(" (");
        } else {
            t.add("An ");
            t.add_marked("I/O");
            t.add(" error was detected (system call=");
        }
        t.add(call.name);
        t.add(",");
        t.add(" errno=");
        t.add_decimal(static_cast<std::uint32_t>(c_error));
        t.add(", ");
        return;
    case win32: {
        std::uint32_t number = platform::last_error();
        char text[260];
        std::size_t len = platform::system_error_text(number, text, sizeof text);
        if (len >= 3) {
            // The closing period and the line end become " (".
            t.add(text, len - 3);
            t.add(" (");
        }
        t.add_marked(call.name);
        t.add(",");
        t.add(" errno=");
        t.add_decimal(number);
        t.add(", ");
        return;
    }
    }
}

} // namespace

extern "C" {

RZV_CDECL void rzv_ioec(std::int32_t kind, std::int32_t value)
{
    int c_error = platform::c_errno();
    UnitControlBlock *u = rzv_iuia;
    if (!u)
        return;
    if (kind == call_past_end) {
        u->error_no = 80;
        if (has_iostat_or_err(u))
            return;
        Text &t = failed_call_text;
        t.n = 0;
        if (value < 0) {
            t.add('-');
            t.add_decimal(static_cast<std::uint32_t>(-static_cast<std::int64_t>(value)));
        } else {
            t.add_decimal(static_cast<std::uint32_t>(value));
        }
        report_unit_error(u, 80, {the_unit, text_insert(t.buf, t.n)}, false);
        return;
    }
    if (kind == call_end_of_file) {
        u->position = position_append;
        u->error_no = -1;
        if (u->end_branch || u->iostat_target)
            return;
        report_unit_error(u, 21, {});
        return;
    }
    if (kind < 0 || kind >= static_cast<std::int32_t>(sizeof failed_calls / sizeof failed_calls[0]))
        return;
    u->error_no = 1;
    if (has_iostat_or_err(u) && !rzv_lca.opt_Rq)
        return;
    Text &t = failed_call_text;
    t.n = 0;
    build_failed_call_text(t, failed_calls[kind], c_error);
    report_unit_error(u, 22, {text_insert(t.buf, t.n)});
}

RZV_CDECL std::int32_t rzv_ifac(std::int32_t mode, std::int32_t how)
{
    UnitControlBlock *u = rzv_iuia;
    if (!u)
        return 0;
    std::uint32_t m = u->st_mode;
    if (how == check_query_now) {
        if (!u->file_name)
            return 0;
        char *name = copy_text(u->file_name, u->file_name_len);
        if (!name)
            return 0;
        platform::FileStatus st;
        bool ok = platform::path_status(name, &st);
        free_storage(name);
        if (!ok)
            return 0;
        m = st.mode;
    }
    if (!(m & mode_regular))
        return 0;
    std::uint32_t needed = mode == access_check_write ? mode_write : (mode == access_check_read ? mode_read : 0);
    if (needed == 0 || (m & needed))
        return 0;
    if (how == check_quietly)
        return -3;
    if (!rzv_lca.opt_Rq && has_iostat_or_err(u)) {
        u->error_no = 22;
        return -2;
    }
    report_unit_error(u, 22, {text_insert("Permission denied (", 19)});
    return -1;
}

} // extern "C"
