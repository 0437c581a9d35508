// The procedure record of the graph-colouring allocator: one per program
// unit, copied for every iteration of a class run, with its statement table
// and its variable table.
#pragma once

#include "back/ra/newra/rcfg.h"

namespace rzq::back::ra::newra {

struct rproc : RaObject {
    il::Pud* unit;
    rvector* variables;  // indexed by register number
    int statement_count;
    rvector* statements;
    regalloc* current;
    int listed;
    ra_vector* spill_slots;
    rproc* parent;
    int next_free;  // the next free register number: the variable count
    int block_count;
    int gen_count;
    int reg_class;
    int reserved_ebx;  // the unit reserves ebx
    ra_iihashtable* rblocks;  // rblock by OUD label number
    RaVariableTable table;
    // Usage tables.
    ra_array* var_usage;   // 16-bit word per variable
    ra_array* stmt_count;  // 16-bit count per statement
    // Numbering of the class run.
    int input_max;
    int scratch_base;
    int scratch_count;
    int first_memory;
};
rproc* rproc_new(RaContext* context, il::Pud* unit, int reg_class);
// The statements of every block: a head per begin marker, then one per gen
// but block markers, numbered from 0, each classified for the class.
void rproc_make_statements(rproc* p);
// The variable of a register number, made on first use; none for negative
// numbers and 4 (esp) in the lookup.
rvar* rproc_variable(rproc* p, int number);
rvar* rproc_lookup_variable(const rproc* p, int number);
// The variables of the class's hard registers and of every register operand
// and fixed slot, with their partial-access bits.
void rproc_variable_table(rproc* p);
rblock* rproc_rblock(rproc* p, il::Oud* oud);
inline rstatement* rproc_statement(const rproc* p, int i) { return ra_vector_at<rstatement>(p->statements, static_cast<std::uint32_t>(i)); }

struct rregsets;
struct MoveOrder;
struct NodeOrder;

// The allocation record of one iteration of a class run.
struct regalloc : RaObject {
    rregsets* regsets;
    rcfg* cfg;
    rproc* proc;
    rvarset* simplify_worklist;
    rvarset* freeze_worklist;
    rvarset* spill_worklist;
    rvarset* spilled_nodes;
    rvarset* coalesced_nodes;
    rset* coalesced_moves;
    rset* constrained_moves;
    rset* frozen_moves;
    rset* worklist_moves;
    rset* active_moves;
    ra_hashtable* move_block;  // move statement -> its basic block
    ra_stack* select_stack;
    rvarset* selected_nodes;  // the members of select_stack
    rvarset* coloured_nodes;
    rvarset* initial;
    std::uint32_t retry_reasons;  // 1 coalesce, 2 spill, 4 live-range inconsistency
    int iteration;
    int give_up;
    int forced_retry;
    int reg_class;
    ra_array* preferences;  // 16-bit preferred register per number, -1 none
    RaContext* sets_context;
    RaContext* ranges_context;
    const char* step_name;
    int rotation;
    MoveOrder* move_order;  // the worklist moves in coalescing order, while the loop runs
    NodeOrder* simplify_order;  // the simplify and spill worklists in choice order, while the loop runs
    NodeOrder* spill_order;
};
namespace retry_reason {
inline constexpr std::uint32_t kCoalesce = 1;
inline constexpr std::uint32_t kSpill = 2;
inline constexpr std::uint32_t kLiveRange = 4;
}  // namespace retry_reason
// The words of the retry reasons, concatenated.
const char* retry_reason_text(std::uint32_t reasons, char* buffer, std::size_t size);

// Prints a consistency failure on the error stream and aborts.
[[noreturn]] void newra_abort(const char* text);

}  // namespace rzq::back::ra::newra
