// Code output: the procedures of a unit written as MASM text or as machine
// code into the COFF object, the text emitter and the list of names.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "back/machine_operand.h"
#include "back/statement_tables.h"

namespace rzq::il {
struct Gen;
struct Record;
struct Btl;
struct Pud;
struct CommonBlock;
}

namespace rzq::back {

// One step of a machine-level block: an instruction, a machine-level gen
// (through the instruction patterns), or (line > 0) the beginning of a
// source statement, with its file (empty: the primary source file) and its
// mark for the statement-number tables.
struct MachineItem {
    const il::Gen* gen = nullptr;
    int line = 0;
    std::string_view file;
    bool flagged = true;
    const il::Record* statement = nullptr;  // the statement record, for the debug information
    int code = 0;
    int size_class = 0;
    int count = 0;
    MachineOperand ops[3];
    bool is_return = false;
    bool short_branch = false;
};

struct MachineBlock {
    int label = 0;
    bool alternate_entry = false;  // starts an ENTRY point (not in the first block)
    std::string entry_name;        // the ENTRY point's linker name
    bool entry_exported = false;
    std::vector<MachineItem> items;
};

struct MachineProcedure {
    std::string name;  // linker name
    const il::Pud* unit = nullptr;  // the program unit, for the debug information
    std::vector<MachineBlock> blocks;
    std::uint64_t register_use = 0;  // bit n: register n used
    bool exported = false;
    // The procedures its interface bodies export (linker names): the
    // object's linker directives name them with the procedure.
    std::vector<std::string> interface_exports;
    // Text: the code goes to the ".init" section and its returns are left
    // out, so that it runs on into the next. Object: an ordinary procedure
    // that a pointer in .CRT$XCU has the start-up code call.
    bool init_section = false;
    StatementTableMode statement_table;
};

// Builders for hand-made procedures.
MachineItem instruction(int code, int size_class, std::initializer_list<MachineOperand> operands);
MachineItem return_instruction(int pop_bytes = 0);
MachineItem statement_line(int line, std::string_view file = {}, bool flagged = true);
MachineItem gen_item(const il::Gen* gen);

// Streams and names used in messages.
void set_code_output_streams(std::FILE* assembler, std::FILE* object);
void set_code_output_names(const char* program_name, const char* output_file_name);
std::FILE* assembler_stream();

// 'A' text, 'O' object; other letters: a message and no change.
void select_output_kind(char letter);
bool text_output();
void co_options(const char* text);
struct CoSwitches {
    bool spill_lines = false, shortening_dump = false, gen_dump = false, shortening = true,
         mov_epilogue = false, always_probe = false, never_probe = false, constant_one = false;
};
CoSwitches& co_switches();

// Writes the procedures of one program unit. Object mode: the unit's code
// offset starts at the current .text item counter.
void co_write_unit(std::vector<MachineProcedure>& procedures, int optimisation_level);
// The code-output phase of the current compile unit: the frame pass, then
// every program unit with code (pre-order) as a procedure of its blocks and
// machine gens, then the unit's external routines as referenced names.
void co_phase();
// The procedure that co_phase writes for a program unit (after the frame
// pass). Each block flagged as an alternate entry, but the first, takes the
// name and export mark of the unit's ENTRY record that starts at it (none:
// internal error 0xf1000a). Its statements come from the statement-begin
// gens through the statement source reader; it has a statement-number
// table when the unit's options ask for one and it is neither a block data
// unit nor a module.
MachineProcedure machine_procedure_of(const il::Pud* unit);
// After the last unit: external names, "END" or the deferred relocations.
void finish_code_output();

// Names referred to or defined here (newest first).
void enter_name(const std::string& name, bool defined);
// The symbol of a COMMON block that the unit refers to: the linker name
// given to the record, else its plain external name ("__BLNK__" for blank
// COMMON); in object output made an external symbol (the assembler text
// declares COMMON blocks with the file's data). Answers the name.
std::string emit_extern_reference(const il::CommonBlock* block);
// Enters the run-time and helper routines of the compile unit's routine
// list as referenced names.
void enter_unit_externals(const il::Record* routine_list);

// The text emitter.
int emit_text_instruction(int code, int size_class, const MachineOperand* op1, const MachineOperand* op2,
                          const MachineOperand* op3);
std::string spell_operand(const MachineOperand& o);
// A memory operand of an SSE instruction takes its size from the
// instruction: "xmmword ptr" for a 16-byte access, "qword ptr" for the
// 8-byte ones (the ...sd scalars, movhps, movlpd, cvtps2pd, ...), "dword
// ptr" for the ...ss scalars, movd and the doubleword conversions
// (cvtsi2sd, cvtss2sd, ...). Other operands and instructions as
// spell_operand.
std::string spell_instruction_operand(int code, const MachineOperand& o);
void emit_asm_comment(const char* text);
// Checked write of text to the assembler stream.
void write_text(const char* text);

// The "$X%d" name of a branch table's address-constant table, numbered in
// order of first use over the compilation.
std::string address_table_name(il::Btl* table);

// Branch shortening of a procedure in object mode (marks short branches).
void shorten_branches(MachineProcedure& procedure);

// Clears code output's state for a new compilation.
void reset_code_output();

}  // namespace rzq::back
