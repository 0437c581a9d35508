// Stand-in for the check of a COMMON member's definition (being built
// with the control statements): it checks nothing yet.
#pragma once

#include "il/variables.h"

namespace rzq::sema {

void check_common_member_definition(il::Var* v);

}  // namespace rzq::sema
