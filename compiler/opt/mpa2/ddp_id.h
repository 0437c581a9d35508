// Storage-reference groups of innermost loops: the storage references of
// each innermost region are collected by coordinate id, and the longest run
// of references sharing one index operand gets group bytes derived from the
// displacements.
#pragma once

#include <cstdint>

#include "opt/lgs_groups.h"

namespace rzq::il {
struct Gen;
struct Pud;
struct Lgs;
struct Oud;
struct Record;
struct Scr;
}  // namespace rzq::il

namespace rzq::opt {

// Every unit's innermost regions whose references lack group bytes.
void ddp_id_pass();
// Between begin and end, a unit's pass that changed nothing is not repeated
// while the unit, its variables' grouping flags and ids, the coordinate ids
// and the region collected before it stay the same; the caller names each
// unit it changes, and adds, removes or re-levels no unit meanwhile.
void ddp_id_units_begin();
void ddp_id_unit_changed(il::Pud* unit);
void ddp_id_units_end();

// 1 (and every group byte of the region cleared) when one of the region's
// storage-reference operands has group byte 0.
int ddp_id_region_unassigned(il::Scr* region);
void ddp_id_collect_region(il::Scr* region);

// The first record of the induction-variable list whose third word is the
// operand, or null.
il::Record* find_induction_record(il::Record* operand, il::Record* list);
// 1 when the varying-id list holds the id.
int ddp_id_is_varying(int id);
// Lists every block's operations with the group bytes of their references.
void ddp_id_dump_unit(il::Oud* block);

// Forgets the region collected last (a new run of the compiler's tests).
void ddp_id_reset();

}  // namespace rzq::opt
