// Win32 side of the run-time platform layer (the DLL build).
#ifdef _WIN32

#include "rt_platform.h"

#include "../coff_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <direct.h>
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>
#include <windows.h>

#include <vector>

namespace rzv::platform {

namespace {

HANDLE as_handle(Handle h)
{
    return reinterpret_cast<HANDLE>(h);
}

HANDLE console_output = INVALID_HANDLE_VALUE;
bool console_output_tried;

std::uint32_t mode_of(unsigned mode)
{
    std::uint32_t m = mode & 0x1ffu;
    if ((mode & _S_IFMT) == _S_IFDIR)
        m |= 0x4000;
    else if ((mode & _S_IFMT) == _S_IFREG)
        m |= 0x8000;
    else if ((mode & _S_IFMT) == _S_IFIFO)
        m |= 0x1000;
    else if ((mode & _S_IFMT) == _S_IFCHR)
        m |= 0x2000;
    return m;
}

} // namespace

Stream standard_stream(StdStream which)
{
    return which == std_input ? stdin : (which == std_output ? stdout : stderr);
}

Handle stream_descriptor(Stream s)
{
    return s ? _fileno(s) : no_handle;
}

char *read_line(Stream s, char *buffer, int size)
{
    // Standard streams are in text mode: the C run time folds the pair.
    return std::fgets(buffer, size, s);
}

bool path_status(const char *name, FileStatus *st)
{
    struct _stati64 s;
    if (_stati64(name, &s) != 0)
        return false;
    st->mode = mode_of(s.st_mode);
    st->size = s.st_size;
    st->access_time = s.st_atime;
    st->modify_time = s.st_mtime;
    st->change_time = s.st_ctime;
    return true;
}

Handle fd_open(const char *name, int flags, int permission)
{
    int f = (flags & fd_read_write) ? _O_RDWR : ((flags & fd_write_only) ? _O_WRONLY : _O_RDONLY);
    if (flags & fd_create)
        f |= _O_CREAT;
    if (flags & fd_truncate)
        f |= _O_TRUNC;
    if (flags & fd_exclusive)
        f |= _O_EXCL;
    f |= (flags & fd_binary) ? _O_BINARY : _O_TEXT;
    int pmode = ((permission & 0400) ? _S_IREAD : 0) | ((permission & 0200) ? _S_IWRITE : 0);
    return _open(name, f, pmode);
}

long fd_read(Handle fd, void *data, std::size_t size)
{
    unsigned n = size > 0x40000000 ? 0x40000000u : static_cast<unsigned>(size);
    return _read(static_cast<int>(fd), data, n);
}

long fd_write(Handle fd, const void *data, std::size_t size)
{
    const char *p = static_cast<const char *>(data);
    std::size_t left = size;
    while (left > 0) {
        unsigned n = left > 0x40000000 ? 0x40000000u : static_cast<unsigned>(left);
        int done = _write(static_cast<int>(fd), p, n);
        if (done <= 0)
            return -1;
        p += done;
        left -= static_cast<std::size_t>(done);
    }
    return static_cast<long>(size);
}

std::int64_t fd_seek(Handle fd, std::int64_t offset, int origin)
{
    int whence = origin == seek_set ? SEEK_SET : (origin == seek_current ? SEEK_CUR : SEEK_END);
    return _lseeki64(static_cast<int>(fd), offset, whence);
}

bool fd_close(Handle fd)
{
    return _close(static_cast<int>(fd)) == 0;
}

bool fd_unlink(const char *name)
{
    return _unlink(name) == 0;
}

bool fd_status(Handle fd, FileStatus *st)
{
    struct _stati64 s;
    if (_fstati64(static_cast<int>(fd), &s) != 0)
        return false;
    st->mode = mode_of(s.st_mode);
    st->size = s.st_size;
    st->access_time = s.st_atime;
    st->modify_time = s.st_mtime;
    st->change_time = s.st_ctime;
    return true;
}

bool fd_set_size(Handle fd, std::int64_t size)
{
    return _chsize_s(static_cast<int>(fd), size) == 0;
}

bool fd_is_terminal(Handle fd)
{
    return _isatty(static_cast<int>(fd)) != 0;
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

Handle file_open(const char *name, std::uint32_t access, std::uint32_t disposition, std::uint32_t flags)
{
    HANDLE h = CreateFileA(name, access, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, disposition, flags, nullptr);
    return h == INVALID_HANDLE_VALUE ? no_handle : reinterpret_cast<Handle>(h);
}

bool file_read(Handle h, void *data, std::uint32_t size, std::uint32_t *done)
{
    DWORD n = 0;
    BOOL ok = ReadFile(as_handle(h), data, size, &n, nullptr);
    *done = n;
    return ok != 0;
}

bool file_write(Handle h, const void *data, std::uint32_t size, std::uint32_t *done)
{
    DWORD n = 0;
    BOOL ok = WriteFile(as_handle(h), data, size, &n, nullptr);
    *done = n;
    return ok != 0;
}

bool file_seek(Handle h, std::int64_t distance, int origin, std::int64_t *position)
{
    LARGE_INTEGER d, p;
    d.QuadPart = distance;
    DWORD method = origin == seek_set ? FILE_BEGIN : (origin == seek_current ? FILE_CURRENT : FILE_END);
    if (!SetFilePointerEx(as_handle(h), d, &p, method))
        return false;
    if (position)
        *position = p.QuadPart;
    return true;
}

bool file_size(Handle h, std::int64_t *size)
{
    LARGE_INTEGER s;
    if (!GetFileSizeEx(as_handle(h), &s))
        return false;
    *size = s.QuadPart;
    return true;
}

bool file_set_size(Handle h, std::int64_t size)
{
    LARGE_INTEGER at;
    at.QuadPart = size;
    return SetFilePointerEx(as_handle(h), at, nullptr, FILE_BEGIN) && SetEndOfFile(as_handle(h));
}

bool file_close(Handle h)
{
    return CloseHandle(as_handle(h)) != 0;
}

bool file_delete(const char *name)
{
    return DeleteFileA(name) != 0;
}

std::uint32_t file_attributes(const char *name)
{
    return GetFileAttributesA(name);
}

bool set_read_only(const char *name, bool read_only)
{
    DWORD a = GetFileAttributesA(name);
    if (a == INVALID_FILE_ATTRIBUTES)
        return false;
    a = read_only ? (a | FILE_ATTRIBUTE_READONLY) : (a & ~static_cast<DWORD>(FILE_ATTRIBUTE_READONLY));
    return SetFileAttributesA(name, a) != 0;
}

bool rename_file(const char *from, const char *to)
{
    return MoveFileA(from, to) != 0;
}

std::uint32_t file_device_type(Handle h)
{
    DWORD type = GetFileType(as_handle(h));
    return type == FILE_TYPE_CHAR ? 0x2000u : (type == FILE_TYPE_PIPE ? 0x1000u : 0u);
}

std::uint32_t last_error()
{
    return GetLastError();
}

std::size_t system_error_text(std::uint32_t number, char *buffer, std::size_t size)
{
    DWORD room = size > 256 ? 256 : static_cast<DWORD>(size);
    return FormatMessageA(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, number, 0x409,
                          buffer, room, nullptr);
}

char *create_temporary(const char *dir, const char *prefix)
{
    for (int attempt = 0; attempt < 1000; ++attempt) {
        char *name = _tempnam(dir, prefix);
        if (!name)
            return nullptr;
        int fd = _open(name, _O_RDWR | _O_CREAT | _O_EXCL | _O_BINARY, _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            _close(fd);
            std::size_t n = std::strlen(name) + 1;
            char *copy = static_cast<char *>(heap_alloc(n));
            if (copy)
                std::memcpy(copy, name, n);
            std::free(name);
            return copy;
        }
        int saved = errno;
        std::free(name);
        if (saved != EEXIST) {
            errno = saved;
            return nullptr;
        }
    }
    return nullptr;
}

bool current_directory(char *buffer, std::size_t size)
{
    return _getcwd(buffer, static_cast<int>(size)) != nullptr;
}

void local_time(LocalTime *t)
{
    SYSTEMTIME st;
    GetLocalTime(&st);
    *t = {st.wYear, st.wMonth, st.wDay, st.wDayOfWeek, st.wHour, st.wMinute, st.wSecond, st.wMilliseconds};
}

bool zone_bias(std::int32_t *bias, bool *daylight)
{
    TIME_ZONE_INFORMATION tz;
    DWORD id = GetTimeZoneInformation(&tz);
    if (id == TIME_ZONE_ID_INVALID)
        return false;
    *daylight = id == TIME_ZONE_ID_DAYLIGHT;
    *bias = tz.Bias + (*daylight ? tz.DaylightBias : 0);
    return true;
}

bool set_local_time(const LocalTime &t)
{
    SYSTEMTIME st{};
    st.wYear = static_cast<WORD>(t.year);
    st.wMonth = static_cast<WORD>(t.month);
    st.wDay = static_cast<WORD>(t.day);
    st.wHour = static_cast<WORD>(t.hour);
    st.wMinute = static_cast<WORD>(t.minute);
    st.wSecond = static_cast<WORD>(t.second);
    st.wMilliseconds = static_cast<WORD>(t.millisecond);
    return SetLocalTime(&st) != 0;
}

bool process_times(std::int64_t *user, std::int64_t *system)
{
    FILETIME created, ended, kernel, user_time;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user_time))
        return false;
    *user = static_cast<std::int64_t>((static_cast<std::uint64_t>(user_time.dwHighDateTime) << 32) | user_time.dwLowDateTime);
    *system = static_cast<std::int64_t>((static_cast<std::uint64_t>(kernel.dwHighDateTime) << 32) | kernel.dwLowDateTime);
    return true;
}

