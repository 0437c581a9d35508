// What rundrv shares with deporder: the source list it hands over and
// reads back (`ModuleOrderList`), deporder's command line, and the
// processor family code.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rzq::drv {

// Writes the sources, one a line, into a new work file of kind "dnet"; its
// name, or nullopt when it cannot be made or written.
std::optional<std::string> write_module_order_list(const std::vector<std::string>& sources);

// Replaces sources by the lines of the file (each without its line end, at
// most 4095 characters, names as written, quotes kept); keeps sources as
// they are when the file cannot be read. True when it was read.
bool read_module_order(const std::string& path, std::vector<std::string>& sources);

// deporder's arguments: the compiler words, "-ndnet=" with the list file,
// "-File", "-Z" and the result file.
std::vector<std::string> module_order_arguments(const std::vector<std::string>& compiler_words,
                                                const std::string& list_file,
                                                const std::string& result_file);

// The family code of CPUID leaf 1 (eax: signature, edx: feature flags):
// family 5 gives 1 (2 with MMX), family 6 gives 3 (4 with MMX), family 15
// gives 6, any other 0.
int processor_family_code(std::uint32_t eax, std::uint32_t edx);
// The code of the processor this runs on.
int detect_processor();

}  // namespace rzq::drv
