// The execution counts of a conditional branch: its record's first count
// node holds how often the branch was executed, the second how often it was
// taken (integer constants of one type).
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {
struct Cnt;
struct Gen;
}  // namespace rzq::il

namespace rzq::opt {

struct ExecutionCountNode {
    ExecutionCountNode* next;
    std::uint32_t word;
    il::Record* constant;
};

struct ExecutionCounts : il::Record {
    ExecutionCountNode* counts;
};

// The branch's count nodes 1 (total) and 2 (taken), or null.
ExecutionCountNode* execution_count_node(il::Gen* branch, int n);
// A count record with the two constants hung on the branch (tests and the
// maker of counts).
ExecutionCounts* attach_execution_counts(il::Gen* branch, il::Cnt* total, il::Cnt* taken);

}  // namespace rzq::opt
