// POSIX side of the run-time platform layer (the i386 Linux test build).
#ifndef _WIN32

#include "rt_platform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

} // namespace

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

bool console_line(const char *text, std::size_t size)
{
    return write_all(STDERR_FILENO, text, size) && write_all(STDERR_FILENO, line_end, line_end_size);
}

bool message_box_yes_no(const char *text, const char *caption, void *)
{
    // No message boxes here: the text goes to standard error, the answer
    // is Yes.
    console_line(caption, std::strlen(caption));
    console_line(text, std::strlen(text));
    return true;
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
