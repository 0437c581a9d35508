// A small program the platform tests start as a child.
//   exit N        exit_process(N)
//   plain N       exit(N), no status channel
//   report N M    report_long_status(N), then exit(M)
//   args A...     each argument as "[A]" on its own line
//   exedir        executable_directory()
//   run P A...    run_process(P A...), then exit_process with its status
//   fds           open descriptors other than 0-2 and the status channel
#include <dirent.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/platform_internal.h"

namespace p = rzq::platform;

int main(int argc, char** argv)
{
    if (argc < 2)
        return 100;
    std::string mode = argv[1];
    if (mode == "exit" && argc == 3)
        p::exit_process(std::atoi(argv[2]));
    if (mode == "plain" && argc == 3)
        std::exit(std::atoi(argv[2]));
    if (mode == "report" && argc == 4) {
        p::report_long_status(std::atoi(argv[2]));
        std::exit(std::atoi(argv[3]));
    }
    if (mode == "args") {
        for (int i = 2; i < argc; ++i)
            std::printf("[%s]\n", argv[i]);
        return 0;
    }
    if (mode == "exedir") {
        std::printf("%s\n", p::executable_directory().c_str());
        return 0;
    }
    if (mode == "run" && argc >= 3) {
        std::vector<std::string> inner(argv + 2, argv + argc);
        p::SpawnResult r = p::run_process(inner);
        p::exit_process(r.started ? r.status : 127);
    }
    if (mode == "fds") {
        int channel = p::detail::status_channel_fd(std::getenv(p::kStatusFdVariable));
        DIR* dir = opendir("/proc/self/fd");
        if (!dir)
            return 101;
        while (dirent* e = readdir(dir)) {
            if (e->d_name[0] == '.')
                continue;
            int fd = std::atoi(e->d_name);
            if (fd > 2 && fd != channel && fd != dirfd(dir))
                std::printf("%d\n", fd);
        }
        closedir(dir);
        return 0;
    }
    return 100;
}
