// What FE1 writes of a module unit to its module information file, and
// where USE looks for module files.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "driver/base/option_block.h"
#include "modfile/module_file.h"

namespace rzq::il {
struct Pud;
struct Var;
struct CommonBlock;
}

namespace rzq::scan {

// The module's image: its entities, types, generic blocks, module
// procedures' interfaces, storage block and used modules.
modfile::Image module_image(il::Pud& module, const driver::OptionBlock& options);

// The variables that the bounds and lengths of the module's procedures'
// results and dummies name (among others, the module's own), which its
// users read.
std::set<const il::Var*> interface_variables(il::Pud& module);

// The placement record of a laid-out storage block under its name in the file.
modfile::Placement storage_placement(const il::CommonBlock& block, const std::string& name);

// The module directory (-M), ".", the -I directories, the include
// directory: those that exist.
std::vector<std::string> module_search_directories();
// Where the intrinsic modules that have files are: the include directory,
// when it exists.
std::vector<std::string> suite_module_directories();

}  // namespace rzq::scan
