// Temporaries FE2 makes for the unit being analysed.
#pragma once

#include "il/variables.h"

namespace rzq::sema {

// A scalar temporary of the type, a variable of the unit being analysed.
il::Var* make_unit_temporary(int type);

}  // namespace rzq::sema
