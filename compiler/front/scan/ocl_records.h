// Optimization-control lines ("!OCL"): the items FE1 makes of a line
// (DCL) with their operand nodes and the pending record that ties them to
// a statement, and the records FE2 makes of them for the optimizer (OCL,
// OCO).
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "front/const/records.h"
#include "il/operations.h"

namespace rzq::scan {

inline constexpr std::uint8_t kOclKind = 65;          // OCL
inline constexpr std::uint8_t kOclOperandKind = 66;   // OCO
inline constexpr std::uint8_t kOclItemKind = 189;     // DCL
inline constexpr std::uint8_t kOclOperandNodeKind = 190;   // DPR
inline constexpr std::uint8_t kOclContainerKind = 221;     // DOC

// OclOperandNode::flags: the operand list is kept as a whole.
inline constexpr std::uint16_t kOclKeepList = 0x3;
// OclOperandNode::pattern: a name with a wildcard.
inline constexpr std::uint8_t kOclNoPattern = 0, kOclPatternStar = 1, kOclPatternQuestion = 2;
struct OclOperandNode {
    OclOperandNode* next;
    std::uint8_t kind;           // kOclOperandNodeKind
    const void* value;           // an entity, a constant, a name record or an expression
    std::uint8_t pattern;        // kOclPattern...; the value is then the name record of the pattern's characters
    std::int16_t before;         // pattern characters before the wildcard
    std::int16_t after;          // and after it
    std::uint16_t flags;         // kOcl...
    std::uint32_t extra[2];
};

// OclItem::flags. An "!OCL" line's items (kOclItemOwnScope) are checked in
// the scope of the statement they reach; FE1 marks a REPEAT or UNROLL
// operand that is a variable with the bit FE2 reads as kOclItemFullAllowed.
inline constexpr std::uint8_t kOclItemCopied = 0x01, kOclItemOwnScope = 0x02, kOclItemCopiedToo = 0x04,
                              kOclItemInError = 0x10, kOclItemFullAllowed = 0x20;
inline constexpr std::uint8_t kOclItemVariableOperand = 0x20;
// OclItem::scope as FE1 fixes it.
inline constexpr std::uint8_t kOclScopeTotal = 0, kOclScopeLoop = 1, kOclScopeStatement = 2;
struct OclItem {
    OclItem* next;
    std::uint8_t kind;           // kOclItemKind
    OclOperandNode* operands;
    std::uint16_t operand_count;
    std::uint8_t code;           // the specifier code
    std::uint8_t second_code;
    std::uint8_t relation;       // relational form: 1 <, 2 <=, 3 ==, 4 /=, 5 >, 6 >=
    std::uint8_t scope;          // kOclScope..., when FE1 fixed it
    std::uint8_t flags;          // kOclItem...
    const LineRecord* line;
    std::uint16_t column;
    const front::FileNameRecord* file;
};

// OclContainer::flags: an ARRAYFUSION region starts here; the region that
// started in an earlier container ends here; FE2 found the statement that
// took the container to be an array statement or a FORALL, whose loops are
// made from the statement (their table comes from the container).
inline constexpr std::uint8_t kContainerFusionStarts = 0x10, kContainerFusionEnds = 0x20,
                              kContainerStatementLoops = 0x40;
// The items of the LOOP and STMT lines before one statement (DOC); the unit
// chains its containers.
struct OclContainer {
    OclContainer* next;
    std::uint8_t kind;           // kOclContainerKind
    OclItem* first;
    StatementItem* statement_item;   // the first item of the statement that takes the container
    const StatementNode* statement;  // current when the container was made
    std::uint8_t flags;          // kContainer...
    OclItem* last;
    const LineRecord* line;      // the line that made it, or the ARRAYFUSION line
    const front::FileNameRecord* file;
};

// PendingOcl::flags.
inline constexpr std::uint8_t kPendingOpensRegion = 0x01, kPendingEndsRegion = 0x02, kPendingBeginMark = 0x10,
                              kPendingEndMark = 0x20;
// A line that waits for the statement it applies to.
struct PendingOcl {
    PendingOcl* next;
    OclItem* items;
    const StatementNode* statement;
    std::uint32_t context;
    std::uint8_t flags;          // kPending...
};

// A line standing among the statements (code 140): its items, replaced
// by the OCL records made of them; done once it has been reported.
inline constexpr std::uint8_t kOclLineDone = 0x01;
struct OclLineItem : StatementItem {
    void* items;                 // OclItem list, then Ocl list
    std::uint8_t flags;          // kOclLine...
};

// Ocl::flags.
inline constexpr std::uint8_t kOclFromCopied = 0x02, kOclFromCopiedToo = 0x04;
struct Ocl {
    Ocl* next;
    std::uint8_t kind;           // kOclKind
    void* operands;              // Oco records, or the item's operand nodes kept whole
    std::uint32_t data_word;
    std::uint8_t code;
    std::uint8_t second_code;
    std::uint8_t flags;          // kOcl...
};

struct Oco {
    Oco* next;
    std::uint8_t kind;           // kOclOperandKind
    const void* value;
    std::uint32_t extra;
    il::Oud* label;              // codes 9 and 10: the branch label the value belongs to
};

}  // namespace rzq::scan
