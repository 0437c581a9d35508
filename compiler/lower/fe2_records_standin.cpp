// Where FE2 leaves a unit's statement items: the unit information's item list.
#include "lower/fe2_records_standin.h"

#include "front/scan/symbols.h"

namespace rzq::lower {

// Off until the back end takes the IL FE3 makes of a unit's statements
// (IE stops at operands not yet allocated): FE3 then builds no blocks and
// the unit reaches the back end without code, as before.
bool lower_unit_statements = false;

bool unit_statement_range(const il::Pud* unit, scan::StatementItem** first, scan::StatementItem** last) {
    *first = nullptr;
    *last = nullptr;
    if (!lower_unit_statements || !unit || !unit->info) return false;
    *first = unit->info->first_item;
    *last = unit->info->last_item;
    return *first != nullptr;
}

}  // namespace rzq::lower
