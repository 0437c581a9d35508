// exptool: writes a module-definition file for a DLL from the export
// dumper's report ("dumpbin /exports", found along PATH).
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace rzq::exptool {

// One run: arguments (program name left out) joined by blanks as the DLL
// text; records go to out. Exit status 0 when the report was read, 1 after
// the usage text or an error.
int run(const std::vector<std::string>& args, std::ostream& out);

}  // namespace rzq::exptool
