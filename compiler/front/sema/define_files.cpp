// The checks of a unit's DEFINE FILE list: the associated variables and
// the units defined twice.
#include "front/sema/define_files.h"

#include <unordered_set>

#include "front/const/define_file_records.h"
#include "front/const/literals.h"
#include "front/scan/type_records.h"
#include "front/sema/control_statements.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

namespace {

bool associated_variable_accepted(const il::Var* v) {
    if (!v || (v->shape_flags & scan::kShapeArray)) return false;
    if (v->type != front::kInteger2 && v->type != front::kInteger4) return false;
    // The run time stores into the variable itself, never through a pointer.
    return !(v->flags2 & scan::kVar2Pointer);
}

}  // namespace

void check_define_files(il::Pud& u) {
    const scan::DefineFileList* list = scan::define_file_list(u);
    if (!list) return;
    // Keyed by the whole unit number.
    std::unordered_set<std::int64_t> used;
    for (scan::DefineFileItem* item = list->first; item; item = item->next) {
        if (!associated_variable_accepted(item->variable))
            issue_diagnostic_at_statement(1222, nullptr, nullptr, nullptr, item->statement, 0);
        // The run time stores the next record number into it.
        else item->variable->flags1 |= kVar1Defined;
        std::int64_t unit = 0;
        if (!item->unit || !scan::integer_constant_value(item->unit, &unit)) continue;
        if (!used.insert(unit).second) {
            issue_diagnostic_at_statement(1554, nullptr, nullptr, nullptr, item->statement, 0);
            item->unit = nullptr;
        }
    }
}

}  // namespace rzq::sema
