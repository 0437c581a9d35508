// Unit preparation between the MPA passes (operand-to-definition links,
// per-gen flag clean-up, loop statements) and the marking of register
// candidates.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Record;
struct Scr;
}

namespace rzq::opt {

// Bits of a VAR's cleared byte that register-candidate marking keeps.
namespace var_register {
inline constexpr std::uint8_t kNever = 0x01;       // never a candidate
inline constexpr std::uint8_t kKeepVerdict = 0x04;  // the no-register bit stays
inline constexpr std::uint8_t kNoRegister = 0x08;   // final verdict: kept in memory
}  // namespace var_register

void MP_prepare_units();
void MP_set_iod_statements(il::Pud* unit);
// The loop descriptor's statement record (null for another record or none);
// that of a region's loop descriptor.
il::Record* MP_iod_statement(il::Record* record);
il::Record* MP_scr_iod_statement(il::Record* record);

// Register candidates: the unit's variables that only their own unit reads
// and writes by name. The data-flow entry also limits the dummy-argument
// copies; the unit and region entries answer the number of storage
// references through a type record and store the number of calls.
void MP_mark_reg_candidates_dataflow(il::Pud* unit);
int MP_mark_reg_candidates_unit(il::Pud* unit, int threshold, int* calls);
int MP_mark_reg_candidates_region(il::Pud* unit, il::Scr* region, int threshold, int* calls);

}  // namespace rzq::opt
