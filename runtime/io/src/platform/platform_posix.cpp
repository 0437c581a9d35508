// POSIX side of the run-time platform layer (the i386 Linux test build).
#ifndef _WIN32

#include "rt_platform.h"

#include "rzv/statement_table.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <csignal>
#include <fcntl.h>
#include <elf.h>
#include <link.h>
#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>

namespace rzv::platform {

namespace {

// glibc hands (argc, argv, envp) to the functions of .init_array; the
// command line is rebuilt from them.
int saved_argc;
char **saved_argv;

void save_arguments(int argc, char **argv, char **)
{
    saved_argc = argc;
    saved_argv = argv;
}

__attribute__((section(".init_array"), used)) void (*const save_arguments_entry)(int, char **, char **) =
    save_arguments;

char *built_command_line;

// Descriptors opened in text mode (the Win32 C run time's default mode).
constexpr int text_mode_slots = 1024;
bool text_mode[text_mode_slots];

bool in_text_mode(Handle fd)
{
    return fd >= 0 && fd < text_mode_slots && text_mode[fd];
}

// The last Win32 error number of the handle calls.
std::uint32_t handle_error;

constexpr std::uint32_t error_file_not_found = 2;
constexpr std::uint32_t error_path_not_found = 3;
constexpr std::uint32_t error_too_many_open_files = 4;
constexpr std::uint32_t error_access_denied = 5;
constexpr std::uint32_t error_invalid_handle = 6;
constexpr std::uint32_t error_file_exists = 80;
constexpr std::uint32_t error_invalid_parameter = 87;
constexpr std::uint32_t error_disk_full = 112;
constexpr std::uint32_t error_name_too_long = 206;
constexpr std::uint32_t error_io_device = 1117;

struct SystemText {
    std::uint32_t number;
    const char *text;
};

constexpr SystemText system_texts[] = {
    {error_file_not_found, "The system cannot find the file specified."},
    {error_path_not_found, "The system cannot find the path specified."},
    {error_too_many_open_files, "The system cannot open the file."},
    {error_access_denied, "Access is denied."},
    {error_invalid_handle, "The handle is invalid."},
    {error_file_exists, "The file exists."},
    {error_invalid_parameter, "The parameter is incorrect."},
    {error_disk_full, "There is not enough space on the disk."},
    {error_name_too_long, "The filename or extension is too long."},
    {error_io_device, "The request could not be performed because of an I/O device error."},
};

// The folder part of a name ("." when it has none) exists.
bool folder_exists(const char *name)
{
    const char *slash = std::strrchr(name, '/');
    if (!slash)
        return true;
    std::size_t n = static_cast<std::size_t>(slash - name);
    if (n == 0)
        return true;
    char *folder = static_cast<char *>(std::malloc(n + 1));
    if (!folder)
        return true;
    std::memcpy(folder, name, n);
    folder[n] = '\0';
    struct stat st;
    bool yes = stat(folder, &st) == 0 && S_ISDIR(st.st_mode);
    std::free(folder);
    return yes;
}

// The Win32 error number for the C error number of a failed call on name.
std::uint32_t win32_error(int number, const char *name)
{
    switch (number) {
    case ENOENT:
        return name && !folder_exists(name) ? error_path_not_found : error_file_not_found;
    case ENOTDIR:
        return error_path_not_found;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case ETXTBSY:
        return error_access_denied;
    case EEXIST:
        return error_file_exists;
    case EBADF:
        return error_invalid_handle;
    case EMFILE:
    case ENFILE:
        return error_too_many_open_files;
    case EINVAL:
        return error_invalid_parameter;
    case ENOSPC:
    case EDQUOT:
        return error_disk_full;
    case ENAMETOOLONG:
        return error_name_too_long;
    default:
        return error_io_device;
    }
}

bool handle_failed(const char *name = nullptr)
{
    handle_error = win32_error(errno, name);
    return false;
}

std::uint32_t mode_of(const struct stat &st)
{
    std::uint32_t mode = static_cast<std::uint32_t>(st.st_mode) & 0x1ffu;
    if (S_ISDIR(st.st_mode))
        mode |= 0x4000;
    else if (S_ISREG(st.st_mode))
        mode |= 0x8000;
    else if (S_ISFIFO(st.st_mode))
        mode |= 0x1000;
    else if (S_ISCHR(st.st_mode))
        mode |= 0x2000;
    return mode;
}

std::atomic<unsigned> temporary_counter;

} // namespace

Stream standard_stream(StdStream which)
{
    return which == std_input ? stdin : (which == std_output ? stdout : stderr);
}

Handle stream_descriptor(Stream s)
{
    return s ? fileno(s) : no_handle;
}

char *read_line(Stream s, char *buffer, int size)
{
    if (!std::fgets(buffer, size, s))
        return nullptr;
    std::size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
        buffer[n - 2] = '\n';
        buffer[n - 1] = '\0';
    } else if (n >= 1 && buffer[n - 1] == '\r') {
        // The line feed of the pair may follow in the stream.
        int c = std::getc(s);
        if (c == '\n')
            buffer[n - 1] = '\n';
        else if (c != EOF)
            std::ungetc(c, s);
    }
    return buffer;
}

