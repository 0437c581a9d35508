// The lowering of I/O statements: one call of the statement's run-time
// entry with the static control block and item descriptors as its only
// argument, and the branches for END=, ERR= and EOR=.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "lower/io_block.h"
#include "lower/lowering_state.h"

namespace rzq::lower {

// Internal-error codes of the I/O lowering (message 101).
namespace io_error {
inline constexpr long kNoRoutine = 3090;    // the statement carries no run-time entry
inline constexpr long kItemForm = 3091;     // an item record of another kind than DIO or DDO
inline constexpr long kOperandName = 3092;  // a block entry names an operand the statement has not made
inline constexpr long kItemReference = 3071; // an item reference that is no storage reference
}  // namespace io_error

// The operands a statement's block entries name, by the names the
// builders use.
struct IoNames {
    std::map<std::string, Record*> operands;
    int next = 0;
    std::string add(Record* r);
};

// Call argument lists (ESD) from the builders' lists, in order; the last
// list of the call's chain carries the chain flag until the unit's
// finishing (finish_argument_lists). operands resolves the entries' names;
// answers the chain's first list.
il::Esd* make_io_argument_lists(const std::vector<IoList>& lists, const std::map<std::string, Record*>& operands);

// The run-time entry's slot of a branch specifier: 1 END, 2 ERR, 3 EOR; 0 other.
int io_branch_slot(std::uint8_t code);

}  // namespace rzq::lower
