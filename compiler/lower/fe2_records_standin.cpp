// Stand-in for where FE2 leaves a unit's statement items.
#include "lower/fe2_records_standin.h"

namespace rzq::lower {

bool unit_statement_range(const il::Pud*, scan::StatementItem** first, scan::StatementItem** last) {
    *first = nullptr;
    *last = nullptr;
    return false;
}

}  // namespace rzq::lower
