// The x86 machine-code encoder of object output, with the branch fix-ups,
// label table, deferred relocations and procedure padding around it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "back/machine_operand.h"

namespace rzq::back {

// Encodes one instruction and appends it to .text (advancing the .text item
// counter and the per-procedure byte count); answers 0.
int encode_instruction(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                       const MachineOperand* op3);
// The instruction's length; nothing is written or recorded.
int measure_instruction(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                        const MachineOperand* op3);
// Encodes into a buffer only (no relocations, fix-ups or output); answers the length.
int encode_to_buffer(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                     const MachineOperand* op3, std::uint8_t* out);
// Whether some template of the instruction fits the size and operands.
bool encoder_accepts(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                     const MachineOperand* op3);

// Bytes written for the current procedure.
std::int32_t& procedure_byte_count();

// Label table and branch fix-ups.
void record_label(int label, std::int32_t code_offset);
void add_branch_fixup(int code, std::int32_t code_offset, int length_to_field_end, int field_offset, int label);
void patch_branches();

struct DeferredRelocation {
    std::string name;      // empty for a static area or label
    std::int32_t offset;   // code offset of the field plus the .text running size
    int size_class;
    std::int32_t addend;
    std::int32_t area;     // label key
    int label_list;        // 0 named symbol
    int type;
};
void add_deferred_relocation(const char* name, std::int32_t offset, int size_class, std::int32_t addend, int type);
void emit_deferred_relocations();
const std::vector<DeferredRelocation>& deferred_relocations();

// Pads the procedure's code to a multiple of 16 with filler instructions.
void pad_procedure();
// The filler bytes for a procedure of `byte_count` bytes.
std::vector<std::uint8_t> procedure_padding(std::int32_t byte_count);

// Clears the encoder's per-compilation state (fix-ups, labels, relocations).
void reset_encoder_state();

}  // namespace rzq::back
