// Runs a piece of a test in a child process: the run time keeps its state
// in process-global storage and ends the process, so each behaviour runs
// from the load-time state in a fork of the (untouched) test process.
#ifndef RZV_TEST_CHILD_H
#define RZV_TEST_CHILD_H

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

struct ChildResult {
    std::string out;   // standard output
    std::string err;   // standard error without the traceback's lines
    std::string raw_err; // standard error as written
    int status = -1;   // exit status, or -1 when the child did not exit
};

// Standard error without the lines of a traceback (its own tests read
// them): the first line, the caller and closing lines, the nesting limit
// and the note on unknown names.
inline std::string without_traceback(const std::string &text)
{
    std::string kept;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        std::size_t next = end == std::string::npos ? text.size() : end + 1;
        std::string line = text.substr(at, next - at);
        bool traceback = line.rfind(" error occurs at ", 0) == 0 || line.find(" at loc ") != std::string::npos ||
                         line.rfind("  trace back terminated", 0) == 0 ||
                         line.rfind("[????????] : Program name", 0) == 0;
        if (traceback && line.rfind("[????????]", 0) == 0 && !kept.empty() && kept.back() == '\n' &&
            kept.size() >= 2 && kept[kept.size() - 2] == '\n')
            kept.pop_back();
        if (traceback && line.rfind("[????????]", 0) == 0 && next < text.size() && text[next] == '\n')
            ++next;
        if (!traceback)
            kept += line;
        at = next;
    }
    return kept;
}

// The status of a child whose body returns instead of ending the process.
inline constexpr int returned = 100;

inline std::string read_file(const char *name)
{
    std::string text;
    if (FILE *f = std::fopen(name, "rb")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
            text.append(buf, n);
        std::fclose(f);
    }
    return text;
}

template <class F> ChildResult run_child(F body)
{
    char out_name[] = "/tmp/rzv_child_out_XXXXXX";
    char err_name[] = "/tmp/rzv_child_err_XXXXXX";
    int out_fd = mkstemp(out_name);
    int err_fd = mkstemp(err_name);
    ChildResult r;
    if (out_fd < 0 || err_fd < 0)
        return r;
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int in_fd = open("/dev/null", O_RDONLY);
        dup2(in_fd, 0);
        dup2(out_fd, 1);
        dup2(err_fd, 2);
        body();
        std::fflush(nullptr);
        _exit(returned);
    }
    int status = 0;
    if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        r.status = WEXITSTATUS(status);
    close(out_fd);
    close(err_fd);
    r.out = read_file(out_name);
    r.raw_err = read_file(err_name);
    r.err = without_traceback(r.raw_err);
    unlink(out_name);
    unlink(err_name);
    return r;
}

#endif
