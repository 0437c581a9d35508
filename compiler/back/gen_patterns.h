// Instruction patterns of machine-level gens: the gen's opcode selects a
// pattern group, the first pattern whose type condition and operand letters
// fit is taken, and its steps go to the current instruction emitter.
#pragma once

#include <span>

#include "back/machine_operand.h"
#include "il/operations.h"

namespace rzq::back {

// Primary and secondary register of gen operand k (1-based); a gen without a
// register record reads as register 0.
int primary_register(const il::Gen* gen, int k);
int secondary_register(const il::Gen* gen, int k);
void set_registers(il::Gen* gen, int k, int primary, int secondary = -1);

// The machine operand of gen operand k. The byte offset is added to memory
// displacements and selects a constant's or register pair's upper word (4);
// a type override other than none replaces the operand's own type.
MachineOperand machine_operand_of(const il::Gen* gen, int k, int byte_offset = 0, int type_override = 0);

struct PatternStep {
    int code;
    int size_class;
    int count;
    int positions[3];
};
// A pattern routine emits the gen's instructions itself; answers the bytes.
using PatternRoutine = int (*)(const il::Gen* gen, InstructionEmitter emitter);

struct Pattern {
    int group;
    int type_condition;
    const char* letters;
    PatternStep steps[3];
    int step_count;
    const char* mi_code;
    PatternRoutine routine = nullptr;
    int mode_mask = 3;  // 1: 32-bit address mode, 2: 64-bit address mode
};

// The pattern group of the gen's opcode and type (internal errors for
// opcodes without one).
int pattern_group_of(const il::Gen* gen);
// The integer and x87 pattern rows, in group order.
std::span<const Pattern> gen_patterns();

const Pattern* select_pattern(const il::Gen* gen, bool short_branch = false);
// The MI code name of the pattern the gen would take (any x87 position
// accepted); null for a gen without one. Never an internal error.
const char* pattern_mi_code(const il::Gen* gen);
// Emits the gen through `emitter`; answers the bytes the emitter reports.
int emit_gen(const il::Gen* gen, InstructionEmitter emitter, bool short_branch = false);

}  // namespace rzq::back
