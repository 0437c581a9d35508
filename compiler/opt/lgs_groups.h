// Group codes of storage references (their fg bytes): the reference's group
// byte and its alternate, the id it is grouped by, which references take a
// code, the code of a displacement, and the dumps that show them.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Lgs;
struct Oud;
struct Scr;
}  // namespace rzq::il

namespace rzq::opt {

// The group byte of a storage reference (0: unassigned) and its alternate.
std::uint8_t& lgs_group_byte(il::Lgs* reference);
std::uint8_t& lgs_alternate_group_byte(il::Lgs* reference);
// The reference's own coordinate id, else its base VAR's, else 0.
int lgs_coordinate_id(const il::Lgs* reference);
// A reference that may take a code: no fourth operand, based on a VAR or
// constant (not a type record), and no VAR with its address taken or
// exposed.
bool lgs_groupable(const il::Lgs* reference);
// The code of a displacement: its low byte, 0 becoming 2 and 1 becoming 3.
std::uint8_t lgs_displacement_group(std::int32_t displacement);
// The group byte of every storage reference the region's operations use
// (argument lists included) becomes 0.
void MP_scr_clear_lgs_flags(il::Scr* region);
// Lists every block from `block` on with the group bytes of its references
// (standard error).
void lgs_group_dump_unit(il::Oud* block);

}  // namespace rzq::opt