bool path_status(const char *name, FileStatus *st)
{
    struct stat s;
    if (stat(name, &s) != 0)
        return false;
    st->mode = mode_of(s);
    st->size = static_cast<std::int64_t>(s.st_size);
    st->access_time = s.st_atime;
    st->modify_time = s.st_mtime;
    st->change_time = s.st_ctime;
    return true;
}

Handle fd_open(const char *name, int flags, int permission)
{
    int f = (flags & fd_read_write) ? O_RDWR : ((flags & fd_write_only) ? O_WRONLY : O_RDONLY);
    if (flags & fd_create)
        f |= O_CREAT;
    if (flags & fd_truncate)
        f |= O_TRUNC;
    if (flags & fd_exclusive)
        f |= O_EXCL;
    int fd = open(name, f | O_LARGEFILE, permission);
    if (fd >= 0 && fd < text_mode_slots)
        text_mode[fd] = (flags & fd_binary) == 0;
    return fd;
}

long fd_read(Handle fd, void *data, std::size_t size)
{
    int d = static_cast<int>(fd);
    if (!in_text_mode(fd))
        return read_some(fd, data, size);
    // Carriage return and line feed read as a line feed; a carriage
    // return at the end of the piece looks at the next byte.
    char *out = static_cast<char *>(data);
    for (;;) {
        long n = read_some(fd, out, size);
        if (n <= 0)
            return n;
        long w = 0;
        for (long i = 0; i < n; ++i) {
            char c = out[i];
            if (c == '\r') {
                if (i + 1 < n) {
                    if (out[i + 1] == '\n')
                        continue;
                } else {
                    char next;
                    long m = read_some(fd, &next, 1);
                    if (m < 0)
                        return -1;
                    if (m == 1) {
                        if (next == '\n') {
                            out[w++] = '\n';
                            break;
                        }
                        if (lseek64(d, -1, SEEK_CUR) < 0)
                            return -1;
                    }
                }
            }
            out[w++] = c;
        }
        if (w > 0)
            return w;
    }
}

long fd_write(Handle fd, const void *data, std::size_t size)
{
    if (!in_text_mode(fd))
        return write_all(fd, data, size) ? static_cast<long>(size) : -1;
    // Each line feed goes out as a carriage return and a line feed.
    const char *p = static_cast<const char *>(data);
    const char *end = p + size;
    while (p < end) {
        const char *lf = static_cast<const char *>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char *stop = lf ? lf : end;
        if (stop > p && !write_all(fd, p, static_cast<std::size_t>(stop - p)))
            return -1;
        if (lf && !write_all(fd, "\r\n", 2))
            return -1;
        p = lf ? lf + 1 : end;
    }
    return static_cast<long>(size);
}

std::int64_t fd_seek(Handle fd, std::int64_t offset, int origin)
{
    int whence = origin == seek_set ? SEEK_SET : (origin == seek_current ? SEEK_CUR : SEEK_END);
    return static_cast<std::int64_t>(lseek64(static_cast<int>(fd), offset, whence));
}

bool fd_close(Handle fd)
{
    if (fd >= 0 && fd < text_mode_slots)
        text_mode[fd] = false;
    return close(static_cast<int>(fd)) == 0;
}

bool fd_unlink(const char *name)
{
    return unlink(name) == 0;
}

