#include "driver/tools.h"

#include <cstdio>
#include <cstring>

#include "driver/response_file.h"
#include "platform/platform.h"

namespace rzq::drv {

const char* tool_program(ToolKind kind)
{
    switch (kind) {
        case ToolKind::kPreprocessor: return "cpp";
        case ToolKind::kCompiler: return "rzq_comp";
        case ToolKind::kAssembler: return "llvm-ml-19";
        case ToolKind::kLinker: return "lld-link";
        case ToolKind::kResourceCompiler: return "llvm-rc";
        case ToolKind::kDebugMerger: return "dbgjoin";
        case ToolKind::kListingTool: return "pagem";
        case ToolKind::kResourceConverter: return "binwrap";
        case ToolKind::kModuleOrderTool: return "deporder";
    }
    return "?";
}

bool is_suite_program(ToolKind kind)
{
    switch (kind) {
        case ToolKind::kCompiler:
        case ToolKind::kDebugMerger:
        case ToolKind::kListingTool:
        case ToolKind::kResourceConverter:
        case ToolKind::kModuleOrderTool:
            return true;
        default:
            return false;
    }
}

std::optional<std::string> find_suite_program(const std::string& name, std::string& reason)
{
    std::string dir = platform::executable_directory();
    if (dir.empty()) {
        reason = "the driver's own directory is not known";
        return std::nullopt;
    }
    std::string path = platform::join_path(dir, name);
    if (!platform::file_exists(path)) {
        reason = "not found in " + dir;
        return std::nullopt;
    }
    return path;
}

std::optional<std::string> find_outside_program(const std::string& name, std::string& reason)
{
    auto path = platform::find_program_on_path(name);
    if (!path)
        reason = "not found in any absolute directory of PATH";
    return path;
}

std::optional<std::string> find_tool(ToolKind kind, std::string& reason)
{
    return is_suite_program(kind) ? find_suite_program(tool_program(kind), reason)
                                  : find_outside_program(tool_program(kind), reason);
}

std::string show_command(const std::string& program, const std::vector<std::string>& args)
{
    auto word = [](const std::string& w) {
        if (!w.empty() && w.find_first_of(" \t") == std::string::npos)
            return w;
        return quoted_word(w);
    };
    std::string text = word(program);
    for (const std::string& a : args)
        text += " " + word(a);
    return text;
}

int run_program(const std::optional<std::string>& program, const std::string& display_name,
                const std::string& reason, const std::vector<std::string>& args,
                const RunSettings& settings)
{
    if (!program) {
        std::fprintf(stderr, "%s: %s: %s\n", settings.command_name.c_str(), display_name.c_str(),
                     reason.c_str());
        return 1;
    }
    if (settings.show) {
        std::printf("%s\n", show_command(display_name, args).c_str());
        std::fflush(stdout);
    }
    std::vector<std::string> argv;
    argv.reserve(args.size() + 1);
    argv.push_back(*program);
    argv.insert(argv.end(), args.begin(), args.end());
    platform::SpawnOptions opts;
    opts.stdout_path = settings.stdout_path;
    platform::SpawnResult r = platform::run_process(argv, opts);
    if (!r.started) {
        // A redirection that failed is named in place of the program.
        const std::string& what = r.failed_path.empty() ? *program : r.failed_path;
        std::fprintf(stderr, "%s: %s: %s\n", settings.command_name.c_str(), what.c_str(),
                     std::strerror(r.error));
        return 1;
    }
    return r.status;
}

int run_tool(ToolKind kind, const std::vector<std::string>& args, const RunSettings& settings)
{
    std::string reason;
    auto program = find_tool(kind, reason);
    return run_program(program, tool_program(kind), reason, args, settings);
}

}  // namespace rzq::drv
