// errpipe: runs a command with its standard error joined to its standard
// output, and ends with the command's exit status.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "tools/common/option_word.h"

namespace {

const char kUsage[] =
    "\n"
    "ERRPIPE Version W1.0\n"
    "\n"
    "Usage: errpipe command [ arguments ] [ > logfile ]\n"
    "       errpipe command [ arguments ] [ >> logfile ]\n"
    "\n"
    "       errpipe redirects stderr to stdout, then runs the command.\n";

// The C library's error report on handle 2: text, ": ", the system's text.
void report(const char* text, int error)
{
    std::string line = std::string(text) + ": " + std::strerror(error) + "\n";
    ssize_t n = ::write(2, line.data(), line.size());
    (void)n;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || tools::is_option_word(argv[1])) {
        std::fputs(kUsage, stdout);
        std::fflush(stdout);
        rzq::platform::exit_process(std::ferror(stdout) ? 1 : 2);
    }
    if (::close(2) != 0) {
        report("Errpipe: couldn't close 2", errno);
        rzq::platform::exit_process(1);
    }
    if (::dup2(1, 2) != 2) {
        report("Errpipe: couldn't dup", errno);
        rzq::platform::exit_process(1);
    }
    std::vector<std::string> command(argv + 1, argv + argc);
    rzq::platform::SpawnResult r = rzq::platform::run_process(command);
    if (!r.started) {
        report("Errpipe: spawn failed", r.error);
        rzq::platform::exit_process(1);
    }
    rzq::platform::exit_process(r.status);
}
