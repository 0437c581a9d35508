// Where FE2 leaves a unit's statement items: the unit information's item list.
#include "lower/fe2_records.h"

#include "front/scan/symbols.h"

namespace rzq::lower {

// Off until FE3 lowers the control statements (it stops with 3001 at the
// ones it does not lower yet): FE3 then builds no blocks and the unit
// reaches the back end without code, as before. On, a unit of assignments
// goes through the back end to its code.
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
