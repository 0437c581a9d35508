// The register control-flow graph of one procedure and register class: its
// statements with the registers they define, use and clobber, its basic
// blocks and edges, the depth-first order, the live ranges, the usage tables
// and the spill-cost estimate of every variable.
#pragma once

#include <cstdint>
#include <cstdio>

#include "back/ra/newra/containers.h"
#include "il/operations.h"

namespace rzq::back::ra::newra {

struct rproc;
struct rstatement;
struct rbasicblock;
struct regalloc;

// The coalescing-cancelled mark of a gen's flag word.
inline constexpr std::uint32_t kCoalesceCancelled = 0x40;

// Register classes.
inline constexpr int kFloatingClass = 1;
inline constexpr int kIntegerClass = 0;
const char* name_of_class(int reg_class);

// Where a variable lives: a register or a memory place.
struct rlocation : RaObject {
    int kind;  // 1 register, 2 memory
    std::int64_t value;
};
namespace location_kind {
inline constexpr int kRegister = 1;
inline constexpr int kMemory = 2;
}  // namespace location_kind
rlocation* rlocation_new(RaContext* context, int kind, std::int64_t value);
int rlocation_equals(const RaObject* a, const RaObject* b);
inline bool rlocation_is_hard_register(const rlocation* l) {
    return l->kind == location_kind::kRegister && l->value < 8;
}

// The interference-node record of a variable.
struct rvar;
struct rvarinfo : RaObject {
    rset* moves;
    rvarset* adjacency;
    rvector* slots;
    rvar* alias;
    int degree;
    int crossing;  // 1 live across a call, 2 across a call that preserves nothing
};

// One variable per register number that occurs in the procedure.
struct rvar : RaObject {
    int number;
    il::Record* value;
    int exists;
    int partial;  // 1 byte access, 2 halfword access
    rvarinfo* info;
    rlocation* location;
    double cost;
    int candidate;
};
rvarinfo* rvarinfo_new(RaContext* context, rproc* proc);
// The variable's location, made the first time it is asked for.
rlocation* rvar_location(rvar* v);

// The label record of one basic block of the IL.
struct rblock : RaObject {
    il::Oud* oud;
    rstatement* head;
    rproc* proc;
};

// A register slot of a statement.
struct RaSlot {
    std::uint8_t kind;  // 0 empty, 1 address register, 2 register operand
    std::uint8_t type;
    std::int16_t reg;
};
namespace slot_kind {
inline constexpr std::uint8_t kEmpty = 0;
inline constexpr std::uint8_t kAddress = 1;
inline constexpr std::uint8_t kRegister = 2;
}  // namespace slot_kind
// Access width of a slot's value type: 1, 2 or 4 bytes.
int slot_width(const RaSlot& s);

// Statement kinds.
namespace stmt_kind {
inline constexpr std::uint8_t kGoto = 1;
inline constexpr std::uint8_t kBranch = 2;
inline constexpr std::uint8_t kCall = 3;
inline constexpr std::uint8_t kMove = 4;
inline constexpr std::uint8_t kJump = 5;
inline constexpr std::uint8_t kReturn = 6;
inline constexpr std::uint8_t kMarker = 10;
inline constexpr std::uint8_t kHead = 11;
inline constexpr std::uint8_t kOther = 255;
}  // namespace stmt_kind

inline constexpr int kMaxUseOperands = 6;
struct rstatement : RaObject {
    il::Gen* gen;
    rblock* label;  // for a block head or the entry instruction
    std::uint8_t kind;
    rblock* target;
    rvector* targets;
    std::uint8_t transfer_move;
    std::uint8_t cancelled_move;
    std::uint8_t leader;
    rproc* proc;
    int index;
    rbasicblock* block;
    int def_count;
    RaSlot defs[2];
    RaSlot fixed[4];
    int use_count;
    RaSlot uses[kMaxUseOperands][2];
    bool counted;  // its variables are counted in the usage tables (not a marker)
};
rstatement* rstatement_new(RaContext* context, rproc* proc, il::Gen* gen, int index);
void rstatement_classify(rstatement* s, int reg_class);
void rstatement_analyse_operands(rstatement* s);
// Distinct variables of a statement, in the order of its slots.
struct RaVariables {
    static constexpr int kCapacity = 16;  // above a statement's slots and implicit registers
    rvar* items[kCapacity];
    int count = 0;
    rvar* const* begin() const { return items; }
    rvar* const* end() const { return items + count; }
};
RaVariables rstatement_defined_variables(rstatement* s);
RaVariables rstatement_used_variables(rstatement* s);
RaVariables rstatement_dead_variables(rstatement* s);
// The same as vectors from the statement's context.
ra_vector* rstatement_defined(rstatement* s);
ra_vector* rstatement_used(rstatement* s);
ra_vector* rstatement_dead(rstatement* s);
inline bool rstatement_is_move(const rstatement* s) { return s->kind == stmt_kind::kMove; }
inline bool rstatement_is_plain_move(const rstatement* s) {
    return s->kind == stmt_kind::kMove && !s->transfer_move && !s->cancelled_move;
}
inline bool rstatement_is_call(const rstatement* s) { return s->kind == stmt_kind::kCall; }
inline bool rstatement_is_block_head(const rstatement* s) { return s->kind == stmt_kind::kHead; }
bool rstatement_has_implicit_registers(const rstatement* s);
// 3 when the callee preserves no register, else 1.
int rstatement_call_crossing(const rstatement* s);
// Turns the instruction into "cont" and empties every slot.
void rstatement_remove(rstatement* s, const char* reason);

// Slot tests of a statement for a register number.
inline bool slot_holds(const RaSlot& s, int n) { return s.kind && s.reg == n; }
inline bool rstatement_is_marker(const rstatement* s) {
    return s->kind == stmt_kind::kMarker || s->kind == stmt_kind::kHead;
}
inline bool rstatement_defines(const rstatement* s, int n) {
    return s->def_count && (slot_holds(s->defs[0], n) || slot_holds(s->defs[1], n));
}
inline bool rstatement_reads(const rstatement* s, int n) {
    for (int i = 0; i < s->use_count; ++i)
        if (slot_holds(s->uses[i][0], n) || slot_holds(s->uses[i][1], n)) return true;
    return false;
}
inline bool rstatement_fixes(const rstatement* s, int n) {
    for (const RaSlot& f : s->fixed)
        if (slot_holds(f, n)) return true;
    return false;
}
// Every slot of a statement: its defs, its uses and its fixed slots.
template <class F>
void rstatement_each_slot(rstatement* s, F f) {
    for (RaSlot& d : s->defs) f(d);
    for (auto& u : s->uses) f(u[0]), f(u[1]);
    for (RaSlot& x : s->fixed) f(x);
}

// The four fixed-register bytes of a gen (registers it clobbers
// implicitly); -1 is an empty byte. The IL keeps none, so the allocator
// keeps them beside the gens.
int gen_fixed_register(const il::Gen* gen, int i);
void set_gen_fixed_register(il::Gen* gen, int i, int reg);
void clear_gen_fixed_registers();

namespace block_flag {
inline constexpr std::uint32_t kVisited = 0x01;
inline constexpr std::uint32_t kLiveMade = 0x02;
inline constexpr std::uint32_t kEntry = 0x04;
inline constexpr std::uint32_t kReturn = 0x08;
inline constexpr std::uint32_t kSynthetic = 0x10;
}  // namespace block_flag
struct rliverange;
struct rbasicblock : RaObject {
    int number;
    ra_vector* succ;
    ra_vector* pred;
    rstatements* range;  // first and last statement index
    rblock* label;
    int depth;
    rliverange* live;
    std::uint32_t flags;
    ra_array* counts;  // per variable: definitions, then uses, in the block
};
rbasicblock* rbasicblock_new(RaContext* context, int number, rproc* proc);
// Enumerations over the successors and over the block's statements.
ra_vector_enumeration* rbasicblock_get_succ(rbasicblock* b);
rstatements* rbasicblock_statements(rbasicblock* b, bool forward);
inline int rbasicblock_first(const rbasicblock* b) { return b->range->first; }
inline int rbasicblock_last(const rbasicblock* b) { return b->range->last; }

// The live range record of one block: five sets over the procedure's variables.
struct rliverange : RaObject {
    rbasicblock* block;
    rvarset* live_in;
    rvarset* live_out;
    rvarset* def;
    rvarset* use;
    rvarset* dead;
};
rliverange* rliverange_new(RaContext* context, rbasicblock* block, std::uint32_t bits, const RaVariableTable* table);
void rliverange_destroy(RaObject* self);

struct rcfg : RaObject {
    rproc* proc;
    rvector* blocks;  // the synthetic entry block first
    ra_vector* entries;
    ra_vector* exits;
    rbasicblock* entry;
    ra_stack* order;  // post-order, the synthetic entry block last
    RaContext* temp;
};
// Mode 1 builds blocks and edges; any other mode ends the compiler.
rcfg* rcfg_new(RaContext* context, rproc* proc, int mode, regalloc* ra);
void rcfg_build_edges(rcfg* g);
void rcfg_find_control(rcfg* g, rbasicblock* b, ra_stack* stack);
void rcfg_order_blocks(rcfg* g);
// Usage tables of the procedure's statements, variables and blocks; the
// blocks' counts (a row of every variable in each block) only with
// block_counts, for live-range splitting.
void rcfg_alloc_usage_tables(rproc* proc, rcfg* g, bool block_counts = true);
void rcfg_clear_usage_tables(rproc* proc);
void rcfg_compute_regusage(rproc* proc, rcfg* g);
void rcfg_compute_def_use(rcfg* g);
// 1 when consistent; 0 after the entry definitions were added (retry).
int rcfg_compute_liveness(rcfg* g, regalloc* ra);
void rcfg_estimate_var_cost(rcfg* g, regalloc* ra);

// Usage words of a variable.
namespace usage_bit {
inline constexpr std::uint16_t kDefined = 0x20;
inline constexpr std::uint16_t kUsed = 0x40;
inline constexpr std::uint16_t kHardRegister = 0x100;
inline constexpr std::uint16_t kMoveDefinedOnce = 0x200;
inline constexpr std::uint16_t kMoveDefinedMore = 0x400;
}  // namespace usage_bit

}  // namespace rzq::back::ra::newra
