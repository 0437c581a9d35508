// FE2's check of intrinsic function references: argument count and
// entries, the specific row chosen by argument type, the rules of single
// intrinsics, and the record that tells FE3 how the reference is evaluated.
#pragma once

#include <cstdint>

#include "front/const/intrinsic_table.h"
#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/value_descriptors.h"

namespace rzq::sema {

// An internal-function note (DIT): one per compile unit and pair (code,
// type), on the unit's list ordered by descending code.
inline constexpr std::uint8_t kDitKind = 201;
struct InternalFunction {
    InternalFunction* next;
    std::uint8_t kind;            // kDitKind
    std::uint8_t type;            // the result type (the key)
    std::uint16_t code;           // the operation code
    std::uint16_t intrinsic_code; // the code of the row the name referenced
};
// The note of (code, type), made when absent; also stored through out.
InternalFunction* note_internal_function(InternalFunction** out, int code, int type);
// The current compile unit's notes, highest code first.
InternalFunction* internal_functions();
void clear_internal_functions();

// DFR flag word bits of an intrinsic reference.
inline constexpr std::uint16_t kDfrElementalArrayResult = 0x0001, kDfrInlineOperation = 0x0002,
                               kDfrRuntimeRoutine = 0x0004, kDfrInlineExpansion = 0x0008,
                               kDfrArrayValued = 0x0010, kDfrInquiry = 0x0020, kDfrPrecision = 0x0200,
                               kDfrNullMark = 0x2000;

// Answers of check_intrinsic_reference.
inline constexpr int kIntrinsicAccepted = 0, kIntrinsicConstant = 1, kIntrinsicArgumentCount = 2,
                     kIntrinsicArgument = 3, kIntrinsicLevel = 4, kIntrinsicReported = 5;

// The common type of two numeric types (0), or 1 when one is not numeric.
int combine_argument_types(std::uint8_t* out, int a, int b);

// True when the check below handles references of the row; the others are
// left as FE1 made them.
bool intrinsic_reference_checked(const front::IntrinsicRow& row);

// Checks one reference whose arguments are analysed (row: the row its name
// resolved to). On 0 the DFR's callee is its DIT, IND or LBD, its result
// the result's type in *result_type and its shape in *shape; on 1 *constant
// holds the reference's value.
int check_intrinsic_reference(scan::ProcedureReference& r, const front::IntrinsicRow& row, Dys** shape,
                              int* result_type, const void** constant);

// The array, inquiry and KIND= forms (row: the current row, which may move
// to the row of the arguments' type): 0, the result type a KIND= argument,
// MOLD or the operands choose, kArrayFormConstant with *constant, or a
// failure (kArrayFormBadArgument, 52-66). The result shape goes to *shape.
inline constexpr int kArrayFormConstant = 50, kArrayFormBadArgument = 51;
int check_array_intrinsic_reference(const front::IntrinsicRow** row, scan::ArgumentList* list, Dys** shape,
                                    const void** constant);
// True when both values have constant character lengths that differ.
bool argument_lengths_differ(const scan::ActualArgument* a, const scan::ActualArgument* b);

// The caller's message for an answer (0: none).
int intrinsic_reference_message(int answer);

}  // namespace rzq::sema
