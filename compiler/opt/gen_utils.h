// Gen utilities the optimizer's passes share: copies and templates of gens,
// moving and deleting gens with their operand uses, operand replacement,
// constant folding and the source line of a gen.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"
#include "il/variables.h"

namespace rzq::opt {

// The item slots of an argument list: an ESD's entries but immediate ones,
// along its continued chain; an AAD's arguments and its appended by-value
// (hidden lengths) and reference lists. False for any other record.
template <class Visit>
bool MP_each_list_item(il::Record* r, Visit visit) {
    if (r && r->kind == il::kind::kEsd) {
        for (auto* e = static_cast<il::Esd*>(r); e; e = il::next_in_chain(e)) {
            for (int i = 0; i < e->argument_count; ++i) {
                il::EsdEntry& item = e->entries()[i];
                if (item.kind != il::esd_entry::kImmediate) visit(item.operand);
            }
        }
        return true;
    }
    if (r && r->kind == il::kind::kAad) {
        auto* a = static_cast<il::Aad*>(r);
        for (il::Record* item = a->words[0]; item; item = item->link) visit(static_cast<il::Aae*>(item)->value);
        for (int i = 2; i <= 3; ++i)
            if (a->words[i]) visit(a->words[i]);
        return true;
    }
    return false;
}

// A gen-shaped template: opcode, type, flag word and operands 1-7.
struct GenTemplate {
    int opcode = 0;
    il::ValueTypeCode type = il::type::kNone;
    std::uint32_t flags = 0;
    il::Record* operands[il::kMaxOperands] = {};
};

// Where a new gen goes: before (mode 1) or after (mode 0) the place.
inline constexpr int kBefore = 1;
inline constexpr int kAfter = 0;

// A new gen of the template placed before or after `place`; an STD first
// operand gets the gen as its definition.
il::Gen* MP_copy_gen_template(const GenTemplate& t, il::Gen* place, int mode);
// MP_copy_gen_template of a template made of the arguments.
il::Gen* MP_make_gen_from_template(int opcode, il::ValueTypeCode type, il::Record* op1, il::Record* op2,
                                   il::Record* op3, il::Gen* place, int mode);
// A copy of `gen` before or after `place`; with adjust = 1 its operands'
// STD use counts are raised. The copy is remembered as the last copied gen.
il::Gen* MP_copy_gen_near(il::Gen* gen, il::Gen* place, int mode, int adjust);
il::Gen*& MP_last_copied_gen();
// Rewrites `gen` with the template's opcode, type, flags and operands: in
// place when its record holds the operands, else a new gen takes its place
// in the list. Answers the gen that now holds the operation.
il::Gen* MP_copy_gen_at(const GenTemplate& t, il::Gen* gen);

// Operand comparison. The same value: the same record, two constants of
// one type that compare equal, or structurally equal records of another
// kind; two different VAR, PRG or STD records never are.
bool MP_same_operand(const il::Record* a, const il::Record* b);
// Equal records of one kind: argument descriptors and lists, storage
// references, pointer-target elements and address constants; any other
// kind is never equal.
bool MP_same_structure(const il::Record* a, const il::Record* b);
// Both absent, the same STD, PRG, VAR or constant, or address constants of
// one base and member offset.
bool MP_same_base_register(const il::Record* a, const il::Record* b);
// The subscript-descriptor lists of two references: both absent, or lists
// with the same records level by level.
bool MP_same_subscripts(const il::Record* a, const il::Record* b);

// Unlinks the gen; answers its successor.
il::Record* MP_unlink_gen(il::Gen* gen);
// A pseudo gen: one whose opcode has the marker property (markers, `cont`).
bool MP_is_pseudo_gen(const il::Gen* gen);
// The nearest gen before / after that is not a pseudo gen, or null.
il::Gen* MP_prev_real_gen(il::Gen* gen);
il::Gen* MP_next_real_gen(il::Gen* gen);
// The block's first real gen after its begin marker, its last before the
// end marker; null when it has none.
il::Gen* MP_first_real_gen(il::Oud* block);
il::Gen* MP_last_real_gen(il::Oud* block);

// Special handling of a division's load: none for any gen (0).
int MP_load_div_hook(il::Gen* gen);

// Unlinks the gen and links it after `place`.
void MP_move_gen_after(il::Gen* gen, il::Gen* place);
// Deletes the gen (with release = 1 its operands' STD uses are dropped);
// answers its successor and stores its predecessor when asked.
il::Record* MP_delete_gen(il::Gen* gen, il::Gen** predecessor, int release);
// Raises (+1) or lowers (-1) the use counts of the STDs the gen reads.
void MP_adjust_use_counts(il::Gen* gen, int delta);

// Counts and replaces the uses of `old_operand` by `new_operand` in the gens
// from `first` through `last` (inclusive; null: to the end of the list):
// operand slots, storage-reference bases and indexes, argument lists. A
// gen's first operand (and the base of a reference in it) is taken only in
// mode 1. STD use counts move with the replaced reads.
struct ReplaceCounts {
    int found = 0;
    int replaced = 0;
};
ReplaceCounts MP_replace_operand_uses(il::Record* old_operand, il::Record* new_operand, il::Gen* first,
                                      il::Gen* last, int mode);

// Raises the use count of each STD read in the gens from `first` through
// `last` to at least the slots MP_replace_operand_uses (mode 0) finds for it.
void MP_raise_std_use_counts(il::Gen* first, il::Gen* last);

// Stores `new_operand` into the slot; the old content's reads lose their
// use counts and the new one's gain them. Internal error 0x420000 for a
// record kind a slot cannot hold.
void MP_store_operand(il::Record*& slot, il::Record* new_operand);

// Constant folding: a and b converted to the type when theirs differs;
// null when a conversion or the fold overflows or divides by zero.
il::Cnt* MP_fold(int fold_code, il::ValueTypeCode type, const il::Cnt* a, const il::Cnt* b);
il::Cnt* MP_fold_convert(il::ValueTypeCode type, const il::Cnt* constant);
// An integer constant of types 1-8 from its high and low words; internal
// error 0x420000 for any other type.
il::Cnt* MP_make_typed_constant(il::ValueTypeCode type, std::uint32_t high, std::uint32_t low);

// A new empty gen of the opcode before (before = 1) or after `place`.
il::Gen* MP_new_gen(il::Gen* place, int before, int opcode);
// The gen rewritten to the opcode with its header and operands cleared, in
// place when its record holds the opcode's operands; otherwise a new gen
// after its predecessor takes its place. Answers the gen now in the list.
il::Gen* MP_change_gen_opcode(il::Gen* gen, int opcode);
// Moves first..last (one chain) before (mode 1) or after `place`.
void MP_move_gen_range(il::Gen* place, int mode, il::Gen* first, il::Gen* last);
// A gen of one operand before or after `place`.
il::Gen* MP_make_gen1(int opcode, il::ValueTypeCode type, il::Record* op1, il::Gen* place, int mode);
// Releases the operands' uses and turns the gen into a `cont` in place.
void MP_gen_to_cont(il::Gen* gen);
// An index-kind integer constant (INTEGER(4) from the low word under 32-bit
// indexing, the only indexing of this target).
il::Cnt* MP_index_constant(std::uint32_t low, std::uint32_t high);

// Source positions. A statement marker is a begin marker whose first
// operand is a statement record (SIB).
bool MP_is_statement_marker(const il::Gen* gen);
// The gen itself or the nearest earlier statement marker; null when none.
il::Gen* MP_prev_statement_marker(il::Gen* gen);
// The file name and line of a statement record ("" and 0 for another record).
const char* MP_statement_file_name(const il::Record* statement);
int MP_statement_line(const il::Record* statement);
// Of a statement marker's statement ("" and 0 for other gens).
const char* MP_marker_file_name(il::Gen* gen);
int MP_marker_line(il::Gen* gen);
// Of the gen's own marker or the nearest earlier one.
const char* MP_gen_file_name(il::Gen* gen);
// The source line of the gen's statement marker or the nearest earlier
// one; 0 when there is none.
int MP_gen_line(il::Gen* gen);
// The statement record of the nearest begin marker at or before the gen.
il::Record* MP_gen_statement(il::Gen* gen);
// The fusion id a statement record carries (0: not fused), and setting it
// (kept in a byte: ids above 255 wrap round to 1 and on, never to 0).
int MP_statement_fusion_id(const il::Record* statement);
void MP_set_statement_fusion_id(il::Record* statement, int id);
// The line of the block's begin marker; of a region's entrance block.
int MP_block_line(il::Oud* block);
int MP_region_line(il::Record* region);

// 1 when the call's argument list holds exactly two arguments: x and y
// (the base and the exponent of a run-time power).
int MP_power_call_args(il::Gen* call, il::Record** x, il::Record** y);

}  // namespace rzq::opt
