// The programs the drivers run. The suite's own programs are taken from the
// driver's own directory; the outside programs from the absolute
// directories of PATH. They run from an argument vector, never a shell.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace rzq::drv {

enum class ToolKind : int {
    kPreprocessor = 0,
    kCompiler = 1,
    kAssembler = 2,
    kLinker = 3,
    kResourceCompiler = 4,
    kDebugMerger = 5,
    kListingTool = 6,
    kResourceConverter = 7,
    kModuleOrderTool = 8,
};

// The program's name: "cpp", "rzq_comp", "llvm-ml-19", "lld-link", "llvm-rc",
// "dbgjoin", "pagem", "binwrap", "deporder".
const char* tool_program(ToolKind kind);
bool is_suite_program(ToolKind kind);

// Where a program is: a suite program beside the driver, an outside one on
// PATH. nullopt, with reason set, when it is not there.
std::optional<std::string> find_suite_program(const std::string& name, std::string& reason);
std::optional<std::string> find_outside_program(const std::string& name, std::string& reason);
std::optional<std::string> find_tool(ToolKind kind, std::string& reason);

struct RunSettings {
    std::string command_name;   // first part of the driver's messages
    bool show = false;          // print each command line first
    std::string stdout_path;    // the program's standard output, when not empty
};

// Runs program (display_name in messages) with args and waits for it: its
// exit status, or 1 after "%s: %s: %s" (command name, program, reason) when
// it cannot be found or started.
int run_program(const std::optional<std::string>& program, const std::string& display_name,
                const std::string& reason, const std::vector<std::string>& args,
                const RunSettings& settings);
int run_tool(ToolKind kind, const std::vector<std::string>& args, const RunSettings& settings);

// The command line as shown to the user (words with blanks in quotes).
std::string show_command(const std::string& program, const std::vector<std::string>& args);

}  // namespace rzq::drv
