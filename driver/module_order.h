// What rundrv shares with deporder: the source list it hands over and
// reads back (`ModuleOrderList`) and deporder's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "driver/options.h"

namespace rzq::drv {

// Writes the sources, one a line, into a new work file of kind "dnet"; its
// name, or nullopt when it cannot be made or written.
std::optional<std::string> write_module_order_list(const std::vector<std::string>& sources);

// Replaces sources by the lines of the file (each without its line end, at
// most 4095 characters; one pair of double quotes around a name, which
// deporder puts around a name with a blank, taken off); keeps sources as
// they are when the file cannot be read. True when it was read.
bool read_module_order(const std::string& path, std::vector<std::string>& sources);

// deporder's arguments: the compiler words, "-ndnet=" with the list file,
// "-File", "-Z" and the result file.
// The compiler words deporder is given: the language level, a forced
// source form, the -I and -M directories and the compiler's own words,
// with -Am (module-order mode) when none of them asks for it.
std::vector<std::string> module_order_compiler_words(const DriverOptions& options);

std::vector<std::string> module_order_arguments(const std::vector<std::string>& compiler_words,
                                                const std::string& list_file,
                                                const std::string& result_file);

}  // namespace rzq::drv
