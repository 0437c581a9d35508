// The drivers' temporary files (argument files, preprocessed sources, tool
// result files): created exclusively in the temporary directory and removed
// on every way out of the program: a normal end, exit_process, and the
// signals SIGINT, SIGTERM, SIGHUP and SIGQUIT.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rzq::drv {

// A new empty work file prefix + unique part + suffix in the temporary
// directory, registered for removal; nullopt when none can be made.
std::optional<std::string> create_work_file(std::string_view prefix, std::string_view suffix);
// Removes one registered work file now.
void remove_work_file(const std::string& path);
// Removes every registered work file.
void remove_work_files();

// An output a tool is writing for the driver (an object): removed when one
// of those signals ends the driver before end_output, kept otherwise.
void begin_output(const std::string& path);
void end_output();

// Writes args, one a line, into a new work file; its name, or nullopt
// with error set (an argument holding a line end, a failed write).
std::optional<std::string> write_argument_file(const std::vector<std::string>& args,
                                               std::string_view prefix, std::string& error);
// The arguments of an argument file, one a line (a "\r" before the line end
// is dropped, empty lines are skipped); false when it cannot be read.
bool read_argument_file(const std::string& path, std::vector<std::string>& args);

}  // namespace rzq::drv
