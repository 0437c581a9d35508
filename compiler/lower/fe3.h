// The FE3 phase: the compilation-unit and per-unit drivers.
#pragma once

#include "front/const/assembly.h"
#include "front/const/records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// The FE3 phase.
void fe3_run();
void fe3_lower_compile_unit();
void fe3_lower_unit_tree(Pud* first);
void fe3_lower_unit();
// The blocks of a unit whose statements are in no block yet: the entry
// block, one body block holding first..last, the exit block.
void make_unit_blocks(Pud* unit, scan::StatementItem* first, scan::StatementItem* last);
// Lists the contained units of the nesting tree's units as their hosts'
// contained units (first_child, parent), as the back end walks them.
void link_contained_units(const scan::UnitScopeNode* node);
// Unlinks the references FE3 drops from the compile unit's routine list.
void clean_external_list(il::Cud* compile_unit);

// Work areas of the lowering (indexes of the context's areas): none that
// FE2 may keep for FE3 (its list area 7, its reference area 8).
inline constexpr int kUnitRecordArea = 1;
inline constexpr int kIlArea = 9;
inline constexpr int kTypeReferenceArea = 5;
inline constexpr int kStatementScratchArea = 6;
inline constexpr int kSmallScratchArea = 11;
void* statement_scratch_alloc(std::uint32_t size);

// Settings of the compiler context that FE3 reads (the context does not
// hold them yet).
struct LoweringContext {
    std::uint32_t block_limit = 0x7fffffff;  // a block holding more GENs starts a new one
    std::uint8_t dispatch_option = 1;
    std::uint8_t keep_routine_821 = 0;
};
LoweringContext& lowering_context();

}  // namespace rzq::lower
