// What FE1 writes of a module unit to its module information file, and
// where USE looks for module files.
#pragma once

#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "modfile/module_file.h"

namespace rzq::il {
struct Pud;
}

namespace rzq::scan {

// The module's image: its entities, types, generic blocks, module
// procedures' interfaces, storage block and used modules.
modfile::Image module_image(il::Pud& module, const driver::OptionBlock& options);

// The module directory (-M), ".", the -I directories, the include
// directory: those that exist.
std::vector<std::string> module_search_directories();
// Where the intrinsic modules that have files are: the include directory,
// when it exists.
std::vector<std::string> suite_module_directories();

}  // namespace rzq::scan
