// Test stand-in for the programs the drivers run, installed under their
// names. Each run appends to the file $STANDIN_LOG its program name, then
// one "\t" line per argument, after an "@" argument the lines of that
// argument file with "\t\t", and an empty line. $STANDIN_STATUS_<name>
// ("-" in the name as "_") gives the exit status; "once:N" gives N on the
// first run only. rzq_comp creates its last argument whatever its status
// (as the compiler opens its object first); on success lld-link creates
// its -out: file, and with $STANDIN_EXPORTS set writes its -implib: file.
// With $STANDIN_PAUSE set rzq_comp waits for a signal after creating its
// object.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/work_files.h"
#include "platform/platform.h"

namespace p = rzq::platform;

int main(int argc, char** argv)
{
    std::string name = p::file_part(argv[0]);
    const char* log_path = std::getenv("STANDIN_LOG");
    std::string log = name + "\n";
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        log += "\t" + a + "\n";
        if (a.size() > 1 && a[0] == '@') {
            std::string file = a.substr(1);
            if (file.size() >= 2 && file.front() == '"' && file.back() == '"')
                file = file.substr(1, file.size() - 2);
            std::vector<std::string> lines;
            if (rzq::drv::read_argument_file(file, lines))
                for (const auto& l : lines)
                    log += "\t\t" + l + "\n";
        }
    }
    log += "\n";
    if (log_path) {
        std::FILE* f = std::fopen(log_path, "a");
        if (!f || std::fputs(log.c_str(), f) < 0 || std::fclose(f) != 0)
            return 99;
    }
    std::string key = "STANDIN_STATUS_" + name;
    for (char& c : key)
        if (c == '-')
            c = '_';
    int status = 0;
    if (const char* s = std::getenv(key.c_str())) {
        std::string v = s;
        if (v.rfind("once:", 0) == 0) {
            std::string marker = std::string(log_path ? log_path : "standin") + "." + name + ".once";
            if (!p::file_exists(marker)) {
                if (std::FILE* m = std::fopen(marker.c_str(), "w"))
                    std::fclose(m);
                status = std::atoi(v.c_str() + 5);
            }
        } else {
            status = std::atoi(v.c_str());
        }
    }
    std::string made;
    if (name == "rzq_comp" && argc > 1)
        made = argv[argc - 1];
    for (int i = 1; i < argc && name == "lld-link" && status == 0; ++i)
        if (std::string(argv[i]).rfind("-out:", 0) == 0)
            made = argv[i] + 5;
    if (!made.empty()) {
        std::FILE* f = std::fopen(made.c_str(), "w");
        if (!f || std::fclose(f) != 0)
            return 98;
    }
    if (name == "rzq_comp" && std::getenv("STANDIN_PAUSE"))
        ::pause();
    bool exports = name == "lld-link" && status == 0 && std::getenv("STANDIN_EXPORTS");
    for (int i = 1; i < argc && exports; ++i)
        if (std::string(argv[i]).rfind("-implib:", 0) == 0) {
            std::FILE* f = std::fopen(argv[i] + 8, "w");
            if (!f || std::fputs("import library", f) < 0 || std::fclose(f) != 0)
                return 98;
        }
    p::exit_process(status);
}
