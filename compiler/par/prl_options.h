// The "prl" developer option word: one variable per letter, the switch-code
// words, the debug bytes and the VP dump bits.
#pragma once

#include <cstdint>

namespace rzq::par {

struct PrlLetters {
    std::uint8_t A = 0;       // no parallel-region set-up, no distribution
    std::uint8_t C = 0;       // iteration cost
    std::uint8_t D = 0;       // toggled: no distribution, sub-phase prints
    std::uint8_t G = 0;       // no loop groups or region construction
    std::uint8_t I = 0;       // no interchange repetition
    std::int32_t M = 0;       // ymt/ymb dumps
    std::int32_t S = 20;
    std::int32_t V = 0;
    std::uint32_t Z = 0;      // the parallelizer's dump word
    char a = 1;               // '0' turns the parallelizer off
    std::uint8_t b = 1;       // toggled
    std::uint8_t check = 0;   // IL check and "----- prl2 end" after the parallelizer
    char d = 0;
    char f = 0;
    std::uint8_t g = 0;
    std::uint8_t l = 0;
    std::uint8_t m = 0;
    std::int32_t n = 200;
    std::uint8_t o = 0;       // OpenMP-conversion refusals and private-variable dump
    std::int32_t p = 0;
    std::int32_t q = 100;
    std::int32_t r = 0;
    std::int32_t s = 0;
    std::int32_t t = 0;
    std::uint8_t t_split = 0;  // "t0"
    std::uint8_t v = 0;
    std::int32_t xx = 0;       // two words of the vector phases
    std::int32_t xy = 0;
};
extern PrlLetters prl_letters;

// Seven words a to g; bit n-1 of a word is the code with number n.
extern std::uint32_t PRL_switch_codes[7];
// Trace bits of the vector-kernel analysis and the parallelizer; the vector
// phases read bytes 0-3 and 4-7 as vk_debug_bits and vk_debug_bits2.
extern std::uint8_t PRL_debug_bits[8];
// Base of the parallelization cost model.
extern std::int32_t PRL_base_cost;

// Puts every letter variable, code word, debug byte, the base cost and the VP
// dump bits back to their defaults (a new compilation run).
void reset_prl_options();

// text: what follows "prl=".
void PRL_parse_options(const char* text);
// Answers true and adds the word's bits when the rest of the text is exactly
// one dump word.
bool PRL_parse_dump_word(std::uint32_t* dump_bits, const char* text);
// Sets the bit of the code when the three characters are the last of the text.
void PRL_parse_switch_code(const char* text);
// Fills the debug bytes from pairs of hex digits; answers where the letter
// loop goes on (null: the end of the text).
const char* PRL_parse_debug_bytes(std::uint8_t* bytes, const char* text);
int PRL_hex_digit(char c);  // -1 for a character that is not one
int PRL_hex_pair(char high, char low);

}  // namespace rzq::par
