// The register preparation of the machine gens for graph colouring, the
// check of a coloured unit, and the copy of the gens that lets the RA phase
// fall back to the cost-based allocator.
#pragma once

#include <memory>

namespace rzq::il {
struct Gen;
struct Pud;
}  // namespace rzq::il

namespace rzq::back::ra::newra {

// Whether a unit's gens are of the forms the preparation takes (the
// string scan, the GOT base and vector values are not; *why names the
// first one); prints the asm statement text and aborts for an inline
// assembler statement.
int newra_unit_preparable(il::Pud* unit, const char** why = nullptr);
// Gives every integer value operand of every unit a register number: a
// virtual one (128 and up) per value, the hard one where the instruction
// needs it (through copies next to the instruction), and ties the result
// of a two-address instruction to its first source. Answers 1 when every
// unit was prepared.
int newra_prepare_unit();
// Whether a coloured unit can be written: every integer operand in a
// machine register of its size, an instruction pattern for every gen, and
// the two-address operands in one place. Names the first fault in *why.
int newra_unit_allocated(il::Pud* unit, const char** why);

// The gens, register records and operand records of every unit, as they
// were when the copy was taken; restoring puts them back.
class GenCheckpoint {
public:
    GenCheckpoint();
    ~GenCheckpoint();
    void restore();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace rzq::back::ra::newra
