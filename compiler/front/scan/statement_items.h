// The items of the simple executable statements: each a statement item
// header followed by the handler's fields.
#pragma once

#include <cstdint>

#include "front/scan/assembly.h"
#include "front/scan/expression_copy.h"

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

}  // namespace rzq::scan
