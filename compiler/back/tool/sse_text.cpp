// Writes every form of every SSE instruction that the encoder takes, once
// as MASM text through the text emitter and once as the encoder's bytes, so
// that a test can assemble the text and compare its code with the bytes:
//   OUTPUT.asm  a MASM file of one procedure, _sse, of those instructions;
//   OUTPUT.hex  a line per instruction: its bytes in hex, a tab, its text.
// Usage: rzq_sse_text OUTPUT.asm OUTPUT.hex
#include <cstdint>
#include <cstdio>
#include <string>

#include "back/code_output.h"
#include "back/encoder.h"
#include "back/sse_patterns.h"

using namespace rzq::back;

namespace {

bool write_all(std::FILE* f, const std::string& text) {
    return std::fwrite(text.data(), 1, text.size(), f) == text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: rzq_sse_text OUTPUT.asm OUTPUT.hex\n");
        return 1;
    }
    std::FILE* text = std::fopen(argv[1], "w");
    std::FILE* hex = text ? std::fopen(argv[2], "w") : nullptr;
    if (!text || !hex) {
        std::perror(text ? argv[2] : argv[1]);
        return 2;
    }
    // Each line goes to a scratch stream first, to be copied into both files.
    std::FILE* line = std::tmpfile();
    if (!line) {
        std::perror("rzq_sse_text");
        return 2;
    }
    set_code_output_streams(line, nullptr);
    select_output_kind('A');

    const MachineOperand x1 = reg_operand(reg::kXmm0 + 1), x6 = reg_operand(reg::kXmm0 + 6);
    const MachineOperand edx = reg_operand(reg::kEdx);
    // A short displacement from a base, and a long one from a scaled index
    // alone (each with one encoding only); their size classes are the
    // instruction's business.
    const MachineOperand frame = mem_operand(reg::kEbp, -8, size::kDword);
    const MachineOperand table = mem_operand(reg::kNone, 1000, size::kReal8, reg::kEdx, 2);
    const MachineOperand count = imm_operand(0x1b);
    const struct { const MachineOperand *a, *b, *c; } forms[] = {
        {&x1, &x6, nullptr},    {&x6, &frame, nullptr}, {&x1, &table, nullptr}, {&frame, &x6, nullptr},
        {&table, &x1, nullptr}, {&x1, &edx, nullptr},   {&edx, &x6, nullptr},   {&edx, &frame, nullptr},
        {&x6, &count, nullptr}, {&x1, &x6, &count},     {&x6, &table, &count},
    };

    std::string asm_text = ".386\n.model FLAT\n_TEXT\tSEGMENT\n_sse\tPROC NEAR\n", listing;
    int instructions = 0;
    auto add = [&](int code) {
        for (const auto& f : forms) {
            if (!encoder_accepts(code, size::kDword, f.a, f.b, f.c)) continue;
            std::uint8_t bytes[32];
            int n = encode_to_buffer(code, size::kDword, f.a, f.b, f.c, bytes);
            std::rewind(line);
            emit_text_instruction(code, size::kDword, f.a, f.b, f.c);
            std::string spelled(static_cast<std::size_t>(std::ftell(line)), '\0');
            std::rewind(line);
            if (std::fread(spelled.data(), 1, spelled.size(), line) != spelled.size()) return false;
            asm_text += spelled;
            for (int i = 0; i < n; ++i) {
                char two[3];
                std::snprintf(two, sizeof two, "%02x", bytes[i]);
                listing += two;
            }
            listing += spelled;
            ++instructions;
        }
        return true;
    };
    bool read = add(sse_ins::kMovsd);
    for (int code = sse_ins::kMovss; read && code <= sse_ins::kPor; ++code) read = add(code);
    asm_text += "_sse\tENDP\n_TEXT\tENDS\nEND\n";
    if (!read || !write_all(text, asm_text) || !write_all(hex, listing) || std::fclose(text) != 0 ||
        std::fclose(hex) != 0) {
        std::perror("rzq_sse_text");
        return 2;
    }
    std::printf("%d instructions\n", instructions);
    return 0;
}