std::uint32_t tick_count()
{
    return GetTickCount();
}

void sleep_milliseconds(std::uint32_t milliseconds)
{
    Sleep(milliseconds);
}

bool terminate_process(std::int32_t pid)
{
    HANDLE h = OpenProcess(PROCESS_ALL_ACCESS, FALSE, static_cast<DWORD>(pid));
    if (!h)
        return false;
    bool ended = TerminateProcess(h, 3) != 0;
    return CloseHandle(h) != 0 && ended;
}

namespace {

// One module of the process whose routines the traceback names.
struct ModuleFunctions {
    std::uintptr_t base;
    coff::Image image;
    bool run_time; // a run-time library read without symbols
};

// The base name of a module's file is one of the run-time libraries.
bool run_time_library(const char *path)
{
    const char *name = std::strrchr(path, '\\');
    name = name ? name + 1 : path;
    for (const char *dll : {"qbruni.dll", "qbrunf.dll", "qbrung.dll"})
        if (_stricmp(name, dll) == 0)
            return true;
    return false;
}

// Reads the symbol table of a module's file through a read-only mapping;
// every handle and the view are released on every path.
bool read_module(HMODULE module, ModuleFunctions *out)
{
    char path[MAX_PATH + 1];
    DWORD n = GetModuleFileNameA(module, path, sizeof path);
    if (n == 0 || n >= sizeof path)
        return false;
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bool ok = false;
    LARGE_INTEGER size;
    if (GetFileSizeEx(file, &size) && size.QuadPart > 0 && size.QuadPart < 0x7fffffff) {
        HANDLE mapping = CreateFileMappingA(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
        if (mapping) {
            const void *view = MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0);
            if (view) {
                ok = coff::read_image(static_cast<const unsigned char *>(view), static_cast<std::size_t>(size.QuadPart),
                                      &out->image);
                UnmapViewOfFile(view);
            }
            CloseHandle(mapping);
        }
    }
    CloseHandle(file);
    out->base = reinterpret_cast<std::uintptr_t>(module);
    out->run_time = ok && out->image.functions.empty() && run_time_library(path);
    return ok;
}

// The modules that a loaded module imports, depth first in import order,
// each once; only modules already mapped into the process are taken.
void read_imports(HMODULE module, std::vector<ModuleFunctions> *modules)
{
    auto base = reinterpret_cast<const unsigned char *>(module);
    auto *dos = reinterpret_cast<const IMAGE_DOS_HEADER *>(base);
    if (IsBadReadPtr(dos, sizeof *dos) || dos->e_magic != IMAGE_DOS_SIGNATURE)
        return;
    auto *nt = reinterpret_cast<const IMAGE_NT_HEADERS32 *>(base + dos->e_lfanew);
    if (IsBadReadPtr(nt, sizeof *nt) || nt->Signature != IMAGE_NT_SIGNATURE ||
        nt->OptionalHeader.NumberOfRvaAndSizes <= IMAGE_DIRECTORY_ENTRY_IMPORT)
        return;
    DWORD rva = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT].VirtualAddress;
    if (rva == 0)
        return;
    for (auto *d = reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR *>(base + rva);
         !IsBadReadPtr(d, sizeof *d) && (d->Name != 0 || d->TimeDateStamp != 0); ++d) {
        if (d->Name == 0)
            continue;
        HMODULE imported = GetModuleHandleA(reinterpret_cast<const char *>(base + d->Name));
        if (!imported)
            continue;
        bool seen = false;
        for (const ModuleFunctions &m : *modules)
            seen = seen || m.base == reinterpret_cast<std::uintptr_t>(imported);
        if (seen)
            continue;
        ModuleFunctions m{};
        if (!read_module(imported, &m))
            continue;
        modules->push_back(std::move(m));
        read_imports(imported, modules);
    }
}

} // namespace

