// The lowering of the control statements and of a unit's entries and exits.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/base/option_block.h"
#include "front/const/assembly.h"
#include "lower/lowering_state.h"

namespace rzq::scan {
struct FormatRecord;
}  // namespace rzq::scan

namespace rzq::lower {

// Opcodes of the control statements.
namespace ctl_opc {
inline constexpr int kAddr = 5, kDiv = 12, kSetrc = 142, kGoadr = 153, kGoext = 155, kStop = 157;
inline constexpr int kBlt = 160, kBle = 161, kBeq = 162, kBge = 163, kBgt = 164, kBne = 165, kBct = 174;
inline constexpr int kPutdfv = 137;
}  // namespace ctl_opc

// Service routine codes of the run time.
namespace service {
inline constexpr int kStop = 19, kPause = 20, kCompileOptions = 55, kAssignedGotoTarget = 56;
}  // namespace service

// ---- unit entries ------------------------------------------------------------------

// The compile-option word the main program hands to the run time; its bits
// are the ones the run time's option recorder reads.
std::uint32_t compile_option_word(const driver::OptionBlock& options);
// The call that records the compile options at the start of a main program.
void emit_runtime_start_call(Pud* unit);
// Records which entry was taken: its index, or the address of its exit label.
void emit_entry_selector(int index, Oud* target);
// The ENTRY whose prologue block the label is, or null.
il::Sed* entry_of_block(const Oud* label);
// The prologue of an ENTRY, in its block: its dummies, its selector.
void emit_entry_prologue(il::Sed* entry);
// The exit of a unit with ENTRY points: through the entry selector.
void emit_indirect_goto();
// RETURN, GO TO and the other unconditional transfers.
bool transfers_control(int opcode);

// ---- unit exit ---------------------------------------------------------------------

Gen* emit_single_operand(Record* operand, int opcode);
Gen* emit_return();
// The STOP call that ends a main program.
Gen* emit_program_stop();
// 1 when the unit's exit sets a return code.
int needs_return_code();

// ---- statements ---------------------------------------------------------------------

void fe3_lower_stop_pause();
// The stop that ends an assigned GO TO whose variable holds none of the
// unit's assigned branch targets.
void emit_assigned_goto_stop();
void fe3_lower_end();
void fe3_lower_return();

// ---- labels ----------------------------------------------------------------------

// Collects where the labels named by the unit's statement items begin.
void collect_label_positions(scan::StatementItem* first);
// Starts a block for each label that begins before the item; true when the item has labels.
bool place_labels_before(const scan::StatementItem* item);
bool has_labels_before(const scan::StatementItem* item);
// Closes the current block and makes the label the next, current block,
// headed by the line's marker when marked.
void start_labelled_block(Oud* label, const void* line, bool marked = true);

// ---- control statements ---------------------------------------------------------------

void fe3_lower_if();
void fe3_lower_goto();
void fe3_lower_computed_goto();
void fe3_lower_arithmetic_if();
// The unit's statement labels named in ASSIGN, in label order (kind 169
// list nodes), for the table forms of ASSIGN and the assigned GO TO.
inline constexpr std::uint8_t kAssignedLabelKind = 169;
struct AssignedLabel : Record {
    Oud* label;
};
void collect_assigned_labels(scan::StatementItem* first);
// The FORMAT statements that the unit's ASSIGN statements name, collected
// before its parallel regions are outlined; a region's are its host's.
void collect_assigned_formats(const Pud* unit, scan::StatementItem* first);
const std::vector<const scan::FormatRecord*>& assigned_formats();
void fe3_lower_assign();
void fe3_lower_assigned_goto();
void fe3_lower_do();
void fe3_lower_do_while();
void fe3_lower_loop_end();
void fe3_lower_cycle_exit();
void fe3_lower_select_case();
// Branches on the condition: to true_target when it holds and branch_on_true
// is set, else to false_target when it fails.
void lower_branch_condition(Record* condition);
void emit_goto(Record* label);
// The statements after an unconditional transfer up to the next label or
// the END are not reached: they are unlinked.
void cut_unreached_successors(scan::StatementItem* item);
// Forget the open loops and the unreached END of the unit before.
void reset_open_loops();
// The lowest and highest values the DO variable v of an open counted loop
// takes, when its start, step and trip count are constants.
bool do_variable_range(const Var* v, std::int64_t* low, std::int64_t* high);
// Gives the DO variable v the value: moved into v, or stored through the
// address or holder that reaches it (a dummy, a POINTER).
void set_do_variable(Var* v, Record* value);
// The DO variables of the open counted loops held in place (not reached
// through an address), innermost first.
std::vector<Var*> open_do_variables();
// v carries the DO-variable mark or is the DO variable of an open loop.
bool is_active_do_variable(const Var* v);
void forget_unreached_end();
void emit_branch(int opcode, Record* label, Record* left, Record* right);

// The integer zero of the address size.
Cnt* address_zero();
// An integer constant of the type.
Cnt* integer_constant(int type, std::int64_t value);

}  // namespace rzq::lower
