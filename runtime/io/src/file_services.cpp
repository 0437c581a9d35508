// File-system service routines: status, access test, write permission,
// renaming and deleting by name. Permissions map onto the one read-only
// attribute a file has.
#include "platform/rt_platform.h"
#include "services.h"
#include "unit.h"

#include <cstring>

namespace {

using namespace rzv;

struct FileStatusRecord {
    std::uint32_t drive;
    std::uint16_t inode, mode;
    std::int16_t links, owner, group;
    std::uint32_t device;
    std::int32_t size, atime, mtime, ctime;
};

constexpr std::uint32_t mode_directory = 0x4000;
constexpr std::uint32_t mode_regular = 0x8000;
constexpr std::uint32_t mode_read = 0x124;
constexpr std::uint32_t mode_write = 0x92;
constexpr std::uint32_t mode_execute = 0x49;

std::int32_t error_code()
{
    std::int32_t e = static_cast<std::int32_t>(platform::last_error());
    return e != 0 ? e : 2;
}

bool lower_equal(const char *a, const char *b)
{
    for (; *a && *b; ++a, ++b) {
        char c = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        if (c != *b)
            return false;
    }
    return *a == *b;
}

// The name ends in a period and one of the executable extensions.
bool executable_name(const char *name)
{
    const char *dot = std::strrchr(name, '.');
    if (!dot || std::strlen(dot) != 4)
        return false;
    for (const char *ext : {"bat", "com", "cmd", "exe"})
        if (lower_equal(dot + 1, ext))
            return true;
    return false;
}

// rzv_ssat: the status of a named file.
std::int32_t examine(const char *name, FileStatusRecord *fs)
{
    std::size_t n = std::strlen(name);
    if (std::strpbrk(name, "?*") || (n == 2 && name[1] == ':'))
        return 2;
    std::uint32_t attributes = platform::file_attributes(name);
    if (attributes == platform::no_attributes)
        return error_code();
    platform::FileStatus st{};
    if (!platform::path_status(name, &st))
        return 2;
    std::uint32_t drive = 0x7fffffff;
    if (n >= 2 && name[1] == ':') {
        char c = name[0] >= 'a' && name[0] <= 'z' ? static_cast<char>(name[0] - 'a' + 'A') : name[0];
        drive = static_cast<std::uint32_t>(c - 'A');
    }
    std::uint32_t mode;
    if (attributes & platform::attribute_directory)
        mode = mode_directory | mode_execute;
    else
        mode = mode_regular | (executable_name(name) ? mode_execute : 0);
    mode |= (attributes & platform::attribute_readonly) ? mode_read : mode_read | mode_write;
    *fs = {drive,
           0,
           static_cast<std::uint16_t>(mode),
           1,
           0,
           0,
           drive,
           static_cast<std::int32_t>(st.size),
           static_cast<std::int32_t>(st.access_time ? st.access_time : st.modify_time),
           static_cast<std::int32_t>(st.modify_time),
           static_cast<std::int32_t>(st.change_time ? st.change_time : st.modify_time)};
    return 0;
}

// The 13 elements of the caller's status array; under option Li INTEGER(8),
// widened with the sign (or with a zero upper half for lstat_).
void store_status(std::int32_t *statb, const FileStatusRecord &fs, bool zero_upper)
{
    const std::int32_t values[13] = {fs.mode,  fs.inode, static_cast<std::int32_t>(fs.drive),
                                     static_cast<std::int32_t>(fs.device), fs.links, fs.owner,
                                     fs.group, fs.size, fs.atime, fs.mtime, fs.ctime, 0, 0};
    for (std::int32_t i = 0; i < 13; ++i) {
        if (!rzv_lca.opt_Li) {
            statb[i] = values[i];
        } else {
            statb[2 * i] = values[i];
            statb[2 * i + 1] = zero_upper || values[i] >= 0 ? 0 : -1;
        }
    }
}

std::int32_t rzv_sstt(const char *name, std::int32_t length, std::int32_t *statb, bool zero_upper)
{
    char *copy = system_name(name, length);
    if (!copy)
        return 2;
    FileStatusRecord fs{};
    std::int32_t result = examine(copy, &fs);
    if (result == 0)
        store_status(statb, fs, zero_upper);
    free_storage(copy);
    return result;
}

// The symbolic mode of chmod_: 1 makes the file writable, 0 read-only, -1
// leaves it, 12 for an invalid mode.
std::int32_t symbolic_mode(const char *p, const char *end)
{
    std::int32_t writable = -1;
    while (p < end) {
        while (p < end && std::strchr("agou", *p) && *p)
            ++p;
        if (p >= end || (*p != '+' && *p != '-' && *p != '='))
            return 12;
        char op = 0;
        while (p < end && *p != ',') {
            if (*p == '+' || *p == '-' || *p == '=')
                op = *p;
            else if (*p == 'w')
                writable = op == '-' ? 0 : 1;
            else if (!std::strchr("rstxX", *p) || !*p)
                return 12;
            ++p;
        }
        if (p < end)
            ++p;
    }
    return writable;
}

} // namespace

