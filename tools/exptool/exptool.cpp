#include "tools/exptool/exptool.h"

#include <cstdio>

#include "tools/common/system_utilities.h"

namespace rzq::exptool {

namespace {

// Room for a report line; longer lines are cut.
constexpr std::size_t kText = 32768;

const char* const kUsage[] = {
    "",
    " Usage:  exptool <dllfile>",
    "",
    "         <dllfile> is a DLL filename",
    "         The .dll extension is required",
    "",
    " Output: A file with the same name as the dll ",
    "         having the '.def' extension. If a file",
    "         with this name already exists, it is",
    "         overwritten.",
};

}  // namespace

int run(const std::vector<std::string>& args, std::ostream& out)
{
    std::string text;
    for (const std::string& a : args)
        text += (text.empty() ? "" : " ") + a;
    text = std::string(tools::trimmed(text.substr(std::min(text.size(), text.find_first_not_of(' ')))));
    auto dll = text.find(".dll");
    if (dll == std::string::npos) {
        for (const char* line : kUsage)
            out << line << "\n";
        return 1;
    }
    // A quoted name (one with blanks) gives the file name without its quote.
    std::size_t start = text.front() == '"' ? 1 : 0;
    std::string def_name = text.substr(start, dll + 1 - start) + "def";

    tools::SystemUtilities su(tools::SystemUtilities::LineResult::kTrimmedLength);
    int pipe = su.pipe_from("dumpbin /exports " + text);
    if (pipe <= 0) {
        out << " An Error occurred running the DUMPBIN utility.\n";
        return 1;
    }
    std::FILE* def = nullptr;
    bool failed = false;
    std::string line;
    for (;;) {
        int n = su.pipe_read(line, kText, pipe);
        if (n < 0)
            break;
        if (n == 0) {
            // A failed read is told apart from a blank line by its text.
            if (tools::trimmed(su.get_error_mess(kText)) != "No error.") {
                out << " " << tools::trimmed(su.get_error_mess(kText)) << "\n";
                failed = true;
                break;
            }
            continue;
        }
        if (line.compare(2, 7, "Summary") == 0)
            break;
        if (!def) {
            // The dumper's own error (a DLL it cannot open or read).
            if (line.find("error LNK") != std::string::npos) {
                out << " " << tools::trimmed(line) << "\n";
                failed = true;
                break;
            }
            if (line.find("ordinal hint RVA      name") == std::string::npos)
                continue;
            def = std::fopen(rzq::platform::to_host_path(def_name).c_str(), "w");
            if (!def || std::fputs("EXPORTS\n", def) < 0) {
                out << " Error writing " << def_name << "\n";
                failed = true;
                break;
            }
            continue;
        }
        if (line.find("___") != std::string::npos)
            continue;
        std::string name(tools::trimmed(line.substr(26)));
        if (std::fprintf(def, "%s\n", name.c_str()) < 0) {
            out << " Error writing " << def_name << "\n";
            failed = true;
            break;
        }
    }
    su.pipe_end(pipe);
    if (def && std::fclose(def) != 0 && !failed) {
        out << " Error writing " << def_name << "\n";
        failed = true;
    }
    // No half-written definition file stays behind.
    if (def && failed)
        rzq::platform::remove_file(def_name);
    return failed ? 1 : 0;
}

}  // namespace rzq::exptool
