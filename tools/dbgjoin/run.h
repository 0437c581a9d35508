// One run of dbgjoin over its arguments (the program name left out).
#pragma once

#include <string>
#include <vector>

#include "tools/dbgjoin/context.h"

namespace rzq::dbgjoin {

// The exit status: 0 when the joined file was written or no side file was
// kept, 1 on any failure (also for an empty argument list).
int run(const Context &cx, const std::vector<std::string> &args);

}  // namespace rzq::dbgjoin
