// Temporaries FE2 makes for the unit being analysed.
#pragma once

#include <vector>

#include "il/variables.h"

namespace rzq::il {
struct Cnt;
}

namespace rzq::sema {

// A scalar temporary of the type (of `length` characters when given), a
// variable of the unit being analysed.
il::Var* make_unit_temporary(int type, il::Cnt* length = nullptr);
// The temporaries made for the unit so far (each holds a value within one
// statement: implied-DO and FORALL indexes, statement-function dummies).
const std::vector<il::Var*>& unit_temporaries_of(const il::Pud* unit);

}  // namespace rzq::sema
