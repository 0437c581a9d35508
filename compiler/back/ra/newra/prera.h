// The passes around the graph-colouring allocator: the operand shapes that
// two-address x86 code and the allocator need, made before allocation.
#pragma once

namespace rzq::il {
struct Gen;
struct Pud;
struct Record;
}  // namespace rzq::il

namespace rzq::back::ra::newra {

// The preparation entry of an opcode; an all-zero entry for the others.
struct PreraEntry {
    int fold_operand;
    int commutative;
    int overwrite_operand;
    void (*pre)(il::Gen* gen);
    void (*post)(il::Gen* gen);
};
const PreraEntry& prera_entry(int opcode);
inline int prera_overwrite_operand(int opcode) { return prera_entry(opcode).overwrite_operand; }

// Whether a value dies in the instruction.
int prera_dies_here(il::Gen* gen, il::Record* value);
// A fresh temporary set from the value by a move before the instruction.
il::Record* prera_copy_before(il::Gen* gen, il::Record* value);
// A fresh temporary that the instruction sets, moved into the value after it.
il::Record* prera_copy_after(il::Gen* gen, il::Record* value);

void prera_prepare_unit(il::Pud* unit);
void prera_prepare();
// After allocation: an integer addition or subtraction moves into the
// shadow of a floating multiplication or division that a floating
// instruction follows, where no register, call or flag use stands between.
void prera_interleave_unit(il::Pud* unit);
void prera_interleave();

}  // namespace rzq::back::ra::newra
