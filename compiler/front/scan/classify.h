// Statement classification: the statement code and executable flag of a
// statement text, from its leading keyword (blank-insensitively).
#pragma once

#include <cstdint>
#include <string_view>

#include "front/scan/fe0_tokens.h"

namespace rzq::scan {

struct ClassifyOptions {
    TextOptions text;
    bool managed = false;        // managed target
    char language_level = '9';   // '6', '7' or '9'
    bool void_switch = false;
    bool free_form = false;      // blanks are significant
};

// The classification state that lives across statements, and the results of
// the last statement.
struct Classifier {
    ClassifyOptions options;
    std::uint8_t nesting_state = 1;   // UnitNestingState, kept by the unit builder
    // across statements
    std::int16_t if_depth = 0;
    std::uint32_t where_depth = 0;
    bool in_type_definition = false;
    bool in_module = false;           // the unit is a module (kept by the unit builder)
    bool in_assumed_procedure = false; // in a contained procedure no header opened (kept by the unit builder)
    // results
    std::uint8_t code = 0;
    bool executable = false;
    bool construct_name = false;
    std::uint8_t if_action = 0;
    bool if_action_executable = false;
    std::uint8_t where_action = 0;
    bool where_action_executable = false;
    bool where_construct = false;
    std::uint8_t forall_action = 0;
    bool forall_action_executable = false;
    bool forall_construct = false;
    bool recursive = false, pure = false, elemental = false;   // prefix flags
    bool openmp_pending = false;

    // Classifies one statement text.
    void classify(std::string_view text);
};

// The executable flag a keyword's code gives.
bool code_is_executable(std::uint8_t code);

}  // namespace rzq::scan
