// Values and types of literal tokens, with the kind options applied.
#pragma once

#include <cstdint>
#include <vector>

#include "driver/base/option_block.h"
#include "front/scan/lexer.h"

namespace rzq::scan {

struct LiteralValue {
    int type = 0;                       // front-end type code
    bool promoted = false;              // an option raised the kind
    std::int64_t integer = 0;           // integer and logical values
    long double real = 0;               // real value, or the real part
    long double imaginary = 0;          // imaginary part
    std::uint8_t real_bits[16] = {};    // the real (part) at its kind, as real_literal_bits gives it
    std::uint8_t imaginary_bits[16] = {};
    std::vector<std::uint8_t> bytes;    // character, Hollerith and typeless values
};

// Inputs of the parse state that change a literal's kind.
struct LiteralContext {
    bool kind_selector = false;         // inside a kind or length selector
    int assignment_target = 0;          // type code of an assignment's target, 0 none
};

// The value type of the current token (a literal); fills value and may change
// the token's class to the final kind. 0 for a class it does not convert.
int evaluate_literal_constant(Lexer& lexer, const driver::OptionBlock& options,
                              const LiteralContext& context, LiteralValue& value);

}  // namespace rzq::scan
