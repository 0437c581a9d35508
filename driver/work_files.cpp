#include "driver/work_files.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "driver/response_file.h"
#include "platform/platform.h"

namespace rzq::drv {

namespace {

// Plain C strings in a table that the signal handler can walk without
// touching the heap; it grows (doubles) only while signals are blocked.
char** registered = nullptr;
std::size_t registered_size = 0;
volatile sig_atomic_t cleanup_installed = 0;
// The output being written (begin_output), or null.
char* volatile in_writing = nullptr;

void remove_registered()
{
    for (std::size_t i = 0; i < registered_size; ++i) {
        if (char* name = registered[i]) {
            ::unlink(name);
            registered[i] = nullptr;
            std::free(name);
        }
    }
}

void on_signal(int sig)
{
    for (std::size_t i = 0; i < registered_size; ++i)
        if (char* name = registered[i])
            ::unlink(name);
    if (char* name = in_writing)
        ::unlink(name);
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void install_cleanup()
{
    if (cleanup_installed)
        return;
    cleanup_installed = 1;
    std::atexit(remove_registered);
    for (int sig : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
        struct sigaction sa {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        ::sigaction(sig, &sa, nullptr);
    }
}

bool write_all(int fd, const std::string& text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// A free entry of the table, which grows when it is full; called with
// signals blocked. Null when no storage is left.
char** free_entry()
{
    for (std::size_t i = 0; i < registered_size; ++i)
        if (!registered[i])
            return &registered[i];
    std::size_t size = registered_size == 0 ? 64 : registered_size * 2;
    auto* table = static_cast<char**>(std::calloc(size, sizeof(char*)));
    if (!table)
        return nullptr;
    for (std::size_t i = 0; i < registered_size; ++i)
        table[i] = registered[i];
    char** old = registered;
    std::size_t old_size = registered_size;
    registered = table;
    registered_size = size;
    std::free(old);
    return &registered[old_size];
}

}  // namespace

std::optional<std::string> create_work_file(std::string_view prefix, std::string_view suffix)
{
    install_cleanup();
    // Signals wait while the name is made and entered.
    sigset_t all, old;
    sigfillset(&all);
    ::sigprocmask(SIG_BLOCK, &all, &old);
    char** slot = free_entry();
    auto file = slot ? platform::create_temp_file("", prefix, suffix) : std::nullopt;
    if (file) {
        *slot = ::strdup(file->path.c_str());
        ::close(file->fd);
        if (!*slot) {
            ::unlink(file->path.c_str());
            file.reset();
        }
    }
    ::sigprocmask(SIG_SETMASK, &old, nullptr);
    if (!file)
        return std::nullopt;
    return file->path;
}

void remove_work_file(const std::string& path)
{
    for (std::size_t i = 0; i < registered_size; ++i) {
        char* name = registered[i];
        if (name && path == name) {
            ::unlink(name);
            registered[i] = nullptr;
            std::free(name);
        }
    }
}

void remove_work_files() { remove_registered(); }

void begin_output(const std::string& path)
{
    install_cleanup();
    end_output();
    in_writing = ::strdup(path.c_str());
}

void end_output()
{
    char* old = in_writing;
    in_writing = nullptr;
    std::free(old);
}

std::optional<std::string> write_argument_file(const std::vector<std::string>& args,
                                               std::string_view prefix, std::string& error)
{
    std::string text;
    for (const std::string& a : args) {
        if (a.find('\n') != std::string::npos || a.find('\r') != std::string::npos) {
            error = "The argument \"" + a + "\" holds a line end and cannot be passed on.";
            return std::nullopt;
        }
        text += a;
        text += '\n';
    }
    auto path = create_work_file(prefix, ".arg");
    if (!path) {
        error = "No temporary file can be made in " + platform::temp_directory() + ".";
        return std::nullopt;
    }
    int fd = ::open(path->c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    bool ok = fd >= 0 && write_all(fd, text);
    if (fd >= 0 && ::close(fd) != 0)
        ok = false;
    if (!ok) {
        error = "The temporary file " + *path + " cannot be written.";
        remove_work_file(*path);
        return std::nullopt;
    }
    return path;
}

bool read_argument_file(const std::string& path, std::vector<std::string>& args)
{
    std::string text;
    if (!read_text_file(path, text))
        return false;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(begin, end - begin);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            args.push_back(std::move(line));
        begin = end + 1;
    }
    return true;
}

}  // namespace rzq::drv
