// FE2's checks of the control statements: the IF forms, the GO TO forms
// and ASSIGN, RETURN, STOP and PAUSE, SELECT CASE and the allocation
// statements; the analysed items that replace FE1's.
#pragma once

#include <cstdint>

#include "front/scan/specification_items.h"
#include "front/scan/statement_items.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/expression_analysis.h"
#include "il/operations.h"

namespace rzq::sema {

// ---- IF forms -------------------------------------------------------------------------
// The condition of a logical IF, IF-THEN or ELSE IF as analysed.
struct AnalysedCondition {
    const void* value;          // the root of the condition's tree
    Dco* descriptor;
};
struct AnalysedLogicalIf : scan::LogicalIfItem {
    AnalysedCondition analysed;
};
struct AnalysedBlockIf : scan::BlockIfItem {
    AnalysedCondition analysed;
};
struct AnalysedElseIf : scan::ElseIfItem {
    AnalysedCondition analysed;
};

// AnalysedArithmeticIf::pattern: the labels that are equal; n is the block
// after the IF's own, when known.
inline constexpr std::uint8_t kEqual12 = 0x80, kEqual23 = 0x40, kEqual13 = 0x20, kEqual1Next = 0x10,
                              kEqual2Next = 0x08, kEqual3Next = 0x04;
struct AnalysedArithmeticIf : scan::ArithmeticIfItem {
    std::uint8_t pattern;
    const void* value;
    Dco* descriptor;
};
// The 15 patterns that equal labels can form.
bool consistent_branch_pattern(std::uint8_t pattern);
std::uint8_t arithmetic_if_pattern(const il::Oud* const targets[3], const il::Oud* next);

// ---- GO TO forms ----------------------------------------------------------------------
// A branch table holds at most this many words with its header.
inline constexpr int kBranchTableWords = 16379;
inline constexpr int kBranchTableHeaderWords = 8;
struct AnalysedComputedGoto : scan::ComputedGotoItem {
    const void* value;
    Dco* descriptor;
    il::Btl* table;             // entry 0 free, the labels from entry 1
};
struct AnalysedAssignedGoto : scan::AssignedGotoItem {
    const void* value;          // the variable (or its redirected reference)
    il::Btl* table;             // the labels from entry 0, or null without a list
};
// A branch table of the given slot count, chained on the unit's list; null
// (after 2531) when it is too large.
il::Btl* make_branch_table(int slots);
// The unit's branch tables in the order they were made.
il::Btl* unit_branch_tables();

// ---- RETURN, STOP and PAUSE ------------------------------------------------------------
struct AnalysedReturn : scan::ReturnItem {
    const void* value;          // the alternate-return value
    Dco* descriptor;
};
// StopItem::form after FE2: the code is a CHARACTER constant.
inline constexpr std::uint32_t kStopConstant = 4;
inline constexpr std::uint32_t kStopCodeLimit = 255;
// The service routine a DISPLAY calls under the DEBUG option.
inline constexpr int kDisplayRoutine = 17;
// 1 when one of the unit's dummy-argument lists has an alternate return.
int unit_has_alternate_returns(const il::Pud& u);

// ---- SELECT CASE -------------------------------------------------------------------------
// FE2 replaces a valid SELECT CASE item by this one: its analysed selector.
struct AnalysedSelectCase : scan::SelectCaseItem {
    const void* value;
    Dco* descriptor;
};

// ---- WHERE ------------------------------------------------------------------------------
// A WHERE or ELSE WHERE with its analysed mask.
struct AnalysedWhere : scan::WhereItem {
    const void* mask_value;
    Dco* mask_descriptor;
};

// ---- FORALL -----------------------------------------------------------------------------
// One index of a FORALL header as analysed (FE2's list beside FE1's
// specifications): its temporary replaces the index in the header and in
// the body.
struct ForallTriplet {
    ForallTriplet* next;
    scan::ForallIndex* specification;
    il::Var* index;
    il::Var* temporary;
    const void* lower;
    const void* upper;
    const void* stride;         // null when not written
    il::Cnt* trip_count;        // null when not constant
};
inline constexpr std::uint8_t kForallMaskUsesIndex = 0x2;
struct AnalysedForall : scan::ForallItem {
    ForallTriplet* triplets;
    const void* mask_value;
    Dco* mask_descriptor;
    std::uint8_t flags;         // kForall...
};

// ---- ALLOCATE, DEALLOCATE and NULLIFY ---------------------------------------------------
inline constexpr std::uint32_t kVar1Defined = 0x1;           // first flag word
inline constexpr std::uint32_t kVar3Allocated = 1u << 27;    // third flag word: named in an allocation statement

// ---- definitions of COMMON storage -------------------------------------------------------
// Under -Hx, 2342 when defining v would define, through storage
// association in COMMON, the active DO variable of an open loop.
void check_common_member_definition(il::Var* v);

// ---- the statement checks ----------------------------------------------------------------
void fe2_if_statement();
void fe2_arithmetic_if_statement();
void fe2_computed_goto_statement();
void fe2_assigned_goto_statement();
void fe2_goto_statement();
void fe2_assign_statement();
void fe2_return_statement();
void fe2_stop_statement();
void fe2_display_statement();
void fe2_select_case_statement();
void fe2_allocate_statement();
void fe2_deallocate_statement();
void fe2_where_statement();
void fe2_forall_statement();

}  // namespace rzq::sema
