// Optimization-control lines in FE2: the item checks and the records of a
// pending line applied after its statement.
#pragma once

#include <cstdint>

#include "front/scan/ocl_records.h"
#include "front/sema/control_statements.h"

namespace rzq::sema {

// An operand list kept whole (codes 19 and 92, or operand nodes that ask
// for it), chained for the later passes with where it applies.
inline constexpr std::uint8_t kOclKeptListKind = 236;
inline constexpr std::uint8_t kKeptUnitScope = 0x1, kKeptLoopScope = 0x2, kKeptOtherScope = 0x4,
                              kKeptRegionMode = 0x8;
struct OclKeptList {
    OclKeptList* next;
    std::uint8_t kind;           // kOclKeptListKind
    std::uint8_t scope_flags;    // kKept...
    scan::Ocl* record;
    const il::Pud* unit;
    void* open_do;
    std::uint32_t context;
    const scan::LineRecord* line;
    std::uint16_t column;
};
void note_ocl_operand_list(int scope, scan::Ocl* record, std::uint32_t context, int region_mode,
                           const scan::LineRecord* line, int column);
// The kept lists, newest first.
OclKeptList* ocl_kept_lists();

// Scope 0 unit, 1 loop, 2 statement, 3 array statement.
bool ocl_allowed_in_scope(int code, int scope);
// The item's OCL record appended to the records of the current check: 0,
// or 1 after 1202 (nothing kept).
int check_ocl_items(scan::OclItem* item, int scope, std::uint32_t context, int region_mode);
// After the statement the line applies to (the current statement): the
// records made for its items, followed by the statement region's record.
scan::Ocl* fe2_ocl_apply_pending(scan::PendingOcl* pending);

// After the statement that took the container (the current statement, its
// FE1 code given): each item not allowed where it applies (the statement's
// scope) is 1202 and marked in error; an array statement's or FORALL's
// container is marked for the loops made of the statement.
void fe2_ocl_check_container(scan::OclContainer& container, int statement_code);

// Before the statement a pending line applies to: the region marks due
// (codes 36 and 37) put ahead of its items.
void fe2_ocl_region_marks(scan::PendingOcl* pending);
// Case 25 of the statement walk: a line among the statements.
void fe2_ocl_statement();
// A line of specifier 185-188 rewritten as a CALL of its service routine.
void fe2_ocl_variable_line();
// Replaces each operand pattern of the unit's items (its own list and its
// containers') by the names it matches; an item whose list still starts
// with a pattern gets 1202 and is dropped.
void expand_directive_patterns(il::Pud& unit);
// Service routines of the variable specifiers.
inline constexpr int kOclElementRoutine = 2521, kOclVariableRoutine = 2523;

}  // namespace rzq::sema
