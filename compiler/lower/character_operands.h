// CHARACTER operands of a request: each replaced by an item carrying its
// lowered value and its lengths, and the total lengths of concatenation groups.
#pragma once

#include <cstdint>
#include <vector>

#include "lower/fe2_records.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

struct LoweringRequest;

// A prepared operand (kind 239); link: the next item of its concatenation group.
inline constexpr std::uint8_t kLengthItemKind = 239;
struct LengthItem : Record {
    Record* value;           // the lowered operand
    Record* strides;         // the request's stride list
    std::uint8_t vector;     // the value is array-valued
    std::uint8_t group_vector;   // first item: some item of the group is
    std::uint8_t group_type;     // first item: 17, or 19 when every item is national
    Record* shape;           // the request's shape
    Record* own_length;      // the operand's own length
    Record* computed_length; // the length of what the operand names
    Record* total_length;    // of the item, or on the first item of the group
    Record* first_shape;
    Record* shape_copy;
    Record* auxiliary;
    Record* source;          // the operand's node, when lowered from one
};

// The type code of an operand before it is lowered; 0 when it is no
// CHARACTER candidate.
int unlowered_type(const Record* x);

// Prepares the request's target (mode 0) or source (mode 1) field: may
// replace it by a LengthItem. The hint is the length available in the target.
void prepare_request_operand(Record** field, LoweringRequest& request, int mode, Record* hint);

// The operand lowered now (mode 0: as a target, 1: as a source) and kept
// in an item for the request that reads it later.
LengthItem* prepared_operand(Record* operand, LoweringRequest& request, int mode);

// The sum of the lengths: constants added at compile time, the others
// chained with ADD, the constant sum added last.
Record* total_of_lengths(const std::vector<Record*>& lengths);

}  // namespace rzq::lower