bool fd_status(Handle fd, FileStatus *st)
{
    struct stat s;
    if (fstat(static_cast<int>(fd), &s) != 0)
        return false;
    st->mode = mode_of(s);
    st->size = static_cast<std::int64_t>(s.st_size);
    st->access_time = s.st_atime;
    st->modify_time = s.st_mtime;
    st->change_time = s.st_ctime;
    return true;
}

bool fd_set_size(Handle fd, std::int64_t size)
{
    return ftruncate64(static_cast<int>(fd), size) == 0;
}

bool fd_is_terminal(Handle fd)
{
    return is_terminal(fd);
}

int c_errno()
{
    return errno;
}

void set_c_errno(int number)
{
    errno = number;
}

const char *c_error_text(int number)
{
    return std::strerror(number);
}

Handle file_open(const char *name, std::uint32_t access, std::uint32_t disposition, std::uint32_t)
{
    int f = (access & access_read) && (access & access_write) ? O_RDWR : ((access & access_write) ? O_WRONLY : O_RDONLY);
    switch (disposition) {
    case disp_create_new:
        f |= O_CREAT | O_EXCL;
        break;
    case disp_create_always:
        f |= O_CREAT | O_TRUNC;
        break;
    case disp_open_always:
        f |= O_CREAT;
        break;
    default:
        break;
    }
    int fd = open(name, f | O_LARGEFILE, 0666);
    if (fd < 0) {
        handle_failed(name);
        return no_handle;
    }
    struct stat st;
    if (fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        handle_error = error_access_denied;
        return no_handle;
    }
    if (fd < text_mode_slots)
        text_mode[fd] = false;
    return fd;
}

bool file_read(Handle h, void *data, std::uint32_t size, std::uint32_t *done)
{
    long n = read_some(h, data, size);
    if (n < 0) {
        *done = 0;
        return handle_failed();
    }
    *done = static_cast<std::uint32_t>(n);
    return true;
}

bool file_write(Handle h, const void *data, std::uint32_t size, std::uint32_t *done)
{
    for (;;) {
        ssize_t n = write(static_cast<int>(h), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *done = 0;
            return handle_failed();
        }
        *done = static_cast<std::uint32_t>(n);
        return true;
    }
}

bool file_seek(Handle h, std::int64_t distance, int origin, std::int64_t *position)
{
    std::int64_t p = fd_seek(h, distance, origin);
    if (p < 0)
        return handle_failed();
    if (position)
        *position = p;
    return true;
}

bool file_size(Handle h, std::int64_t *size)
{
    struct stat st;
    if (fstat(static_cast<int>(h), &st) != 0)
        return handle_failed();
    *size = static_cast<std::int64_t>(st.st_size);
    return true;
}

bool file_set_size(Handle h, std::int64_t size)
{
    int fd = static_cast<int>(h);
    return (ftruncate64(fd, size) == 0 && lseek64(fd, size, SEEK_SET) == size) || handle_failed();
}

bool file_close(Handle h)
{
    return close(static_cast<int>(h)) == 0 || handle_failed();
}

bool file_delete(const char *name)
{
    return unlink(name) == 0 || handle_failed(name);
}

std::uint32_t file_attributes(const char *name)
{
    struct stat st;
    if (stat(name, &st) != 0) {
        handle_failed(name);
        return no_attributes;
    }
    if (S_ISDIR(st.st_mode))
        return attribute_directory;
    // Read-only: no write bit for the owner.
    return (st.st_mode & S_IWUSR) ? attribute_normal : attribute_readonly;
}

bool set_read_only(const char *name, bool read_only)
{
    struct stat st;
    if (stat(name, &st) != 0)
        return handle_failed(name);
    mode_t writes = S_IWUSR | S_IWGRP | S_IWOTH;
    mode_t mode = read_only ? (st.st_mode & ~writes) : (st.st_mode | writes);
    return chmod(name, mode & 07777) == 0 || handle_failed(name);
}

bool rename_file(const char *from, const char *to)
{
    struct stat st;
    if (stat(from, &st) != 0)
        return handle_failed(from);
    if (lstat(to, &st) == 0) {
        handle_error = error_file_exists;
        return false;
    }
    return rename(from, to) == 0 || handle_failed(from);
}

