// The items of the simple executable statements: each a statement item
// header followed by the handler's fields.
#pragma once

#include <cstdint>

#include "front/const/assembly.h"
#include "front/const/expression_copy.h"
#include "front/const/records.h"
#include "front/const/symbols.h"
#include "il/operations.h"

namespace rzq::scan {

struct AssignmentItem : StatementItem {        // code 1
    Dex* target;
    Dex* expression;
};

struct AssignItem : StatementItem {            // code 2
    ScopeEntry* variable;
    void* target;                              // the label's OUD, else its FND
    const LineRecord* line;                    // of the variable
    std::uint16_t column;
};

struct GotoItem : StatementItem {              // code 3
    StatementItem* construct;                  // a synthesized GO TO's construct item
    il::Oud* target;
};

struct ComputedGotoItem : StatementItem {      // code 4
    Dex* index;
    std::uint16_t count;
    Der* targets;                              // DER cells naming the labels' OUDs
};

struct AssignedGotoItem : StatementItem {      // code 5
    std::uint16_t count;                       // 0 without a list
    std::uint16_t column;
    ScopeEntry* variable;
    Der* targets;
    const LineRecord* line;
};

struct ReturnItem : StatementItem {            // code 29
    Dex* expression;                           // the alternate return, or null
};


// ---- Executable constructs ----------------------------------------------------------------

inline constexpr std::uint8_t kConstructBlockKind = 228;
inline constexpr std::uint8_t kConstructNameKind = 223;
inline constexpr std::uint8_t kDoControlKind = 161;
inline constexpr std::uint8_t kWhileControlKind = 162;
inline constexpr int kBlockLimit = 50;

// ConstructBlock::block_kind.
namespace blk {
inline constexpr std::uint8_t kDo = 1, kDoWhile = 2, kDoUntil = 3, kIf = 4, kElseIf = 5, kSelectCase = 6,
                              kElse = 7, kCase = 8;
}
// ConstructBlock::flags.
inline constexpr std::uint8_t kBlockElseSeen = 0x01, kBlockNamed = 0x02, kBlockLabelled = 0x04,
                              kBlockDefaultSeen = 0x08, kBlockCaseOpen = 0x10, kBlockDefaultFixed = 0x20,
                              kBlockSharedLabel = 0x40, kBlockClosed = 0x80;

// One open DO loop, IF construct part or SELECT CASE part.
struct ConstructBlock {
    void* data;                          // control record or item
    std::uint8_t kind;                   // kConstructBlockKind
    std::uint8_t flags;                  // kBlock...
    std::uint8_t block_kind;             // blk::
    std::uint8_t omp_loop;
    ConstructBlock* next_part;
    ConstructBlock* previous_part;
    ConstructBlock* last_conditional;
    ConstructBlock* head;
    il::Oud* terminating_label;
    const il::Spl* name;
    void* case_tail;
    ConstructBlock* enclosing;
    std::int32_t depth;
    const StatementNode* statement;
    std::int32_t omp_depth;
    std::int32_t try_depth;
    const LineRecord* line;
    std::uint16_t column;
    bool end_reported;                   // another construct's END here had its 1130: no 1131 left open
    void* label_item;                    // the terminating label's LabelItem
};

// DCM: a construct name's object.
struct ConstructName {
    ConstructName* next;                 // the scope's construct names, newest first
    std::uint8_t kind;                   // kConstructNameKind
    const il::Spl* name;
};

// DRE: a counted or plain DO loop.
inline constexpr std::uint16_t kDoOwnExit = 0x0002, kDoCycle = 0x0004, kDoMayLeave = 0x0008,
                               kDoBranchTerminal = 0x0010, kDoNoIncrement = 0x0040, kDoControlError = 0x0080,
                               kDoPlain = 0x0200, kDoJumpedOut = 0x0800;
struct DoControl {
    void* link;
    std::uint8_t kind;                   // kDoControlKind
    std::uint16_t flags;                 // kDo...
    std::uint16_t column;
    il::Var* variable;                   // its symbol entry (kVar3ActiveDo while the loop is open)
    Dex* start;
    Dex* end;
    Dex* increment;
    il::Oud* loop_top;
    il::Oud* body;
    il::Oud* continue_target;
    il::Oud* exit_target;
    const LineRecord* line;
};

// DGR: a DO WHILE or DO UNTIL loop.
inline constexpr std::uint8_t kWhileMayLeave = 0x01, kWhileBranchTerminal = 0x02, kWhileJumpedOut = 0x04,
                              kWhileOwnExit = 0x08, kWhileCycle = 0x10;
struct WhileControl {
    void* link;
    std::uint8_t kind;                   // kWhileControlKind
    std::uint8_t flags;                  // kWhile...
    Dex* condition;
    il::Oud* loop_top;
    il::Oud* body;
    il::Oud* continue_target;
    il::Oud* exit_target;
};

struct ArithmeticIfItem : StatementItem {      // code 6
    Dex* expression;
    il::Oud* targets[3];                       // negative, zero, positive
};

inline constexpr std::uint8_t kLogicalIfShortGoto = 0x01;
struct LogicalIfItem : StatementItem {         // code 7
    std::uint8_t flags;                        // kLogicalIf...
    il::Oud* true_target;
    il::Oud* false_target;
    Dex* condition;
};

struct BlockIfItem : StatementItem {           // code 8
    il::Oud* true_target;
    il::Oud* false_target;
    il::Oud* end_target;
    Dex* condition;
};

struct ElseIfItem : StatementItem {            // code 9
    il::Oud* true_target;
    il::Oud* false_target;
    Dex* condition;
    BlockIfItem* construct;
};

struct ConstructItem : StatementItem {         // codes 10 ELSE, 11 END IF
    BlockIfItem* construct;
};

struct DoItem : StatementItem {                // code 12
    DoControl* control;
};

struct WhileItem : StatementItem {             // codes 13 DO WHILE, 14 DO UNTIL
    Dex* condition;
    WhileControl* control;
};

struct LoopItem : StatementItem {              // codes 15 END DO, 16 CONTINUE, 17 CYCLE, 18 EXIT
    void* control;                             // DRE or DGR; null for a CONTINUE ending no loop
};

}  // namespace rzq::scan
