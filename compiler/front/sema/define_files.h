// The FE2 checks of a unit's DEFINE FILE list.
#pragma once

#include "il/unit_records.h"

namespace rzq::sema {

// 1222 for an associated variable that is no scalar INTEGER(2) or
// INTEGER(4) variable or is a POINTER, 1554 for a unit defined
// again, which then forgets its unit number; an accepted variable is
// marked defined.
void check_define_files(il::Pud& u);

}  // namespace rzq::sema
