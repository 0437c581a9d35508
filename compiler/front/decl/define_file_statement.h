// The DEFINE FILE statement (code 67).
#pragma once

#include "front/scan/fe1.h"

namespace rzq::decl {

// DEFINE FILE u(m, r, f, v) [, ...]: each specification becomes an item of
// the unit's DEFINE FILE list.
void fe1_define_file_statement(scan::Fe1Unit& u);

}  // namespace rzq::decl
