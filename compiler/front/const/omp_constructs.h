// OpenMP construct records, as the OpenMP directive parser builds them.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "front/const/constant_nodes.h"

namespace rzq::scan {

inline constexpr std::uint8_t kOmpConstructKind = 61;   // OmpConstruct
inline constexpr std::uint8_t kOmpReductionKind = 62;   // OmpReduction
inline constexpr std::uint8_t kOmpItemKind = 63;        // the clause-list cells (front::Der layout)

// Directive codes (1 parallel to 29 endworkshare); 3, 6 and 27 are the
// combined PARALLEL DO, PARALLEL SECTIONS and PARALLEL WORKSHARE of a
// construct-stack entry.
namespace omp_kind {
inline constexpr std::uint8_t kParallel = 1, kEndParallel = 2, kParallelDo = 3, kDo = 4, kEndDo = 5,
                              kParallelSections = 6, kSections = 7, kSection = 8, kEndSectionBlock = 9,
                              kEndSections = 10, kSingle = 11, kEndSingle = 12, kMaster = 13, kEndMaster = 14,
                              kCritical = 15, kEndCritical = 16, kBarrier = 17, kAtomic = 18, kFlush = 19,
                              kOrdered = 20, kEndOrdered = 21, kThreadprivate = 22, kParallelWorkshare = 27,
                              kWorkshare = 28, kEndWorkshare = 29;
}  // namespace omp_kind

// DEFAULT clause and SCHEDULE kind bytes.
inline constexpr std::uint8_t kOmpDefaultShared = 0, kOmpDefaultPrivate = 1, kOmpDefaultNone = 2;
inline constexpr std::uint8_t kOmpScheduleStatic = 1, kOmpScheduleDynamic = 2, kOmpScheduleGuided = 3,
                              kOmpScheduleRuntime = 4;

// A REDUCTION clause: the operator code, or (flag kOmpReductionByName) the
// procedure's name and, once checked, its intrinsic code.
inline constexpr std::uint8_t kOmpReductionByName = 0x02;
struct OmpReduction {
    OmpReduction* next;
    std::uint8_t kind;               // kOmpReductionKind
    std::uint8_t flags;              // kOmpReduction...
    std::int16_t code;
    front::Der* items;
    const void* procedure;           // a name record (SPL), or a reference naming one
};

struct OmpConstruct;

// A variable met in a construct's region.
struct OmpVariableNode {
    OmpVariableNode* next;
    il::Var* variable;
};

// A construct directly nested in another one.
inline constexpr std::uint32_t kOmpNestedCombined = 0x3;   // combined with its enclosing PARALLEL
struct OmpNestedNode {
    OmpNestedNode* next;
    std::uint8_t directive;          // omp_kind
    OmpConstruct* construct;
    const void* position;            // the directive's SIB
    OmpVariableNode* referenced;
    front::Der* indices;             // loop index variables (VAR cells)
    std::uint32_t flags;             // kOmpNested...
};

// One open construct, as the directive handling stacks it.
struct OmpStackEntry {
    OmpStackEntry* begin;            // for an END: the entry of its begin directive
    std::uint8_t directive;          // omp_kind (3, 6, 27 for the combined forms)
    OmpConstruct* construct;
    const void* position;            // the directive's SIB
    OmpVariableNode* referenced;     // variables referenced in the region
    OmpVariableNode* stay_shared[2]; // variables that must stay shared
    front::Der* indices;             // loop index variables of the region
    OmpNestedNode* nested;           // directly nested constructs
    front::Der* enclosing_constructs;   // OmpConstruct cells, innermost first
    OmpStackEntry* enclosing;
    std::uint8_t region_mark;        // inside a region of its enclosing construct
    const void* clause_descriptor;   // the value descriptor of its IF (or chunk) expression
    std::int32_t block_depth;        // the statement-block depth when the directive was read
    std::uint32_t context;           // kOmpContext... bits
};

// Context bits of a stack entry: what encloses it inside its parallel region.
inline constexpr std::uint32_t kOmpContextCombined = 0x1, kOmpContextParallel = 0x4, kOmpContextDo = 0x8,
                               kOmpContextSections = 0x10, kOmpContextSingle = 0x20, kOmpContextMaster = 0x40,
                               kOmpContextCritical = 0x80, kOmpContextOrdered = 0x100,
                               kOmpContextWorkshare = 0x4000;
inline constexpr std::uint32_t kOmpContextInherited = 0x41fc;

// The clause lists are chains of kind-63 cells naming an entity (VAR) or a
// COMMON block (COM). The expression clauses are token lists (DEX) until
// FE2 replaces them by their analysed nodes.
struct OmpConstruct {
    OmpConstruct* next;
    std::uint8_t kind;               // kOmpConstructKind
    std::uint8_t directive;          // omp_kind
    front::Der* private_list;        // COPYPRIVATE for kind 12; a name for kinds 15; FLUSH items for 19
    front::Der* shared;
    front::Der* firstprivate;
    front::Der* lastprivate;
    front::Der* copyin;
    const void* if_expression;
    const void* chunk;
    OmpReduction* reductions;
    OmpConstruct* matching;          // an END's begin construct; a SINGLE's END SINGLE
    std::uint8_t default_kind;       // kOmpDefault...
    std::uint8_t schedule;           // kOmpSchedule..., 0 none
    OmpStackEntry* entry;
    const void* num_threads;
    std::uint32_t flags;             // kOmpNowait, kOmpOrderedClause
};
inline constexpr std::uint32_t kOmpNowait = 0x1, kOmpOrderedClause = 0x2;

// The statement item (code 144) of an executable OpenMP directive: its construct record.
struct OmpDirectiveItem : StatementItem {
    OmpConstruct* construct;
};

}  // namespace rzq::scan
