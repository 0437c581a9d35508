// Def-use sequences of a spilled variable, the register pressure over them,
// and the strategy that keeps the sequences that fit in registers.
#pragma once

#include <cstdint>
#include <vector>

#include "back/ra/newra/allocator.h"

namespace rzq::back::ra::newra {

// Pressure of every statement of the current class: the number of distinct
// variables (through their coalescing representative) live across it.
struct rduuspillinfo {
    std::vector<std::uint64_t> masks;  // hardware registers among them
    std::vector<int> pressure;
};
rduuspillinfo build_spill_info(regalloc* ra);

namespace seq_decision {
inline constexpr std::uint8_t kRegister = 1;  // "R"
inline constexpr std::uint8_t kMemory = 2;    // "M"
}  // namespace seq_decision

namespace seq_kind {
inline constexpr std::uint8_t kDef = 0x01;
inline constexpr std::uint8_t kBeginUse = 0x02;
inline constexpr std::uint8_t kEndUse = 0x04;
inline constexpr std::uint8_t kLiveOut = 0x10;
inline constexpr std::uint8_t kLiveIn = 0x20;
}  // namespace seq_kind

// One stretch of a variable inside a block: from a definition, a use or the
// block's entry to the next use or the block's end.
struct rduuseq {
    int number = 0;
    rbasicblock* block = nullptr;
    int first = -1, last = -1;  // statement numbers
    std::uint8_t kind = 0;
    int pressure = 0;
    int available = 0;
    int call_class = 0, acc_call_class = 0;
    int needs_memory = 0;
    std::uint8_t def_decision = 0, use_decision = 0;  // decision bits R and M
    int done = 0;
    int next = -1, previous = -1;  // items of the same block
};
struct rduuseqs {
    int variable = 0;
    std::vector<rduuseq> items;
    std::vector<int> statement_item;  // the item covering a statement, -1 none
};
// The items of variable v over the blocks of the iteration's graph; the
// variable's liveness at block ends is worked out from the statements.
void build_sequences(rduuseqs& seqs, regalloc* ra, int v);
// The same, reading only the blocks that occurs marks (by block number) for
// the variable's definitions and uses.
void build_sequences(rduuseqs& seqs, regalloc* ra, int v, const std::vector<char>* occurs);
// Per variable of the list, by block number: whether a statement of the
// block defines or reads it.
std::vector<std::vector<char>> occurrence_blocks(regalloc* ra, const std::vector<int>& variables);
// Joins items across blocks into webs, spreads call classes, computes
// pressure and needs memory and spreads the need over each web.
void mark_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v);
// The pressure, the registers available and the need of memory of every
// item on its own, without the webs.
void mark_pressure(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v);

// Keep-or-spill along the sequences: a sequence inside a block whose
// pressure stays below the registers available keeps its value in a
// register; the others go through the variable's frame slot. A variable
// spilled again is spilled in full.
void spill4(regalloc* ra);

// Builds and marks the items of one spilled variable.
void prepare_variable_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v);
void prepare_variable_sequences(rduuseqs& seqs, regalloc* ra, const rduuspillinfo& info, int v,
                                const std::vector<char>* occurs);
// The first scratch register of the class that the statement does not name;
// its variable is made when missing. None left ends the compiler.
int pick_scratch_register(rstatement* s, rproc* p);

// Every definition and use of a spilled variable through a short-lived
// scratch register: spill7 with stores and loads of the frame slot, spill8
// (the default) with moves to and from the slot's memory pseudo-register.
// The second allocation of a class under spill8 splits live ranges instead.
void spill7(regalloc* ra);
// spill4, spilling a variable that comes back in full at the places it was
// kept in a register; the third time starts the give-up mode.
void spill6(regalloc* ra);
// Keep-or-spill of the first spilled variable only, one per iteration.
void spill5(regalloc* ra);
// The ranges of the first spilled variable, traced; the set is then
// spilled plainly.
void spill3(regalloc* ra);
void spill8(regalloc* ra);

}  // namespace rzq::back::ra::newra