bool image_functions(FunctionSymbol **symbols, std::size_t *count, std::uintptr_t *code_start,
                     std::uintptr_t *code_end, std::uintptr_t **line_tables, std::size_t *line_table_count)
{
    *code_start = *code_end = 0;
    *symbols = nullptr;
    *count = 0;
    *line_tables = nullptr;
    *line_table_count = 0;
    std::vector<ModuleFunctions> modules;
    HMODULE exe = GetModuleHandleA(nullptr);
    ModuleFunctions first{};
    if (!exe || !read_module(exe, &first))
        return false;
    modules.push_back(std::move(first));
    read_imports(exe, &modules);
    // One entry per routine, and one without a name (or the run-time
    // libraries' "rzvDummy") over the code of a module without symbols.
    std::size_t found = 0, names = 0, tables = 0;
    for (const ModuleFunctions &m : modules)
        tables += m.image.line_tables.size();
    if (tables > 0 && (*line_tables = static_cast<std::uintptr_t *>(heap_alloc(tables * sizeof(std::uintptr_t)))))
        for (const ModuleFunctions &m : modules)
            for (std::uint32_t rva : m.image.line_tables)
                (*line_tables)[(*line_table_count)++] = m.base + rva;
    for (const ModuleFunctions &m : modules) {
        found += m.image.functions.empty() ? 1 : m.image.functions.size();
        for (const coff::Function &f : m.image.functions)
            names += f.name.size() + 1;
    }
    static const char dummy[] = "rzvDummy";
    auto *out = static_cast<FunctionSymbol *>(heap_alloc(found * sizeof(FunctionSymbol) + names + 1));
    if (!out) {
        heap_free(*line_tables);
        *line_tables = nullptr;
        *line_table_count = 0;
        return false;
    }
    char *text = reinterpret_cast<char *>(out + found);
    std::size_t k = 0;
    std::uintptr_t low = ~std::uintptr_t{0}, high = 0;
    for (const ModuleFunctions &m : modules) {
        std::uintptr_t start = m.base + m.image.code_rva, end = start + m.image.code_size;
        low = std::min(low, start);
        high = std::max(high, end);
        if (m.image.functions.empty()) {
            out[k++] = {start, m.image.code_size, m.run_time ? dummy : nullptr};
            continue;
        }
        const std::vector<coff::Function> &f = m.image.functions;
        for (std::size_t i = 0; i < f.size(); ++i) {
            std::uintptr_t at = m.base + f[i].rva;
            std::uintptr_t next = i + 1 < f.size() ? m.base + f[i + 1].rva : end;
            // The traceback writes each name with one leading "_".
            const std::string &name = f[i].name;
            std::size_t skip = !name.empty() && name[0] == '_' ? 1 : 0;
            std::memcpy(text, name.c_str() + skip, name.size() - skip + 1);
            out[k++] = {at, next > at ? next - at : 0, text};
            text += name.size() - skip + 1;
        }
    }
    std::sort(out, out + k, [](const FunctionSymbol &a, const FunctionSymbol &b) { return a.start < b.start; });
    *symbols = out;
    *count = k;
    if (low < high) {
        *code_start = low;
        *code_end = high;
    }
    return true;
}