std::uint32_t file_device_type(Handle h)
{
    struct stat st;
    if (fstat(static_cast<int>(h), &st) != 0)
        return 0;
    if (S_ISSOCK(st.st_mode))
        return 0x1000;
    std::uint32_t type = mode_of(st) & 0xf000u;
    return type == 0x1000 || type == 0x2000 ? type : 0;
}

std::uint32_t last_error()
{
    return handle_error;
}

std::size_t system_error_text(std::uint32_t number, char *buffer, std::size_t size)
{
    for (const SystemText &t : system_texts) {
        if (t.number != number)
            continue;
        std::size_t n = std::strlen(t.text);
        if (n + 3 > size)
            return 0;
        std::memcpy(buffer, t.text, n);
        std::memcpy(buffer + n, "\r\n", 3);
        return n + 2;
    }
    return 0;
}

char *create_temporary(const char *dir, const char *prefix)
{
    struct stat st;
    const char *folder = dir && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) ? dir : "/tmp";
    std::size_t size = std::strlen(folder) + std::strlen(prefix) + 24;
    char *name = static_cast<char *>(heap_alloc(size));
    if (!name)
        return nullptr;
    unsigned seed = static_cast<unsigned>(getpid()) * 2654435761u ^ static_cast<unsigned>(time(nullptr));
    for (int attempt = 0; attempt < 1000; ++attempt) {
        unsigned n = seed + temporary_counter.fetch_add(1) * 7919u;
        std::snprintf(name, size, "%s/%s%08x", folder, prefix, n);
        int fd = open(name, O_RDWR | O_CREAT | O_EXCL, 0664);
        if (fd >= 0) {
            close(fd);
            return name;
        }
        if (errno != EEXIST)
            break;
    }
    int saved = errno;
    heap_free(name);
    errno = saved;
    return nullptr;
}

bool current_directory(char *buffer, std::size_t size)
{
    return getcwd(buffer, size) != nullptr;
}

void local_time(LocalTime *t)
{
    struct timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    time_t seconds = now.tv_sec;
    struct tm tm {};
    localtime_r(&seconds, &tm);
    *t = {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_wday, tm.tm_hour, tm.tm_min, tm.tm_sec,
          static_cast<std::int32_t>(now.tv_nsec / 1000000)};
}

bool zone_bias(std::int32_t *bias, bool *daylight)
{
    time_t now = std::time(nullptr);
    struct tm tm {};
    if (!localtime_r(&now, &tm))
        return false;
    *bias = static_cast<std::int32_t>(-tm.tm_gmtoff / 60);
    *daylight = tm.tm_isdst > 0;
    return true;
}

bool set_local_time(const LocalTime &)
{
    // The process may not set the clock.
    return false;
}

bool process_times(std::int64_t *user, std::int64_t *system)
{
    struct rusage ru {};
    if (getrusage(RUSAGE_SELF, &ru) != 0)
        return false;
    *user = static_cast<std::int64_t>(ru.ru_utime.tv_sec) * 10000000 + ru.ru_utime.tv_usec * 10;
    *system = static_cast<std::int64_t>(ru.ru_stime.tv_sec) * 10000000 + ru.ru_stime.tv_usec * 10;
    return true;
}

std::uint32_t tick_count()
{
    struct timespec now {};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000 +
                                      static_cast<std::uint64_t>(now.tv_nsec / 1000000));
}

void sleep_milliseconds(std::uint32_t milliseconds)
{
    struct timespec wait {static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000};
    while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
    }
}

bool terminate_process(std::int32_t pid)
{
    return kill(static_cast<pid_t>(pid), SIGKILL) == 0 || handle_failed();
}

