#include "front/scan/lexer_checkpoint.h"

#include <cstring>

namespace rzq::scan {

Checkpoint save(const Lexer& lexer) {
    return {lexer.position(), lexer.token_start, lexer.operator_start, lexer.token_class, lexer.op,
            lexer.length,   std::string(lexer.token), std::string(lexer.written), lexer.name_blank};
}

void restore(Lexer& lexer, const Checkpoint& cp) {
    lexer.set_position(cp.position);
    lexer.token_start = cp.token_start;
    lexer.operator_start = cp.operator_start;
    lexer.token_class = cp.token_class;
    lexer.op = cp.op;
    lexer.name_blank = cp.name_blank;
    // Texts restored after a look-ahead are cut to 240 characters.
    const std::size_t n = cp.token.size() < 240 ? cp.token.size() : 240;
    std::memcpy(lexer.token, cp.token.data(), n);
    lexer.token[n] = '\0';
    const std::size_t m = cp.written.size() < 240 ? cp.written.size() : 240;
    std::memcpy(lexer.written, cp.written.data(), m);
    lexer.written[m] = '\0';
    lexer.length = cp.length < 240 ? cp.length : 240;
}

}  // namespace rzq::scan
