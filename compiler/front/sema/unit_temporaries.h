// Temporaries FE2 makes for the unit being analysed.
#pragma once

#include "il/variables.h"

namespace rzq::il {
struct Cnt;
}

namespace rzq::sema {

// A scalar temporary of the type (of `length` characters when given), a
// variable of the unit being analysed.
il::Var* make_unit_temporary(int type, il::Cnt* length = nullptr);

}  // namespace rzq::sema