bool image_functions(FunctionSymbol **symbols, std::size_t *count, std::uintptr_t *code_start,
                     std::uintptr_t *code_end, std::uintptr_t **line_tables, std::size_t *line_table_count)
{
    *code_start = *code_end = 0;
    *symbols = nullptr;
    *count = 0;
    *line_tables = nullptr;
    *line_table_count = 0;
    int fd = open("/proc/self/exe", O_RDONLY);
    if (fd < 0)
        return false;
    struct stat st;
    char *image = nullptr;
    bool ok = fstat(fd, &st) == 0 && st.st_size > static_cast<off_t>(sizeof(Elf32_Ehdr));
    std::size_t size = ok ? static_cast<std::size_t>(st.st_size) : 0;
    if (ok) {
        image = static_cast<char *>(heap_alloc(size));
        std::size_t done = 0;
        while (image && done < size) {
            ssize_t n = read(fd, image + done, size - done);
            if (n <= 0)
                break;
            done += static_cast<std::size_t>(n);
        }
        ok = image && done == size;
    }
    close(fd);
    FunctionSymbol *out = nullptr;
    std::size_t found = 0;
    auto inside = [size](std::size_t offset, std::size_t length) { return offset <= size && length <= size - offset; };
    const auto *eh = reinterpret_cast<const Elf32_Ehdr *>(image);
    ok = ok && std::memcmp(eh->e_ident, ELFMAG, SELFMAG) == 0 && eh->e_ident[EI_CLASS] == ELFCLASS32 &&
         eh->e_shentsize == sizeof(Elf32_Shdr) && inside(eh->e_shoff, std::size_t{eh->e_shnum} * sizeof(Elf32_Shdr));
    const Elf32_Shdr *symtab = nullptr, *strtab = nullptr;
    if (ok) {
        const auto *sh = reinterpret_cast<const Elf32_Shdr *>(image + eh->e_shoff);
        for (unsigned i = 0; i < eh->e_shnum && !symtab; ++i)
            if (sh[i].sh_type == SHT_SYMTAB && sh[i].sh_link < eh->e_shnum) {
                symtab = &sh[i];
                strtab = &sh[sh[i].sh_link];
            }
        ok = symtab && inside(symtab->sh_offset, symtab->sh_size) && inside(strtab->sh_offset, strtab->sh_size);
    }
    // The load bias of a position-independent image (0 otherwise): the
    // first object dl_iterate_phdr reports is the program.
    std::uintptr_t bias = 0;
    dl_iterate_phdr(
        [](struct dl_phdr_info *info, std::size_t, void *data) {
            *static_cast<std::uintptr_t *>(data) = info->dlpi_addr;
            return 1;
        },
        &bias);
    if (ok) {
        const auto *sym = reinterpret_cast<const Elf32_Sym *>(image + symtab->sh_offset);
        std::size_t n = symtab->sh_size / sizeof(Elf32_Sym);
        std::size_t names = 0;
        const auto *sh = reinterpret_cast<const Elf32_Shdr *>(image + eh->e_shoff);
        // Functions, and the untyped global symbols of code sections (what
        // a COFF object's routines become in the link).
        auto is_function = [&](const Elf32_Sym &y) {
            if (y.st_value == 0 || y.st_name >= strtab->sh_size)
                return false;
            if (ELF32_ST_TYPE(y.st_info) == STT_FUNC)
                return true;
            return ELF32_ST_TYPE(y.st_info) == STT_NOTYPE && ELF32_ST_BIND(y.st_info) != STB_LOCAL &&
                   y.st_shndx != SHN_UNDEF && y.st_shndx < eh->e_shnum && (sh[y.st_shndx].sh_flags & SHF_EXECINSTR);
        };
        std::uintptr_t low = ~std::uintptr_t{0}, high = 0;
        for (unsigned i = 0; i < eh->e_shnum; ++i)
            if ((sh[i].sh_flags & SHF_EXECINSTR) && (sh[i].sh_flags & SHF_ALLOC)) {
                low = std::min<std::uintptr_t>(low, sh[i].sh_addr);
                high = std::max<std::uintptr_t>(high, sh[i].sh_addr + sh[i].sh_size);
            }
        if (low < high) {
            *code_start = low + bias;
            *code_end = high + bias;
        }
        // The statement-number tables: defined symbols whose names (the
        // COFF names without their leading "_") begin "rzv_ssn_".
        const char *prefix = ssn::symbol_prefix + 1;
        auto is_line_table = [&](const Elf32_Sym &y) {
            return y.st_shndx != SHN_UNDEF && y.st_value != 0 && y.st_name < strtab->sh_size &&
                   ELF32_ST_TYPE(y.st_info) != STT_FUNC &&
                   std::strncmp(image + strtab->sh_offset + y.st_name, prefix, ssn::symbol_prefix_length - 1) == 0;
        };
        std::size_t tables = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (is_function(sym[i])) {
                ++found;
                names += std::strlen(image + strtab->sh_offset + sym[i].st_name) + 1;
            } else if (is_line_table(sym[i])) {
                ++tables;
            }
        }
        if (tables > 0) {
            *line_tables = static_cast<std::uintptr_t *>(heap_alloc(tables * sizeof(std::uintptr_t)));
            for (std::size_t i = 0; *line_tables && i < n; ++i)
                if (is_line_table(sym[i]))
                    (*line_tables)[(*line_table_count)++] = sym[i].st_value + bias;
        }
        out = static_cast<FunctionSymbol *>(heap_alloc(found * sizeof(FunctionSymbol) + names + 1));
        ok = out != nullptr && found > 0;
        char *text = out ? reinterpret_cast<char *>(out + found) : nullptr;
        std::size_t k = 0;
        for (std::size_t i = 0; ok && i < n; ++i)
            if (is_function(sym[i])) {
                const char *name = image + strtab->sh_offset + sym[i].st_name;
                std::size_t len = std::strlen(name);
                std::memcpy(text, name, len + 1);
                // The test link spells a COFF name's "@" (module procedures,
                // "MOD@_PROC_") as 0x01, which ld.lld does not take for a
                // symbol version.
                std::replace(text, text + len, '\x01', '@');
                out[k++] = {sym[i].st_value + bias, sym[i].st_size, text};
                text += len + 1;
            }
        if (ok)
            std::sort(out, out + found, [](const FunctionSymbol &a, const FunctionSymbol &b) { return a.start < b.start; });
    }
    heap_free(image);
    if (!ok) {
        heap_free(out);
        heap_free(*line_tables);
        *line_tables = nullptr;
        *line_table_count = 0;
        return false;
    }
    *symbols = out;
    *count = found;
    return true;
}