extern "C" {

RZV_CDECL std::int32_t stat_(const char *name, std::int32_t *statb, std::int32_t length)
{
    ensure_started();
    return rzv_sstt(name, length, statb, false);
}

RZV_CDECL std::int32_t lstat_(const char *name, std::int32_t *statb, std::int32_t length)
{
    ensure_started();
    return rzv_sstt(name, length, statb, true);
}

RZV_CDECL std::int32_t fstat_(const std::int32_t *unit, std::int32_t *statb)
{
    ensure_started();
    std::int32_t number = unit[0];
    if (rzv_lca.opt_Li && unit[1] != 0)
        number = -1;
    UnitControlBlock *u = number >= 0 && number <= rzv_lca.max_unit ? find_unit(number) : nullptr;
    if (!u || !u->file_name)
        return 114;
    return rzv_sstt(u->file_name, static_cast<std::int32_t>(std::strlen(u->file_name)), statb, false);
}

RZV_CDECL std::int32_t access_(const char *name, const char *mode, std::int32_t name_length,
                               std::int32_t mode_length)
{
    ensure_started();
    bool write = false, execute = false;
    for (std::int32_t i = 0; i < mode_length; ++i) {
        switch (mode[i]) {
        case ' ':
        case 'r':
            break;
        case 'w':
            write = true;
            break;
        case 'x':
            execute = true;
            break;
        default:
            return -1;
        }
    }
    char *copy = system_name(name, name_length);
    if (!copy)
        return 2;
    std::int32_t result = 0;
    std::uint32_t attributes = platform::file_attributes(copy);
    if (attributes == platform::no_attributes)
        result = error_code();
    else if (write && (attributes & platform::attribute_readonly))
        result = 5;
    else if (execute && !executable_name(copy))
        result = 5;
    free_storage(copy);
    return result;
}

RZV_CDECL std::int32_t chmod_(const char *name, const char *mode, std::int32_t name_length,
                              std::int32_t mode_length)
{
    ensure_started();
    const char *m = mode;
    const char *end = mode + (mode_length > 0 ? mode_length : 0);
    while (m < end && *m == ' ')
        ++m;
    while (end > m && end[-1] == ' ')
        --end;
    if (m == end)
        return 12;
    char *copy = system_name(name, name_length, true);
    if (!copy)
        return 2;
    std::int32_t result = 0;
    std::uint32_t attributes = platform::file_attributes(copy);
    std::int32_t writable = -1;
    if (attributes == platform::no_attributes) {
        result = error_code();
    } else if (*m >= '0' && *m <= '9') {
        std::int64_t value = 0;
        for (const char *p = m; p < end && result == 0; ++p) {
            if (*p < '0' || *p > '9')
                result = 12;
            else
                value = (value * 8 + (*p - '0')) & 0xffffffff;
        }
        writable = (value & 0x80) ? 1 : 0;
    } else {
        writable = symbolic_mode(m, end);
        if (writable == 12)
            result = 12;
    }
    bool read_only = (attributes & platform::attribute_readonly) != 0;
    if (result == 0 && writable >= 0)
        read_only = writable == 0;
    if (result == 0 && !platform::set_read_only(copy, read_only))
        result = error_code();
    free_storage(copy);
    return result;
}

RZV_CDECL std::int32_t rename_(const char *from, const char *to, std::int32_t from_length, std::int32_t to_length)
{
    ensure_started();
    char *a = system_name(from, from_length);
    char *b = a ? system_name(to, to_length) : nullptr;
    std::int32_t result = 2;
    if (a && b)
        result = platform::rename_file(a, b) ? 0 : error_code();
    free_storage(b);
    free_storage(a);
    return result;
}

RZV_CDECL std::int32_t unlink_(const char *name, std::int32_t length)
{
    ensure_started();
    char *copy = system_name(name, length);
    if (!copy)
        return 2;
    std::int32_t result = platform::file_delete(copy) ? 0 : error_code();
    free_storage(copy);
    return result;
}

} // extern "C"
