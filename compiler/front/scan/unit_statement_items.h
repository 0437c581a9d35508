// The items and records of SELECT CASE, WHERE and CALL: case values and
// ranges, the WHERE construct's parts, actual-argument lists.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "front/const/expression_copy.h"
#include "front/const/records.h"
#include "front/const/symbols.h"
#include "il/operations.h"

namespace rzq::scan {

inline constexpr std::uint8_t kCaseValueKind = 163;   // DCA
inline constexpr std::uint8_t kCaseRangeKind = 175;   // DSG

// One case value of a SELECT CASE construct, or its default record.
struct CaseValue {
    CaseValue* next;             // the construct's chain, from the default record
    std::uint8_t kind;           // kCaseValueKind
    void* value;                 // an expression, or a CaseRange
    il::Oud* target;             // where the part starts
    il::Oud* default_end;        // default record: where the default part ends
};

// lower:upper; a bound written away is null.
inline constexpr std::uint8_t kCaseOpenLower = 0x01;
inline constexpr std::uint8_t kCaseOpenUpper = 0x02;
struct CaseRange {
    CaseRange* next;
    std::uint8_t kind;           // kCaseRangeKind
    std::uint8_t open_ends;      // kCaseOpen...: after FE2, the ends it filled with a limit
    Dex* lower;
    Dex* upper;
};

inline constexpr std::uint8_t kSelectHasDefault = 0x01;
struct SelectCaseItem : StatementItem {        // code 19
    std::uint8_t flags;                        // kSelect...
    const il::Spl* name;
    CaseValue* default_value;
    Dex* selector;
    il::Oud* end_target;
};

struct CaseItem : StatementItem {              // codes 20 CASE, 21 CASE DEFAULT
    SelectCaseItem* construct;
    CaseValue* values;                         // CASE DEFAULT: the default record
};

// WHERE, ELSEWHERE and END WHERE (codes 23, 24, 25).
inline constexpr std::uint32_t kWhereStatementForm = 0x1, kWhereUnmaskedSeen = 0x2;
struct WhereItem : StatementItem {
    Dex* mask;
    std::uint32_t flags;                       // WHERE item: kWhere...
    WhereItem* enclosing;                      // the enclosing construct's current part
    WhereItem* previous;
    WhereItem* head;                           // the WHERE item (itself for the WHERE item)
    const void* name;                          // DCM
    WhereItem* next_part;
    std::int32_t omp_depth;
    const LineRecord* line;                    // WHERE item: of the keyword
    std::uint16_t column;
};

// AAE flag word: the passing mode FE3 uses
inline constexpr std::uint32_t kArgumentByValue = 0x1;
inline constexpr std::uint32_t kArgumentAssumedShape = 0x20, kArgumentPointer = 0x40;
inline constexpr std::uint32_t kArgumentAllocatable = 0x400, kArgumentDummyMark = 0x800;
inline constexpr std::uint32_t kArgumentLeadingPlus = 0x80;   // the argument began with a unary plus
// AAE argument class: an expression that is itself a variable
inline constexpr std::uint8_t kArgumentVariableExpression = 99;
struct ArgumentList;
struct ActualArgument {
    ActualArgument* next;
    std::uint8_t kind;                         // il::kind::kAae; kReferenceNodeKind: a placeholder
    void* value;                               // expression, name node, OUD, procedure record
    ArgumentList* owner;
    il::Spl* keyword;
    std::uint32_t flags;                       // kArgument...
    Dex* name_node;                            // a passed procedure's name
    std::uint16_t position;                    // 1-based
    std::uint8_t argument_class;               // kArgumentVariableExpression
    std::uint8_t not_in_place;                 // 1: not passed in place
    void* descriptor;                          // the value's DCO
    const void* pending;                       // a value waiting for the reference's resolution
    il::Var* dummy_copy;                       // a statement function's dummy standing for a
                                               // copy: the temporary that takes the actual's value
};

// AAD flag byte
inline constexpr std::uint8_t kArgumentsOptionalOmitted = 0x10;
inline constexpr std::uint8_t kArgumentsReferencesRecorded = 0x20;   // the listing has their references
inline constexpr std::uint8_t kArgumentsFailed = 0x03;
struct ArgumentList {
    ArgumentList* next;                        // the unit's argument lists
    std::uint8_t kind;                         // il::kind::kAad
    ActualArgument* first;
    std::uint16_t count;
    std::uint8_t flags;                        // kArguments...
};

// DEX forms of %VAL and %REF arguments and their node flags.
inline constexpr std::uint8_t kFormProcedureReference = 2, kFormValArgument = 9, kFormRefArgument = 10;
inline constexpr std::uint16_t kNodeByValue = 0x4, kNodeByReference = 0x8;

struct CallItem : StatementItem {              // code 28
    ProcedureReference* reference;
    Dex* object;                               // the designator before a component procedure
    ArgumentList* arguments;
};

}  // namespace rzq::scan