bool beep(std::uint32_t, std::uint32_t duration)
{
    if (isatty(2))
        write_all(2, "\a", 1);
    sleep_milliseconds(duration);
    return true;
}

bool readable(const void *address, std::size_t size)
{
    // A write from the memory into a pipe fails with EFAULT where it cannot
    // be read.
    static int probe[2] = {-1, -1};
    if (probe[0] < 0 && pipe(probe) != 0)
        return false;
    ssize_t n = write(probe[1], address, size);
    bool ok = n == static_cast<ssize_t>(size);
    char sink[64];
    while (n > 0) {
        ssize_t m = read(probe[0], sink, static_cast<std::size_t>(n) < sizeof sink ? static_cast<std::size_t>(n) : sizeof sink);
        if (m <= 0)
            break;
        n -= m;
    }
    return ok;
}

namespace {

pthread_mutex_t service_mutex = PTHREAD_MUTEX_INITIALIZER;

} // namespace

void service_lock()
{
    pthread_mutex_lock(&service_mutex);
}

void service_unlock()
{
    pthread_mutex_unlock(&service_mutex);
}

struct Timer {
    pthread_t thread;
    pthread_mutex_t lock;
    pthread_cond_t event;
    bool cancelled;
    struct timespec due;
    TimerRoutine routine;
    void *argument;
};

namespace {

void *timer_thread(void *p)
{
    auto *t = static_cast<Timer *>(p);
    pthread_mutex_lock(&t->lock);
    int rc = 0;
    while (!t->cancelled && rc != ETIMEDOUT)
        rc = pthread_cond_timedwait(&t->event, &t->lock, &t->due);
    bool run = !t->cancelled;
    pthread_mutex_unlock(&t->lock);
    if (run)
        t->routine(t->argument);
    return nullptr;
}

} // namespace

Timer *start_timer(std::uint32_t milliseconds, TimerRoutine routine, void *argument)
{
    auto *t = static_cast<Timer *>(heap_alloc_zeroed(sizeof(Timer)));
    if (!t)
        return nullptr;
    pthread_mutex_init(&t->lock, nullptr);
    pthread_cond_init(&t->event, nullptr);
    clock_gettime(CLOCK_REALTIME, &t->due);
    t->due.tv_sec += static_cast<time_t>(milliseconds / 1000);
    t->due.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000;
    if (t->due.tv_nsec >= 1000000000) {
        t->due.tv_nsec -= 1000000000;
        ++t->due.tv_sec;
    }
    t->routine = routine;
    t->argument = argument;
    if (pthread_create(&t->thread, nullptr, timer_thread, t) != 0) {
        heap_free(t);
        return nullptr;
    }
    return t;
}

