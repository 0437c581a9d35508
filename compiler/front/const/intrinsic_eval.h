// Compile-time evaluation of intrinsic function references in
// initialization expressions: the table of the evaluable intrinsics, the
// dispatcher, the argument checks and the evaluators.
#pragma once

#include <cstdint>

#include "front/const/expression_nodes.h"
#include "il/constants.h"
#include "il/variables.h"

namespace rzq::front {

// Check routines of the rows.
enum class IntrinsicCheck : std::uint8_t {
    kSingle, kInquiry, kKind, kBoundInquiry, kElemental, kRepeat, kReshape, kTransfer, kNull, kManagedString
};

struct IntrinsicEvalRow {
    const char* name;
    std::uint8_t index;             // 1 to 110
    std::uint8_t argument_count;    // 0: fixed by rule
    std::uint8_t language_class;    // 1 to 7
    const char* type_classes;       // one digit-pair per position ("07", "0505", ...)
    const char* const* keywords;    // ends with an empty text
    IntrinsicCheck check;
};

inline constexpr int kEvaluableIntrinsics = 110;
const IntrinsicEvalRow* intrinsic_eval_table();

// The row index (1 to 110) of the name, or 0 after 560.
int find_evaluable_intrinsic(const il::Spl* name, const void* position);
// The 1-based position of the keyword in the row's list, or 0.
int find_intrinsic_keyword(int row, const il::Spl* keyword);

// Evaluates a reference (form 2) to a constant: 0 with the node rewritten,
// 1 when it was not evaluated (silent with a null position).
int evaluate_intrinsic_reference(Dex* node, const void* position);

// The character intrinsics of one scalar constant argument: ACHAR (and
// CHAR of the default kind) of an INTEGER, ICHAR (IACHAR) of the first
// character, LEN_TRIM, ADJUSTL and ADJUSTR. The constant, or null for an
// argument of another type; INTEGER results are of result_type.
enum class CharacterFold : std::uint8_t { kAchar, kIchar, kLenTrim, kAdjustl, kAdjustr };
il::Cnt* fold_character_scalar(CharacterFold f, const il::Cnt* c, int result_type);

// The value of the numeric inquiry of the reference table's code (DIGITS,
// MAXEXPONENT to RANGE, EPSILON to TINY) of an argument of the INTEGER or
// REAL type; null for another code or a type it takes no argument of.
il::Cnt* numeric_inquiry_value(int code, int type);

}  // namespace rzq::front
