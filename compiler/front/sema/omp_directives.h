// OpenMP directives in FE2: the clause checks of a directive and the
// data-sharing attributes of its construct.
#pragma once

#include <cstdint>

#include "front/const/omp_constructs.h"
#include "front/const/assembly.h"
#include "front/const/symbols.h"

namespace rzq::sema {

using scan::OmpDirectiveItem;

// FE2 mode flags kept by the directives.
namespace mode {
inline constexpr std::uint32_t kOmpDo = 1u << 10;          // inside a DO construct
inline constexpr std::uint32_t kOmpRegion = 1u << 12;      // inside an OpenMP region
inline constexpr std::uint32_t kOmpWorkshare = 1u << 13;   // inside WORKSHARE
}  // namespace mode

// DPD data-sharing word: the CRITICAL name mark; the attributes the
// declarations give (bits 25, 26), which count as explicit ones.
inline constexpr std::uint32_t kSizeOmpCriticalName = 1u << 24;
inline constexpr std::uint32_t kSizeOmpDeclared25 = 1u << 25, kSizeOmpDeclared26 = 1u << 26;
inline constexpr std::uint32_t kSizeOmpClauses = scan::kSizeOmpPrivate | scan::kSizeOmpShared |
                                                 scan::kSizeOmpFirstprivate | scan::kSizeOmpLastprivate |
                                                 scan::kSizeOmpReduction;
inline constexpr std::uint32_t kSizeOmpExplicit = kSizeOmpClauses | kSizeOmpDeclared25 | kSizeOmpDeclared26;
// COM flag: a CRITICAL lock block.
inline constexpr std::uint16_t kCommonCriticalLock = 0x1;
// Second flag word: taken by no data-sharing attribute; cannot be private.
inline constexpr std::uint32_t kVar2OmpUnattributed = 1u << 12, kVar2OmpNoAttribute = 1u << 22;
inline constexpr std::uint32_t kVar2OmpCannotBePrivate = 1u << 19;

// The FE2 state the directives keep for later statements and FE3.
struct OmpState {
    const void* unit;                        // the unit the state belongs to
    scan::OmpConstruct* current_parallel;
    const void* atomic_position;
};
OmpState& omp_state();

// Case 24 of the statement walk.
void fe2_omp_directive();

// The data-sharing determination of a construct.
void determine_data_sharing(scan::OmpConstruct* construct, scan::OmpStackEntry* entry);

// At a PARALLEL: the clause checks of the constructs directly nested in it,
// and the FIRSTPRIVATE and LASTPRIVATE items of a combined construct shared.
void check_nested_clauses(scan::OmpConstruct* parallel, scan::OmpStackEntry* entry);
void share_inner_private_copies(scan::OmpConstruct* parallel, scan::OmpStackEntry* entry);
// Under DEFAULT(PRIVATE): the nested constructs' referenced variables join the PARALLEL's.
void gather_nested_references(scan::OmpConstruct* parallel, scan::OmpStackEntry* entry);

// At END PARALLEL: the DEFAULT(NONE) check of the nested constructs' lists
// and their items without an attribute given one in the PARALLEL.
void complete_parallel_lists(scan::OmpConstruct* end_parallel);

// After the statement walk: a branch whose target lies in another OpenMP
// structured block than the branch (entering or leaving one) is message
// 2817.
void check_omp_branches(const scan::StatementItem* first, const scan::StatementItem* last);

// A new clause-list cell naming the object, put at the head of the list.
front::Der* push_omp_item(front::Der** list, void* object);
// The COMMON block a VAR item is in (null for a COM item or none).
const scan::CommonBlock* item_common(const front::Der* item);
// Whether the entity, or its COMMON block, is an item of the list.
bool names_entity(const front::Der* list, const il::Var* v);
// Whether the object itself is an item of the list.
bool item_names(const front::Der* list, const void* object);

}  // namespace rzq::sema