bool beep(std::uint32_t frequency, std::uint32_t duration)
{
    return Beep(frequency, duration) != 0;
}

bool readable(const void *address, std::size_t size)
{
    return !IsBadReadPtr(address, size);
}

namespace {

SRWLOCK service_mutex = SRWLOCK_INIT;

} // namespace

void service_lock()
{
    AcquireSRWLockExclusive(&service_mutex);
}

void service_unlock()
{
    ReleaseSRWLockExclusive(&service_mutex);
}

struct Timer {
    HANDLE thread;
    HANDLE event;
    DWORD milliseconds;
    TimerRoutine routine;
    void *argument;
};

namespace {

DWORD WINAPI timer_thread(void *p)
{
    auto *t = static_cast<Timer *>(p);
    if (WaitForSingleObject(t->event, t->milliseconds) == WAIT_TIMEOUT)
        t->routine(t->argument);
    return 0;
}

} // namespace

Timer *start_timer(std::uint32_t milliseconds, TimerRoutine routine, void *argument)
{
    auto *t = static_cast<Timer *>(heap_alloc_zeroed(sizeof(Timer)));
    if (!t)
        return nullptr;
    t->event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    t->milliseconds = milliseconds;
    t->routine = routine;
    t->argument = argument;
    t->thread = t->event ? CreateThread(nullptr, 0, timer_thread, t, 0, nullptr) : nullptr;
    if (!t->thread) {
        if (t->event)
            CloseHandle(t->event);
        heap_free(t);
        return nullptr;
    }
    SetThreadPriority(t->thread, THREAD_PRIORITY_HIGHEST);
    return t;
}

