// Gen utilities the optimizer's passes share: copies and templates of gens,
// moving and deleting gens with their operand uses, operand replacement,
// constant folding and the source line of a gen.
#pragma once

#include <cstdint>

#include "il/constants.h"
#include "il/operations.h"

namespace rzq::opt {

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

// Constant folding: a and b converted to the type when theirs differs;
// null when a conversion or the fold overflows or divides by zero.
il::Cnt* MP_fold(int fold_code, il::ValueTypeCode type, const il::Cnt* a, const il::Cnt* b);
il::Cnt* MP_fold_convert(il::ValueTypeCode type, const il::Cnt* constant);
// An integer constant of types 1-8 from its high and low words; internal
// error 0x420000 for any other type.
il::Cnt* MP_make_typed_constant(il::ValueTypeCode type, std::uint32_t high, std::uint32_t low);

// The source line of the gen's statement marker or the nearest earlier
// one; 0 when there is none.
int MP_gen_line(il::Gen* gen);
// The statement record of the nearest statement marker at or before the gen.
il::Record* MP_gen_statement(il::Gen* gen);

}  // namespace rzq::opt
