// ztcarve: splits a Fortran source file into one file per program unit,
// cutting it where the token listing of the front end tokscan (run as a
// child, from ztcarve's own directory first, then along PATH) places each
// unit's first statement and END.
#pragma once

#include <istream>
#include <ostream>
#include <string>
#include <vector>

namespace rzq::ztcarve {

// One run over the arguments (program name left out): records go to out,
// answers are read from in. Exit status 0 after the usage text or a
// complete split, 1 after an error.
int run(const std::vector<std::string>& args, std::istream& in, std::ostream& out);

}  // namespace rzq::ztcarve
