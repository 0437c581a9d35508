// Optimization-control lines in FE2: the item checks and the records of a
// pending line applied after its statement.
#pragma once

#include <cstdint>

#include "front/scan/ocl_records.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

// Scope 0 unit, 1 loop, 2 statement, 3 array statement.
bool ocl_allowed_in_scope(int code, int scope);
// The item's OCL record appended to the records of the current check: 0,
// or 1 after 1202 (nothing kept).
int check_ocl_items(scan::OclItem* item, int scope, std::uint32_t context, int region_mode);
// After the statement the line applies to (the current statement): the
// records made for its items, followed by the statement region's record.
scan::Ocl* fe2_ocl_apply_pending(scan::PendingOcl* pending);

// Before the statement a pending line applies to: the region marks due
// (codes 36 and 37) put ahead of its items.
void fe2_ocl_region_marks(scan::PendingOcl* pending);
// Case 25 of the statement walk: a line among the statements.
void fe2_ocl_statement();
// A line of specifier 185-188 rewritten as a CALL of its service routine.
void fe2_ocl_variable_line();
// Service routines of the variable specifiers.
inline constexpr int kOclElementRoutine = 2521, kOclVariableRoutine = 2523;

}  // namespace rzq::sema
