// Win32 side of the run-time platform layer (the DLL build).
#ifdef _WIN32

#include "rt_platform.h"

#include <cstdlib>
#include <cstring>
#include <windows.h>

namespace rzv::platform {

namespace {

HANDLE as_handle(Handle h)
{
    return reinterpret_cast<HANDLE>(h);
}

HANDLE console_output = INVALID_HANDLE_VALUE;
bool console_output_tried;

} // namespace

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

bool message_box_yes_no(const char *text, const char *caption, void *owner)
{
    int answer = MessageBoxA(static_cast<HWND>(owner), text, caption, MB_YESNO | MB_ICONINFORMATION);
    return answer != IDNO;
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
