// Where FE2 leaves a unit's statement items: the unit information's item list.
#include "lower/fe2_records.h"

#include "front/const/symbols.h"

namespace rzq::lower {

bool unit_statement_range(const il::Pud* unit, scan::StatementItem** first, scan::StatementItem** last) {
    *first = nullptr;
    *last = nullptr;
    if (!unit || !unit->info) return false;
    *first = unit->info->first_item;
    *last = unit->info->last_item;
    return *first != nullptr;
}

}  // namespace rzq::lower
