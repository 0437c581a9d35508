#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <sstream>

#include "platform/platform.h"
#include "platform/platform_internal.h"
#include "platform/platform_test_util.h"

namespace p = rzq::platform;

namespace {

const std::string kChild = RZQ_PLATFORM_TEST_CHILD;

class PlatformProcess : public PlatformScratch {
protected:
    p::SpawnOptions to_file(const std::string& name)
    {
        p::SpawnOptions o;
        o.stdout_path = path(name);
        return o;
    }
};

TEST_F(PlatformProcess, ArgumentsArriveIntact)
{
    std::vector<std::string> args{kChild, "args", "two words", "\"quoted\"", "'single'", "",
                                  "back\\slash", "$HOME", "*", "tab\there", "semi;colon"};
    p::SpawnResult r = p::run_process(args, to_file("out"));
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read(path("out")),
              "[two words]\n[\"quoted\"]\n['single']\n[]\n[back\\slash]\n[$HOME]\n[*]\n"
              "[tab\there]\n[semi;colon]\n");
}

TEST_F(PlatformProcess, ExitStatusAndSignal)
{
    p::SpawnResult r = p::run_process({"/bin/sh", "-c", "exit 3"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 3);
    EXPECT_EQ(r.signal, 0);

    r = p::run_process({"/bin/sh", "-c", "kill -TERM $$"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.signal, SIGTERM);
    EXPECT_EQ(r.status, 128 + SIGTERM);
}

TEST_F(PlatformProcess, ProgramWithoutSeparatorIsSearchedInPath)
{
    p::SpawnResult r = p::run_process({"sh", "-c", "exit 7"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 7);
}

TEST_F(PlatformProcess, BackslashProgramPath)
{
    std::string win = kChild;
    for (auto& c : win)
        if (c == '/')
            c = '\\';
    p::SpawnResult r = p::run_process({win, "plain", "5"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 5);
}

TEST_F(PlatformProcess, RedirectsAllThreeStreams)
{
    write(path("in"), "line one\nline two\n");
    p::SpawnOptions o;
    o.stdin_path = path("in");
    o.stdout_path = path("out");
    o.stderr_path = path("err");
    p::SpawnResult r = p::run_process({"/bin/sh", "-c", "cat; echo oops >&2"}, o);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read(path("out")), "line one\nline two\n");
    EXPECT_EQ(read(path("err")), "oops\n");
}

TEST_F(PlatformProcess, StderrIntoStdoutAndTruncation)
{
    write(path("out"), "old contents that must go away\n");
    p::SpawnOptions o = to_file("out");
    o.stderr_path = "&1";
    p::SpawnResult r = p::run_process({"/bin/sh", "-c", "echo a; echo b >&2; echo c"}, o);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(read(path("out")), "a\nb\nc\n");
}

TEST_F(PlatformProcess, WorkingDirectory)
{
    ASSERT_TRUE(p::make_directory(path("wd")));
    p::SpawnOptions o = to_file("out");
    o.working_directory = path("wd");
    p::SpawnResult r = p::run_process({"/bin/sh", "-c", "pwd -P"}, o);
    ASSERT_TRUE(r.started);
    char* real = ::realpath(path("wd").c_str(), nullptr);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(read(path("out")), std::string(real) + "\n");
    std::free(real);
}

struct NotStartedCase {
    const char* what;
    std::vector<std::string> argv;
    int error;
};

TEST_F(PlatformProcess, ProgramsThatCannotStart)
{
    write(path("not_executable"), "#!/bin/sh\nexit 0\n");
    write(path("no_magic"), "plain text, no interpreter line\n");
    ::chmod(path("no_magic").c_str(), 0755);
    std::vector<NotStartedCase> cases{
        {"missing path", {path("missing"), "x"}, ENOENT},
        {"missing in PATH", {"rzq-no-such-program-here"}, ENOENT},
        {"not executable", {path("not_executable")}, EACCES},
        {"directory", {dir_}, EACCES},
        {"not a program", {path("no_magic")}, ENOEXEC},
        {"empty name", {""}, ENOENT},
        {"no arguments", {}, EINVAL},
    };
    for (const auto& c : cases) {
        p::SpawnResult r = p::run_process(c.argv);
        EXPECT_FALSE(r.started) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

TEST_F(PlatformProcess, BadRedirectionOrDirectoryMeansNotStarted)
{
    p::SpawnOptions in;
    in.stdin_path = path("missing");
    p::SpawnOptions out;
    out.stdout_path = path("missing/out");
    p::SpawnOptions err;
    err.stderr_path = path("missing/err");
    p::SpawnOptions wd;
    wd.working_directory = path("missing");
    for (const auto* o : {&in, &out, &err, &wd}) {
        p::SpawnResult r = p::run_process({"/bin/sh", "-c", "exit 0"}, *o);
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.error, ENOENT);
        // The file that could not be opened is named; a missing working
        // directory or program is not a file of the redirections.
        std::string failed = o == &in ? in.stdin_path : o == &out ? out.stdout_path
                             : o == &err ? err.stderr_path : "";
        EXPECT_EQ(r.failed_path, failed);
    }
    EXPECT_EQ(p::run_process({path("no-such-program")}).failed_path, "");
}

// Descriptors above 2 that a child of this process inherits on its own.
std::set<int> inheritable_descriptors()
{
    std::set<int> fds;
    for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
        int fd = std::atoi(e.path().filename().c_str());
        int flags = ::fcntl(fd, F_GETFD);
        if (fd > 2 && flags >= 0 && !(flags & FD_CLOEXEC))
            fds.insert(fd);
    }
    return fds;
}

TEST_F(PlatformProcess, ChildInheritsNoStrayDescriptors)
{
    // Only what the caller left inheritable reaches the child: not the
    // redirection files, the exec-error pipe, the channel's read end or a
    // temporary file.
    auto t = p::create_temp_file(dir_, "held", "");
    ASSERT_TRUE(t);
    write(path("in"), "");
    p::SpawnOptions o = to_file("out");
    o.stdin_path = path("in");
    o.stderr_path = path("err");
    std::set<int> expected = inheritable_descriptors();
    p::SpawnResult r = p::run_process({kChild, "fds"}, o);
    ::close(t->fd);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    std::set<int> seen;
    std::istringstream lines(read(path("out")));
    for (int fd; lines >> fd;)
        seen.insert(fd);
    EXPECT_EQ(seen, expected);
}

TEST_F(PlatformProcess, BackgroundGrandchildDoesNotHoldTheWait)
{
    // The grandchild keeps the channel's write end open; run_process must
    // still return as soon as the child ends: the grandchild, asleep for
    // two minutes, is still there when it returns.
    std::string pid_file = path("grandchild");
    p::SpawnResult r = p::run_process(
        {"/bin/sh", "-c", "sleep 120 >/dev/null 2>&1 & echo $! > " + pid_file + "; exit 4"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 4);
    int grandchild = 0;
    std::istringstream(read(pid_file)) >> grandchild;
    ASSERT_GT(grandchild, 0);
    EXPECT_EQ(::kill(grandchild, 0), 0);   // still running
    ::kill(grandchild, SIGKILL);
}

// ---- long exit statuses ------------------------------------------------------

class PlatformLongStatus : public PlatformProcess {};

TEST_F(PlatformLongStatus, ExitProcessStatusSeenWhole)
{
    p::SpawnResult r = p::run_process({kChild, "exit", "8694"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 8694);
}

TEST_F(PlatformLongStatus, PlainExitCodeKeepsLowBits)
{
    // A parent that does not read the channel (the shell) sees 8694 & 255.
    p::SpawnResult r = p::run_process({"/bin/sh", "-c", "\"$0\" exit 8694; echo $?", kChild},
                                      to_file("out"));
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(read(path("out")), std::to_string(8694 & 255) + "\n");
}

TEST_F(PlatformLongStatus, PassesThroughNestedRuns)
{
    p::SpawnResult r = p::run_process({kChild, "run", kChild, "exit", "8694"});
    ASSERT_TRUE(r.started);
    EXPECT_EQ(r.status, 8694);
}

TEST_F(PlatformLongStatus, ReportedValueMustMatchTheExitCode)
{
    struct Case {
        std::vector<std::string> argv;
        int status;
    };
    std::vector<Case> cases{
        {{kChild, "plain", "246"}, 246},             // no report: the plain code
        {{kChild, "report", "8694", "0"}, 0},        // low bits differ: ignored
        {{kChild, "report", "8694", "246"}, 8694},
        {{kChild, "report", "9999", "15"}, 9999},
        {{kChild, "exit", "0"}, 0},
        {{kChild, "exit", "1"}, 1},
        // The shell exits with the inner code, so the inner report counts.
        {{"/bin/sh", "-c", "\"$0\" exit 8694", kChild}, 8694},
        // The shell ends with another code: the inner report is ignored.
        {{"/bin/sh", "-c", "\"$0\" exit 8694; exit 2", kChild}, 2},
    };
    for (const auto& c : cases) {
        p::SpawnResult r = p::run_process(c.argv);
        ASSERT_TRUE(r.started);
        EXPECT_EQ(r.status, c.status) << c.argv[1] << " " << c.argv.back();
    }
}

TEST_F(PlatformLongStatus, UntrustedChannelWritesNothing)
{
    // Descriptors a program must not take as its channel: stdout (a pipe
    // here), a regular file, and values that are no descriptor number.
    write(path("file"), "");
    std::vector<std::string> scripts{
        "RZQ_STATUS_FD=1 \"$0\" exit 8694 | cat > out",
        "RZQ_STATUS_FD=5 \"$0\" exit 8694 5>>file",
        "RZQ_STATUS_FD=abc \"$0\" exit 8694",
        "RZQ_STATUS_FD=-1 \"$0\" exit 8694",
        "RZQ_STATUS_FD= \"$0\" exit 8694",
        "RZQ_STATUS_FD=77 \"$0\" exit 8694",
    };
    for (const auto& s : scripts) {
        p::SpawnOptions o;
        o.working_directory = dir_;
        p::SpawnResult r = p::run_process({"/bin/sh", "-c", s, kChild}, o);
        ASSERT_TRUE(r.started) << s;
        EXPECT_EQ(r.status, s.find("| cat") != std::string::npos ? 0 : 8694 & 255) << s;
    }
    EXPECT_EQ(read(path("out")), "");
    EXPECT_EQ(read(path("file")), "");
}

class PlatformStatusChannel : public ::testing::Test {};

TEST_F(PlatformStatusChannel, OnlyAWritablePipeAboveTwoIsTrusted)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int file = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    std::string w = std::to_string(fds[1]), r = std::to_string(fds[0]);
    EXPECT_EQ(p::detail::status_channel_fd(w.c_str()), fds[1]);
    EXPECT_EQ(p::detail::status_channel_fd(r.c_str()), -1);            // read end
    EXPECT_EQ(p::detail::status_channel_fd(std::to_string(file).c_str()), -1);
    for (const char* bad : {"", "1", "2", "0", "-5", "+9", "3x", " 3", "99999999999", "1000"})
        EXPECT_EQ(p::detail::status_channel_fd(bad), -1) << bad;
    EXPECT_EQ(p::detail::status_channel_fd(nullptr), -1);
    ::close(fds[0]);
    ::close(fds[1]);
    ::close(file);
}

TEST_F(PlatformStatusChannel, ReportWritesFourLittleEndianBytes)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const char* saved = std::getenv(p::kStatusFdVariable);
    std::string keep = saved ? saved : "";
    ::setenv(p::kStatusFdVariable, std::to_string(fds[1]).c_str(), 1);
    p::report_long_status(8694);
    if (saved)
        ::setenv(p::kStatusFdVariable, keep.c_str(), 1);
    else
        ::unsetenv(p::kStatusFdVariable);
    unsigned char b[8];
    ::close(fds[1]);
    ASSERT_EQ(::read(fds[0], b, sizeof b), 4);
    EXPECT_EQ(b[0], 8694 & 0xFF);
    EXPECT_EQ(b[1], 8694 >> 8);
    EXPECT_EQ(b[2], 0);
    EXPECT_EQ(b[3], 0);
    ::close(fds[0]);
}

TEST_F(PlatformStatusChannel, ReportToAClosedReaderDoesNotKill)
{
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    ::close(fds[0]);
    const char* saved = std::getenv(p::kStatusFdVariable);
    std::string keep = saved ? saved : "";
    ::setenv(p::kStatusFdVariable, std::to_string(fds[1]).c_str(), 1);
    p::report_long_status(8694);   // EPIPE, and no SIGPIPE left pending
    if (saved)
        ::setenv(p::kStatusFdVariable, keep.c_str(), 1);
    else
        ::unsetenv(p::kStatusFdVariable);
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0);
    ::close(fds[1]);
}

}  // namespace

namespace {

TEST(PlatformCommandLine, SplitAndJoinAsWindowsDoes)
{
    struct Case {
        const char* line;
        std::vector<std::string> words;
    };
    const Case cases[] = {
        {"  a  b\tc ", {"a", "b", "c"}},
        {"\"a b\" c\"d e\"f", {"a b", "cd ef"}},
        {"a\\\\b \\\"q\\\" \"x\\\\\" \"\"", {"a\\\\b", "\"q\"", "x\\", ""}},
        {"", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(p::split_command_line(c.line), c.words) << c.line;
        EXPECT_EQ(p::split_command_line(p::join_command_line(c.words)), c.words) << c.line;
    }
    EXPECT_EQ(p::join_command_line({"tokscan", "-free", "a b.f90"}), "tokscan -free \"a b.f90\"");
}

class PlatformPipedChild : public PlatformScratch {};

TEST_F(PlatformPipedChild, ReadsOutputWritesInputAndEnds)
{
    auto from = p::start_piped_process({"sh", "-c", "printf 'ab\\n'; cat > " + path("got")},
                                       p::PipeDirection::kFromChild);
    ASSERT_TRUE(from.started);
    char buf[16];
    EXPECT_EQ(p::read_pipe(from.child, buf, sizeof buf), 3);
    p::end_piped_process(from.child);
    EXPECT_EQ(from.child.pid, -1);

    auto to = p::start_piped_process({"sh", "-c", "cat > " + path("in")}, p::PipeDirection::kToChild);
    ASSERT_TRUE(to.started);
    EXPECT_EQ(p::write_pipe(to.child, "xyz", 3), 3);
    // The child's own end is not kept: once it has ended, its data ends
    // and a write fails without a signal.
    ::close(to.child.fd);
    to.child.fd = -1;
    auto done = p::start_piped_process({"true"}, p::PipeDirection::kFromChild);
    ASSERT_TRUE(done.started);
    EXPECT_EQ(p::read_pipe(done.child, buf, sizeof buf), 0);
    p::end_piped_process(done.child);
    // Ending a pipe stops a child still running: let cat finish first.
    for (int i = 0; i < 1000 && read(path("in")) != "xyz"; ++i)
        ::usleep(10000);
    p::end_piped_process(to.child);
    EXPECT_EQ(read(path("in")), "xyz");

    auto gone = p::start_piped_process({"true"}, p::PipeDirection::kToChild);
    ASSERT_TRUE(gone.started);
    // Writes succeed until the child has gone, then fail with EPIPE.
    long n = 0;
    int error = 0;
    for (int i = 0; i < 1000; ++i) {
        n = p::write_pipe(gone.child, "x", 1);
        if (n < 0) {
            error = errno;
            break;
        }
        ::usleep(10000);
    }
    EXPECT_EQ(n, -1);
    EXPECT_EQ(error, EPIPE);
    p::end_piped_process(gone.child);

    auto missing = p::start_piped_process({"no-such-program-here"}, p::PipeDirection::kFromChild);
    EXPECT_FALSE(missing.started);
    EXPECT_EQ(missing.error, ENOENT);
}

}  // namespace
