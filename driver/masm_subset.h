// The compiler's MASM text rewritten into the subset that llvm-ml-19
// assembles into the same code: segments as .data/.data?/.code, "offset
// flat:" and "FLAT:" as plain offsets, EXTRN ... NEAR as EXTERN ... PROC
// (DWORD for an import cell; left out when no line names it, as ml leaves
// it out of the object), LABEL NEAR as a plain label, and the
// instructions that llvm-ml encodes otherwise or not at all (push offset,
// mov between the accumulator and a named address) as their bytes, and a
// COMMON block (COMM) as an undefined external that the driver gives its
// size in the object. The compiler's messages between the lines go apart;
// a construct that has no safe form (a pushed section, a read-only
// segment, a symbol definition) is refused.
#pragma once

#include <string>
#include <vector>

#include "driver/coff_commons.h"

namespace rzq::drv {

enum class MasmLineKind {
    kAssembler,   // out holds the rewritten line(s), possibly empty
    kMessage,     // one of the compiler's message lines
    kRefused,     // out names the construct llvm-ml cannot assemble
};

// Rewrites one line of the compiler's text (without its line end); out
// may hold more than one line, separated by "\n".
MasmLineKind rewrite_masm_line(const std::string& line, std::string& out);

struct MasmRewrite {
    std::string text;                   // for the assembler, lines ending in "\n"
    std::vector<std::string> messages;  // the compiler's message lines
    std::vector<CommonBlock> commons;   // assembled as undefined externals
    int refused_line = 0;               // the first refused line (1-based), 0: none
    std::string refused;                // what it holds
};

// The whole text: everything after END is taken as messages.
MasmRewrite rewrite_masm_text(const std::string& text);

}  // namespace rzq::drv