void stop_timer(Timer *t)
{
    if (!t)
        return;
    pthread_mutex_lock(&t->lock);
    t->cancelled = true;
    pthread_cond_signal(&t->event);
    pthread_mutex_unlock(&t->lock);
    if (!pthread_equal(t->thread, pthread_self()))
        pthread_join(t->thread, nullptr);
    else
        pthread_detach(t->thread);
    heap_free(t);
}

struct Thread {
    pthread_t thread;
    ThreadRoutine routine;
    void *argument;
};

namespace {

void *thread_body(void *p)
{
    auto *t = static_cast<Thread *>(p);
    t->routine(t->argument);
    return nullptr;
}

} // namespace

Thread *start_thread(ThreadRoutine routine, void *argument, std::int32_t *error)
{
    auto *t = static_cast<Thread *>(heap_alloc_zeroed(sizeof(Thread)));
    if (!t) {
        *error = ENOMEM;
        return nullptr;
    }
    t->routine = routine;
    t->argument = argument;
    int rc = pthread_create(&t->thread, nullptr, thread_body, t);
    if (rc != 0) {
        *error = rc;
        heap_free(t);
        return nullptr;
    }
    return t;
}

bool join_thread(Thread *t, std::int32_t *error)
{
    int rc = pthread_join(t->thread, nullptr);
    heap_free(t);
    if (rc != 0) {
        *error = rc;
        return false;
    }
    return true;
}

void yield_thread()
{
    sched_yield();
}

std::int32_t processor_count()
{
    // The processors the process may run on (its affinity), else those online.
    cpu_set_t set;
    if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0)
        return static_cast<std::int32_t>(CPU_COUNT(&set));
    long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n < 1 ? 1 : static_cast<std::int32_t>(n);
}

bool user_name(char *buffer, std::size_t size)
{
    const char *name = std::getenv("USER");
    if (!name)
        name = std::getenv("LOGNAME");
    if (!name || std::strlen(name) + 1 > size)
        return false;
    std::strcpy(buffer, name);
    return true;
}

bool host_name(char *buffer, std::size_t size)
{
    if (gethostname(buffer, size) != 0)
        return false;
    buffer[size - 1] = '\0';
    return true;
}

std::int32_t process_id()
{
    return static_cast<std::int32_t>(getpid());
}

bool change_directory(const char *name)
{
    return chdir(name) == 0 || handle_failed(name);
}

bool start_command(const char *line, bool wait)
{
    std::fflush(nullptr);
    pid_t child = fork();
    if (child < 0)
        return handle_failed();
    if (child == 0) {
        execl("/bin/sh", "sh", "-c", line, static_cast<char *>(nullptr));
        _exit(127);
    }
    if (wait) {
        int status;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }
    return true;
}

Handle standard_handle(StdStream which)
{
    return static_cast<Handle>(which);
}

bool handle_usable(Handle h)
{
    struct stat st;
    int saved = errno;
    bool ok = fstat(static_cast<int>(h), &st) == 0;
    errno = saved;
    return ok;
}

bool is_terminal(Handle h)
{
    int saved = errno;
    bool yes = isatty(static_cast<int>(h)) == 1;
    errno = saved;
    return yes;
}

