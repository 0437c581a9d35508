// A look-ahead's checkpoint of the lexer: its position and current token.
#pragma once

#include <cstdint>
#include <string>

#include "front/scan/lexer.h"

namespace rzq::scan {

// The lexer position and current token, restored exactly after a look-ahead.
struct Checkpoint {
    int position, token_start, operator_start;
    std::uint8_t token_class, op;
    std::uint32_t length;
    std::string token, written;
    bool name_blank;
};
Checkpoint save(const Lexer& lexer);
void restore(Lexer& lexer, const Checkpoint& cp);

}  // namespace rzq::scan
