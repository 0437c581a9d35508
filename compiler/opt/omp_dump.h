// The dump of a unit's OpenMP directive records: each directive FENCE's
// construct with its clause lists and operands, by field name.
#pragma once

#include "il/unit_records.h"

namespace rzq::scan {
struct OmpConstruct;
}

namespace rzq::opt {

void MP_omp_dump_unit(const char* title, il::Pud* unit);
void MP_omp_dump_directive(const char* title, const scan::OmpConstruct* omp);

}  // namespace rzq::opt