bool write_all(Handle h, const void *data, std::size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        ssize_t n = write(static_cast<int>(h), p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

long read_some(Handle h, void *data, std::size_t size)
{
    for (;;) {
        ssize_t n = read(static_cast<int>(h), data, size);
        if (n < 0 && errno == EINTR)
            continue;
        return static_cast<long>(n);
    }
}

bool append_line(const char *file_name, const char *text, std::size_t size)
{
    int fd = open(file_name, O_WRONLY | O_CREAT | O_APPEND, 0666);
    if (fd < 0)
        return false;
    bool ok = write_all(fd, text, size) && write_all(fd, line_end, line_end_size);
    if (close(fd) != 0)
        ok = false;
    return ok;
}

bool allocate_console()
{
    return true;
}

bool console_line(const char *text, std::size_t size)
{
    return write_all(STDERR_FILENO, text, size) && write_all(STDERR_FILENO, line_end, line_end_size);
}

void message_box(const char *text, const char *caption)
{
    console_line(caption, std::strlen(caption));
    console_line(text, std::strlen(text));
}

bool message_box_yes_no(const char *text, const char *caption, void *)
{
    // No message boxes here: the text goes to standard error, the answer
    // is Yes.
    console_line(caption, std::strlen(caption));
    console_line(text, std::strlen(text));
    return true;
}

void *executable_alloc(std::size_t size)
{
    void *block = mmap(nullptr, size, PROT_READ | PROT_WRITE | PROT_EXEC, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    return block == MAP_FAILED ? nullptr : block;
}

void executable_free(void *block, std::size_t size)
{
    if (block)
        munmap(block, size);
}

void *heap_alloc(std::size_t size)
{
    return std::malloc(size == 0 ? 1 : size);
}

void *heap_alloc_zeroed(std::size_t size)
{
    return std::calloc(1, size == 0 ? 1 : size);
}

void heap_free(void *block)
{
    std::free(block);
}

std::int32_t platform_id()
{
    return 2;
}

bool performance_counter(std::int64_t *value)
{
    timespec ts;
    if (clock_gettime(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    *value = static_cast<std::int64_t>(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    return true;
}

bool performance_frequency(std::int64_t *value)
{
    timespec ts;
    if (clock_getres(CLOCK_MONOTONIC, &ts) != 0)
        return false;
    *value = 1000000000;
    return true;
}

const char *command_line()
{
    if (built_command_line)
        return built_command_line;
    // Blanks separate the arguments; an argument with a blank (or an empty
    // one) is put in double quotes; a double quote is written \".
    // The program may have taken arguments out of the vector since (it
    // ends at a null pointer then).
    int argc = 0;
    while (argc < saved_argc && saved_argv[argc])
        ++argc;
    std::size_t size = 1;
    for (int i = 0; i < argc; ++i)
        size += 2 * std::strlen(saved_argv[i]) + 3;
    char *text = static_cast<char *>(heap_alloc(size));
    if (!text)
        return "";
    char *out = text;
    for (int i = 0; i < argc; ++i) {
        const char *arg = saved_argv[i];
        bool quote = *arg == '\0' || std::strchr(arg, ' ') != nullptr;
        if (i > 0)
            *out++ = ' ';
        if (quote)
            *out++ = '"';
        for (const char *p = arg; *p; ++p) {
            if (*p == '"' && i > 0)
                *out++ = '\\';
            *out++ = *p;
        }
        if (quote)
            *out++ = '"';
    }
    *out = '\0';
    built_command_line = text;
    return text;
}

long environment_value(const char *name, char *buffer, std::size_t size)
{
    const char *value = std::getenv(name);
    if (!value)
        return -1;
    std::size_t n = std::strlen(value);
    if (n + 1 > size)
        return -1;
    std::memcpy(buffer, value, n + 1);
    return static_cast<long>(n);
}

std::int32_t executable_subsystem()
{
    return 3;
}

bool adjusts_fdiv()
{
    return false;
}

void keep_system_awake() {}

namespace {

BreakHandler break_handler;

void on_break_signal(int number)
{
    if (break_handler && break_handler(number == SIGINT ? 0 : 1))
        return;
    struct sigaction plain {};
    plain.sa_handler = SIG_DFL;
    sigemptyset(&plain.sa_mask);
    sigaction(number, &plain, nullptr);
    raise(number);
}

} // namespace

bool install_break_handler(BreakHandler handler)
{
    break_handler = handler;
    struct sigaction on {};
    on.sa_handler = on_break_signal;
    sigemptyset(&on.sa_mask);
    on.sa_flags = SA_RESTART;
    return sigaction(SIGINT, &on, nullptr) == 0 && sigaction(SIGQUIT, &on, nullptr) == 0;
}

void exit_process(std::int32_t code)
{
    std::exit(code);
}

void abort_process()
{
    std::abort();
}

} // namespace rzv::platform

#endif
