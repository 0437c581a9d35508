// The frame pass that code output runs before it writes a unit: each
// procedure's register-use set, its saved registers, and the prologue and
// epilogues as explicit machine gens in place of the entry gen and before
// each return gen.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Pud;
struct Gen;
}  // namespace rzq::il

namespace rzq::back {

// Register-use set bits besides the registers themselves.
namespace use_bit {
inline constexpr int kEbpUsed = 63;       // ebp as a register, base or index
inline constexpr int kFrameVariable = 62; // the frame-pointer variable as an operand
}  // namespace use_bit

// The registers the procedure's gens name (bit n: register n) and the two marks.
std::uint64_t scan_register_use(const il::Pud* unit);

// Lays out the frames of every procedure of the current compile unit.
void frame_pass();
// The register-use set that the frame pass computed for the unit (0 before).
std::uint64_t procedure_register_use(const il::Pud* unit);
// Forgets the sets (a new compile unit).
void reset_frame_pass();

// Sets the primary and secondary register of every operand of the gen to -1.
void clear_operand_registers(il::Gen* gen);

}  // namespace rzq::back