void stop_timer(Timer *t)
{
    if (!t)
        return;
    SetEvent(t->event);
    if (GetThreadId(t->thread) != GetCurrentThreadId())
        WaitForSingleObject(t->thread, INFINITE);
    CloseHandle(t->thread);
    CloseHandle(t->event);
    heap_free(t);
}

struct Thread {
    HANDLE thread;
    ThreadRoutine routine;
    void *argument;
};

namespace {

DWORD WINAPI thread_body(void *p)
{
    auto *t = static_cast<Thread *>(p);
    t->routine(t->argument);
    return 0;
}

} // namespace

Thread *start_thread(ThreadRoutine routine, void *argument, std::int32_t *error)
{
    auto *t = static_cast<Thread *>(heap_alloc_zeroed(sizeof(Thread)));
    if (!t) {
        *error = ERROR_NOT_ENOUGH_MEMORY;
        return nullptr;
    }
    t->routine = routine;
    t->argument = argument;
    t->thread = CreateThread(nullptr, 0, thread_body, t, 0, nullptr);
    if (!t->thread) {
        *error = static_cast<std::int32_t>(GetLastError());
        heap_free(t);
        return nullptr;
    }
    return t;
}

bool join_thread(Thread *t, std::int32_t *error)
{
    bool ok = WaitForSingleObject(t->thread, INFINITE) == WAIT_OBJECT_0;
    if (!ok)
        *error = static_cast<std::int32_t>(GetLastError());
    CloseHandle(t->thread);
    heap_free(t);
    return ok;
}

void yield_thread()
{
    SwitchToThread();
}

std::int32_t processor_count()
{
    // The processors the process may run on (its affinity), else the system's.
    DWORD_PTR process = 0, system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) && process) {
        std::int32_t n = 0;
        for (; process; process &= process - 1)
            ++n;
        return n;
    }
    SYSTEM_INFO info;
    GetSystemInfo(&info);
    return info.dwNumberOfProcessors < 1 ? 1 : static_cast<std::int32_t>(info.dwNumberOfProcessors);
}

