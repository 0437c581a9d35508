// Running programs, and the long-status channel.
//
// RZQ_STATUS_FD. A Linux exit status keeps only its low 8 bits, but our
// programs end with statuses such as 8694 that our drivers must see whole.
// For each child, run_process makes a pipe whose write end stays open in the
// child only (close-on-exec everywhere else) and names that descriptor, in
// decimal, in the child's environment variable RZQ_STATUS_FD (replacing any
// value the caller had). A program of ours that ends through exit_process
// first writes its full status there, as 4 bytes holding the int's two's
// complement in little-endian order, and then exits, so the kernel keeps the
// low 8 bits as usual. Once the child has ended, run_process reads what the
// pipe holds without waiting (a grandchild may still hold the write end) and
// takes the last 4-byte value when the child exited normally and the value's
// low 8 bits equal the exit code; a value left by a program that then ended
// otherwise, or by an inner program whose status the child did not pass on,
// is ignored. A program trusts the variable only when it is a decimal number
// above 2 that names an open, writable pipe or FIFO; otherwise there is no
// channel and exit_process is a plain exit.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/platform.h"
#include "platform/platform_internal.h"

extern char** environ;

namespace rzq::platform {

namespace {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() { reset(); }
    int get() const { return fd_; }
    void release() { fd_ = -1; }
    void reset(int fd = -1)
    {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }

private:
    int fd_ = -1;
};

// Moves fd above the standard descriptors (so the child's dup2 onto 0..2
// cannot overwrite it), keeping close-on-exec. -1 stays -1.
int above_standard(int fd)
{
    if (fd < 0 || fd > 2)
        return fd;
    int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    ::close(fd);
    return moved;
}

bool make_pipe(UniqueFd& read_end, UniqueFd& write_end)
{
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return false;
    read_end.reset(above_standard(fds[0]));
    write_end.reset(above_standard(fds[1]));
    return read_end.get() >= 0 && write_end.get() >= 0;
}

bool open_redirection(UniqueFd& fd, const std::string& path, int flags)
{
    if (path.empty())
        return true;
    fd.reset(above_standard(::open(to_host_path(path).c_str(), flags | O_CLOEXEC, 0666)));
    return fd.get() >= 0;
}

bool has_separator(std::string_view s)
{
    for (char c : s)
        if (is_separator(c))
            return true;
    return false;
}

// The files to try for program, in order. Relative ones are made absolute
// when the child changes directory, so they name what the caller sees.
std::vector<std::string> program_candidates(const std::string& program, bool changes_directory)
{
    std::vector<std::string> out;
    if (has_separator(program)) {
        out.push_back(to_host_path(program));
    } else {
        const char* path = std::getenv("PATH");
        std::string search = path ? path : "/usr/local/bin:/usr/bin:/bin";
        std::size_t begin = 0;
        for (;;) {
            std::size_t end = search.find(':', begin);
            std::string dir = search.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
            out.push_back(join_path(dir.empty() ? "." : dir, program));
            if (end == std::string::npos)
                break;
            begin = end + 1;
        }
    }
    if (changes_directory) {
        char* cwd = ::getcwd(nullptr, 0);
        if (cwd) {
            for (auto& c : out)
                if (c.front() != '/')
                    c = join_path(cwd, c);
            std::free(cwd);
        }
    }
    return out;
}

std::vector<std::string> child_environment(int status_fd)
{
    std::vector<std::string> env;
    std::string key = std::string(kStatusFdVariable) + "=";
    for (char** e = environ; e && *e; ++e)
        if (std::strncmp(*e, key.c_str(), key.size()) != 0)
            env.emplace_back(*e);
    if (status_fd >= 0)
        env.push_back(key + std::to_string(status_fd));
    return env;
}

std::vector<char*> pointers(std::vector<std::string>& strings)
{
    std::vector<char*> out;
    out.reserve(strings.size() + 1);
    for (auto& s : strings)
        out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Whether execve's error means "try the next PATH entry" (as execvp does).
bool try_next(int error)
{
    return error == ENOENT || error == ENOTDIR || error == EACCES || error == ESTALE ||
           error == ENODEV || error == ETIMEDOUT;
}

struct ChildPlan {
    int stdin_fd, stdout_fd, stderr_fd;
    bool stderr_to_stdout;
    int status_fd;
    int error_fd;
    const char* directory;
    std::vector<char*> candidates;
    char** argv;
    char** envp;
};

// In the child after fork: only async-signal-safe calls.
[[noreturn]] void run_child(const ChildPlan& p)
{
    int error = 0;
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    if ((p.stdin_fd >= 0 && ::dup2(p.stdin_fd, 0) < 0) ||
        (p.stdout_fd >= 0 && ::dup2(p.stdout_fd, 1) < 0) ||
        (p.stderr_to_stdout && ::dup2(1, 2) < 0) ||
        (p.stderr_fd >= 0 && ::dup2(p.stderr_fd, 2) < 0) ||
        (p.status_fd >= 0 && ::fcntl(p.status_fd, F_SETFD, 0) < 0) ||
        (p.directory && ::chdir(p.directory) < 0)) {
        error = errno;
    } else {
        bool denied = false;
        error = ENOENT;
        for (char* file : p.candidates) {
            if (!file)
                break;
            ::execve(file, p.argv, p.envp);
            error = errno;
            if (!try_next(error))
                break;
            denied = denied || error == EACCES;
        }
        if (denied && try_next(error))
            error = EACCES;
    }
    while (::write(p.error_fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
    ::_exit(127);
}

// The last whole 4-byte value the child left in the channel.
std::optional<int> read_long_status(int fd)
{
    std::string data;
    char buf[512];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n > 0) {
            data.append(buf, static_cast<std::size_t>(n));
            if (data.size() > (1u << 20))
                return std::nullopt;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        break;   // EOF, or EAGAIN: nothing more is there now
    }
    if (data.size() < 4)
        return std::nullopt;
    std::size_t at = (data.size() / 4 - 1) * 4;
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return static_cast<int>(v);
}

// One write that a reader who has gone turns into EPIPE, never into a
// SIGPIPE death.
ssize_t write_without_sigpipe(int fd, const void* data, std::size_t size)
{
    sigset_t pipe_only, old, pending;
    sigemptyset(&pipe_only);
    sigaddset(&pipe_only, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &pipe_only, &old);
    sigpending(&pending);
    bool was_pending = sigismember(&pending, SIGPIPE) == 1;
    ssize_t n;
    while ((n = ::write(fd, data, size)) < 0 && errno == EINTR) {
    }
    int error = errno;
    if (n < 0 && error == EPIPE && !was_pending) {
        timespec zero{};
        while (::sigtimedwait(&pipe_only, nullptr, &zero) < 0 && errno == EINTR) {
        }
    }
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
    errno = error;
    return n;
}

SpawnResult not_started(int error, const std::string& failed_path = "")
{
    SpawnResult r;
    r.error = error;
    r.failed_path = failed_path;
    return r;
}

}  // namespace

namespace detail {

int status_channel_fd(const char* value)
{
    if (!value || !*value)
        return -1;
    long fd = 0;
    for (const char* p = value; *p; ++p) {
        if (*p < '0' || *p > '9')
            return -1;
        fd = fd * 10 + (*p - '0');
        if (fd > INT_MAX)
            return -1;
    }
    if (fd <= 2)
        return -1;
    int flags = ::fcntl(static_cast<int>(fd), F_GETFL);
    if (flags < 0 || (flags & O_ACCMODE) == O_RDONLY)
        return -1;
    struct stat st;
    if (::fstat(static_cast<int>(fd), &st) != 0 || !S_ISFIFO(st.st_mode))
        return -1;
    return static_cast<int>(fd);
}

}  // namespace detail

SpawnResult run_process(const std::vector<std::string>& argv, const SpawnOptions& opts)
{
    if (argv.empty() || argv[0].empty())
        return not_started(argv.empty() ? EINVAL : ENOENT);

    UniqueFd in, out, err;
    if (!open_redirection(in, opts.stdin_path, O_RDONLY))
        return not_started(errno, opts.stdin_path);
    if (!open_redirection(out, opts.stdout_path, O_WRONLY | O_CREAT | O_TRUNC))
        return not_started(errno, opts.stdout_path);
    bool err_to_out = opts.stderr_path == "&1";
    if (!err_to_out && !open_redirection(err, opts.stderr_path, O_WRONLY | O_CREAT | O_TRUNC))
        return not_started(errno, opts.stderr_path);

    UniqueFd error_r, error_w, status_r, status_w;
    if (!make_pipe(error_r, error_w) || !make_pipe(status_r, status_w))
        return not_started(errno);
    ::fcntl(status_r.get(), F_SETFL, O_NONBLOCK);

    // Our own channel, if we have one, is not for our children.
    int own = detail::status_channel_fd(std::getenv(kStatusFdVariable));
    if (own >= 0)
        ::fcntl(own, F_SETFD, FD_CLOEXEC);

    std::vector<std::string> args(argv.begin(), argv.end());
    std::vector<std::string> env = child_environment(status_w.get());
    std::vector<std::string> files = program_candidates(argv[0], !opts.working_directory.empty());
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    std::string directory = to_host_path(opts.working_directory);

    ChildPlan plan{in.get(), out.get(), err.get(), err_to_out, status_w.get(), error_w.get(),
                   directory.empty() ? nullptr : directory.c_str(), pointers(files),
                   argp.data(), envp.data()};

    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid < 0)
        return not_started(errno);
    if (pid == 0)
        run_child(plan);

    error_w.reset();
    status_w.reset();
    in.reset();
    out.reset();
    err.reset();

    int child_error = 0;
    ssize_t n;
    while ((n = ::read(error_r.get(), &child_error, sizeof child_error)) < 0 && errno == EINTR) {
    }
    int wait_status = 0;
    pid_t waited;
    while ((waited = ::waitpid(pid, &wait_status, 0)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof child_error))
        return not_started(child_error);

    SpawnResult r;
    r.started = true;
    if (waited < 0) {
        r.status = -1;
        r.error = errno;
        return r;
    }
    if (WIFSIGNALED(wait_status)) {
        r.signal = WTERMSIG(wait_status);
        r.status = 128 + r.signal;
        return r;
    }
    r.status = WEXITSTATUS(wait_status);
    if (auto value = read_long_status(status_r.get()); value && (*value & 0xFF) == r.status)
        r.status = *value;
    return r;
}

void report_long_status(int status)
{
    int fd = detail::status_channel_fd(std::getenv(kStatusFdVariable));
    if (fd < 0)
        return;
    auto v = static_cast<std::uint32_t>(status);
    unsigned char bytes[4] = {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
                              static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
    write_without_sigpipe(fd, bytes, sizeof bytes);
}

PipedStart start_piped_process(const std::vector<std::string>& argv, PipeDirection direction)
{
    PipedStart result;
    if (argv.empty() || argv[0].empty()) {
        result.error = ENOENT;
        return result;
    }
    UniqueFd read_end, write_end, error_r, error_w;
    if (!make_pipe(read_end, write_end) || !make_pipe(error_r, error_w)) {
        result.error = errno;
        return result;
    }
    bool from = direction == PipeDirection::kFromChild;
    int own = detail::status_channel_fd(std::getenv(kStatusFdVariable));
    if (own >= 0)
        ::fcntl(own, F_SETFD, FD_CLOEXEC);
    std::vector<std::string> args(argv.begin(), argv.end());
    std::vector<std::string> env = child_environment(-1);
    std::vector<std::string> files = program_candidates(argv[0], false);
    std::vector<char*> argp = pointers(args);
    std::vector<char*> envp = pointers(env);
    ChildPlan plan{from ? -1 : read_end.get(), from ? write_end.get() : -1, -1, false, -1,
                   error_w.get(), nullptr, pointers(files), argp.data(), envp.data()};
    std::fflush(stdout);
    std::fflush(stderr);
    pid_t pid = ::fork();
    if (pid < 0) {
        result.error = errno;
        return result;
    }
    if (pid == 0)
        run_child(plan);
    // The child's end is the child's alone, so the data ends when it does.
    (from ? write_end : read_end).reset();
    error_w.reset();
    int child_error = 0;
    ssize_t n;
    while ((n = ::read(error_r.get(), &child_error, sizeof child_error)) < 0 && errno == EINTR) {
    }
    if (n == static_cast<ssize_t>(sizeof child_error)) {
        while (::waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {
        }
        result.error = child_error;
        return result;
    }
    UniqueFd& kept = from ? read_end : write_end;
    result.started = true;
    result.child.pid = pid;
    result.child.fd = kept.get();
    kept.release();
    return result;
}

long read_pipe(const PipedChild& child, void* buffer, std::size_t size)
{
    ssize_t n;
    while ((n = ::read(child.fd, buffer, size)) < 0 && errno == EINTR) {
    }
    return static_cast<long>(n);
}

long write_pipe(const PipedChild& child, const void* data, std::size_t size)
{
    return static_cast<long>(write_without_sigpipe(child.fd, data, size));
}

void end_piped_process(PipedChild& child)
{
    if (child.pid > 0) {
        pid_t waited;
        while ((waited = ::waitpid(child.pid, nullptr, WNOHANG)) < 0 && errno == EINTR) {
        }
        if (waited == 0) {
            ::kill(child.pid, SIGKILL);
            while (::waitpid(child.pid, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    if (child.fd >= 0)
        ::close(child.fd);
    child = PipedChild{};
}

std::vector<std::string> split_command_line(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    for (;;) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
            ++i;
        if (i >= line.size())
            return words;
        std::string word;
        bool quoted = false;
        for (; i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t')); ++i) {
            std::size_t slashes = 0;
            while (i < line.size() && line[i] == '\\')
                ++slashes, ++i;
            if (i < line.size() && line[i] == '"') {
                word.append(slashes / 2, '\\');
                if (slashes % 2 != 0)
                    word += '"';
                else
                    quoted = !quoted;
            } else {
                word.append(slashes, '\\');
                if (i >= line.size() || (!quoted && (line[i] == ' ' || line[i] == '\t')))
                    break;
                word += line[i];
            }
        }
        words.push_back(std::move(word));
    }
}

std::string join_command_line(const std::vector<std::string>& words)
{
    std::string line;
    for (const std::string& w : words) {
        if (!line.empty())
            line += ' ';
        if (!w.empty() && w.find_first_of(" \t\"") == std::string::npos) {
            line += w;
            continue;
        }
        line += '"';
        std::size_t slashes = 0;
        for (char c : w) {
            if (c == '\\') {
                ++slashes;
                continue;
            }
            line.append(c == '"' ? 2 * slashes + 1 : slashes, '\\');
            slashes = 0;
            line += c;
        }
        line.append(2 * slashes, '\\');
        line += '"';
    }
    return line;
}

void exit_process(int status)
{
    report_long_status(status);
    std::exit(status);
}

}  // namespace rzq::platform
