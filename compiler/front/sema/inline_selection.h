// FE2's inline-expansion selection: the calls whose callee is expanded in
// line are marked for FE3 and the optimizer, after the suitability checks
// of callee and call; and the group kept for cross-unit expansion.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/const/expression_copy.h"
#include "front/scan/unit_statement_items.h"
#include "front/sema/fe2.h"

namespace rzq::sema {

// The gate bit the selection sets before the checks of a call chosen
// without a name list and clears before those of a call chosen by name.
inline constexpr std::uint32_t kGateInlineUnnamed = 0x1000;

// Refusal messages of the inline checks.
inline constexpr int kInlineNestedTooDeep = 2364, kInlineNotFound = 2450, kInlineTooBig = 2451,
                     kInlineOptions = 2453, kInlineArgumentForm = 2454, kInlineKeptTwice = 2455,
                     kInlineFeatures = 2456, kInlineNotPassable = 2457, kInlineArrayResult = 2458,
                     kInlineFunctionCalled = 2462, kInlineSubroutineReferenced = 2463,
                     kInlineResultType = 2464, kInlineArgumentType = 2465, kInlineArgumentCount = 2466,
                     kInlineCallForm = 2468, kInlineModuleDll = 2480, kInlineModulePrivate = 2481,
                     kInlineModuleAllocatable = 2482, kInlineModulePointer = 2483,
                     kInlineVolatileResult = 2484, kInlineEntry = 2485, kInlineOpenMp = 2814,
                     kInlineThreadprivate = 2815;

// Whether the options of a callee and of its caller allow expanding the one
// into the other: the XOPT group, the DEBUG group, PR and the target.
bool inline_options_agree(const driver::OptionBlock& callee, const driver::OptionBlock& caller);
// The size count of a unit: its executable statements (at most 65535).
std::uint16_t inline_statement_count(const il::Pud& unit);

// The selection over the group whose first unit is current, with the
// group's procedure references from the phase record.
void select_inline_candidates();
// The same over an explicit group head and reference list (newest first).
void select_inline_candidates(il::Pud& head, scan::ProcedureReference* references);

// The suitability of a callee for one call: 0 when it may be expanded, 1
// when not (with its message when inline messages are asked). copy: the
// external reference the call goes through, or null; entry: the ENTRY
// called, or null.
int check_inline_call(il::Pud& callee, ExternalReference* copy, scan::ArgumentList* actuals, const void* statement,
                      bool no_expansion, scan::ProcedureReference& r, const il::Sed* entry);
// The unit-level checks of a callee found as a definition: 0 or 1.
int check_inline_unit(il::Pud& callee, const il::Sed* entry, const void* statement, scan::ProcedureReference& r);
// The definition of an external procedure: 0 with the unit, or 1 after
// message 2450 (inline messages asked) when none is known.
int find_saved_unit(const il::Spl* name, il::Pud** unit, ExternalReference** copy, const void* statement,
                    scan::ProcedureReference& r);

// Module-procedure calls of a unit reached from another group point at
// external references of the defining group.
void link_module_procedure_calls(il::Pud& unit, scan::ProcedureReference* references);
// The reference record of a module procedure in the defining unit's
// compile unit, found or made; the call site (or the argument) points at it.
ExternalReference* find_module_procedure_reference(const il::Spl* name, const il::Spl* module_name,
                                                   scan::ProcedureReference* call, scan::ActualArgument* argument,
                                                   std::uint16_t unit_kind, const il::Pud& callee,
                                                   const il::Pud& defining_unit);

// ---- groups kept for cross-unit expansion ---------------------------------------
// What the keep service is handed: the group's name, ENTRY names, kind and
// the areas of its records.
struct KeepRecord {
    std::uint16_t version = 2;
    std::uint16_t keep_kind = 1;      // 1 inline expansion, 2 cross reference
    void* reference_area = nullptr;
    void* statement_area = nullptr;
};
inline constexpr int kKeepAnswerKept = 0, kKeepAnswerAlreadyKept = 20;
using KeepService = int (*)(const char* name, const std::vector<std::string>& entries, const KeepRecord& record,
                            std::uint8_t unit_kind);
// The service groups are handed to; null: FE2's own list of kept names.
KeepService& inline_keep_service();
// FE2's own list: a group is kept once per name and kind.
int keep_in_own_list(const char* name, const std::vector<std::string>& entries, const KeepRecord& record,
                     std::uint8_t unit_kind);
void clear_kept_groups();
// Hands the current group to the keep service (2531 with too many ENTRY
// points, 2455 when a group of that name and kind was kept before).
void keep_group_for_inlining();

}  // namespace rzq::sema