bool user_name(char *buffer, std::size_t size)
{
    // The logon name as the system's logon sets it for the process (no
    // further DLL than KERNEL32 is imported).
    DWORD n = GetEnvironmentVariableA("USERNAME", buffer, static_cast<DWORD>(size));
    return n > 0 && n < size;
}

bool host_name(char *buffer, std::size_t size)
{
    DWORD n = static_cast<DWORD>(size);
    return GetComputerNameA(buffer, &n) != 0;
}

std::int32_t process_id()
{
    return static_cast<std::int32_t>(GetCurrentProcessId());
}

bool change_directory(const char *name)
{
    return SetCurrentDirectoryA(name) != 0;
}

bool start_command(const char *line, bool wait)
{
    std::size_t n = std::strlen(line);
    char *copy = static_cast<char *>(std::malloc(n + 1));
    if (!copy) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    std::memcpy(copy, line, n + 1);
    STARTUPINFOA si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    BOOL ok = CreateProcessA(nullptr, copy, nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si, &pi);
    std::free(copy);
    if (!ok)
        return false;
    if (wait)
        WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

Handle standard_handle(StdStream which)
{
    static const DWORD ids[] = {STD_INPUT_HANDLE, STD_OUTPUT_HANDLE, STD_ERROR_HANDLE};
    HANDLE h = GetStdHandle(ids[which]);
    if (h == nullptr || h == INVALID_HANDLE_VALUE)
        return no_handle;
    return reinterpret_cast<Handle>(h);
}

bool handle_usable(Handle h)
{
    if (h == no_handle)
        return false;
    DWORD saved = GetLastError();
    SetLastError(NO_ERROR);
    bool ok = GetFileType(as_handle(h)) != FILE_TYPE_UNKNOWN || GetLastError() == NO_ERROR;
    SetLastError(saved);
    return ok;
}

bool is_terminal(Handle h)
{
    DWORD mode;
    return h != no_handle && GetFileType(as_handle(h)) == FILE_TYPE_CHAR &&
           GetConsoleMode(as_handle(h), &mode) != 0;
}

bool write_all(Handle h, const void *data, std::size_t size)
{
    const char *p = static_cast<const char *>(data);
    while (size > 0) {
        DWORD done = 0;
        DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
        if (!WriteFile(as_handle(h), p, chunk, &done, nullptr) || done == 0)
            return false;
        p += done;
        size -= done;
    }
    return true;
}

long read_some(Handle h, void *data, std::size_t size)
{
    DWORD done = 0;
    DWORD chunk = size > 0x40000000 ? 0x40000000 : static_cast<DWORD>(size);
    if (!ReadFile(as_handle(h), data, chunk, &done, nullptr))
        return GetLastError() == ERROR_BROKEN_PIPE ? 0 : -1;
    return static_cast<long>(done);
}

bool append_line(const char *file_name, const char *text, std::size_t size)
{
    HANDLE f = CreateFileA(file_name, FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                           OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (f == INVALID_HANDLE_VALUE)
        return false;
    Handle h = reinterpret_cast<Handle>(f);
    bool ok = write_all(h, text, size) && write_all(h, line_end, line_end_size);
    if (!CloseHandle(f))
        ok = false;
    return ok;
}

bool allocate_console()
{
    return AllocConsole() != 0;
}

bool console_line(const char *text, std::size_t size)
{
    if (!console_output_tried) {
        console_output_tried = true;
        console_output = CreateFileA("CONOUT$", GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                     nullptr, OPEN_EXISTING, 0, nullptr);
    }
    Handle h = console_output != INVALID_HANDLE_VALUE ? reinterpret_cast<Handle>(console_output)
                                                      : standard_handle(std_error);
    if (h == no_handle)
        return false;
    return write_all(h, text, size) && write_all(h, line_end, line_end_size);
}

void message_box(const char *text, const char *caption)
{
    MessageBoxA(nullptr, text, caption, MB_OK | MB_ICONINFORMATION);
}

bool message_box_yes_no(const char *text, const char *caption, void *owner)
{
    int answer = MessageBoxA(static_cast<HWND>(owner), text, caption, MB_YESNO | MB_ICONINFORMATION);
    return answer != IDNO;
}

void *executable_alloc(std::size_t size)
{
    return VirtualAlloc(nullptr, size, MEM_RESERVE | MEM_COMMIT, PAGE_EXECUTE_READWRITE);
}

void executable_free(void *block, std::size_t)
{
    if (block)
        VirtualFree(block, 0, MEM_RELEASE);
}

void *heap_alloc(std::size_t size)
{
    return HeapAlloc(GetProcessHeap(), 0, size == 0 ? 1 : size);
}

void *heap_alloc_zeroed(std::size_t size)
{
    return HeapAlloc(GetProcessHeap(), HEAP_ZERO_MEMORY, size == 0 ? 1 : size);
}

void heap_free(void *block)
{
    if (block)
        HeapFree(GetProcessHeap(), 0, block);
}

std::int32_t platform_id()
{
    // Every system this library runs on is of the NT family.
    return VER_PLATFORM_WIN32_NT;
}

bool performance_counter(std::int64_t *value)
{
    LARGE_INTEGER v;
    if (!QueryPerformanceCounter(&v))
        return false;
    *value = v.QuadPart;
    return true;
}

bool performance_frequency(std::int64_t *value)
{
    LARGE_INTEGER v;
    if (!QueryPerformanceFrequency(&v) || v.QuadPart == 0)
        return false;
    *value = v.QuadPart;
    return true;
}

const char *command_line()
{
    const char *text = GetCommandLineA();
    return text ? text : "";
}

long environment_value(const char *name, char *buffer, std::size_t size)
{
    DWORD limit = size > 0x7fffffff ? 0x7fffffff : static_cast<DWORD>(size);
    SetLastError(NO_ERROR);
    DWORD n = GetEnvironmentVariableA(name, buffer, limit);
    if (n == 0) {
        // Not set, or set to an empty value.
        if (GetLastError() == ERROR_ENVVAR_NOT_FOUND || limit == 0)
            return -1;
        buffer[0] = '\0';
        return 0;
    }
    if (n >= limit)
        return -1;
    return static_cast<long>(n);
}

std::int32_t executable_subsystem()
{
    // The image of the program is mapped already: its headers give the
    // subsystem.
    const unsigned char *image = reinterpret_cast<const unsigned char *>(GetModuleHandleA(nullptr));
    if (!image || image[0] != 'M' || image[1] != 'Z')
        return -1;
    std::uint32_t pe;
    std::memcpy(&pe, image + 60, 4);
    const unsigned char *sig = image + pe;
    if (std::memcmp(sig, "PE\0\0", 4) != 0)
        return -1;
    std::uint16_t subsystem;
    std::memcpy(&subsystem, sig + 92, 2);
    return subsystem;
}

bool adjusts_fdiv()
{
    HMODULE crt = GetModuleHandleA("msvcrt.dll");
    if (!crt)
        return false;
    const int *adjust = reinterpret_cast<const int *>(GetProcAddress(crt, "_adjust_fdiv"));
    return adjust && *adjust != 0;
}

void keep_system_awake()
{
    using Setter = EXECUTION_STATE(WINAPI *)(EXECUTION_STATE);
    static Setter setter;
    static bool looked_up;
    if (!looked_up) {
        looked_up = true;
        HMODULE kernel = GetModuleHandleA("KERNEL32.DLL");
        if (kernel)
            setter = reinterpret_cast<Setter>(
                reinterpret_cast<void (*)()>(GetProcAddress(kernel, "SetThreadExecutionState")));
    }
    if (setter)
        setter(ES_CONTINUOUS | ES_SYSTEM_REQUIRED);
}

namespace {

BreakHandler break_handler;

BOOL WINAPI on_console_event(DWORD event)
{
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT)
        return FALSE;
    return break_handler && break_handler(static_cast<std::int32_t>(event)) ? TRUE : FALSE;
}

} // namespace

bool install_break_handler(BreakHandler handler)
{
    break_handler = handler;
    return SetConsoleCtrlHandler(on_console_event, TRUE) != 0;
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
