#include "par/prl_options.h"

#include <cstring>

#include "vector/vk_state.h"

namespace rzq::par {

PrlLetters prl_letters;
std::uint32_t PRL_switch_codes[7] = {};
std::uint8_t PRL_debug_bits[8] = {};
std::int32_t PRL_base_cost = 19000;

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Leading decimal digits at the cursor; the cursor moves past them.
std::int32_t read_number(const char*& p) {
    std::uint32_t v = 0;
    for (; is_digit(*p); ++p) v = v * 10 + static_cast<std::uint32_t>(*p - '0');
    return static_cast<std::int32_t>(v);
}

std::uint8_t reverse_bits(std::uint8_t b) {
    std::uint8_t r = 0;
    for (int i = 0; i < 8; ++i)
        if (b & (1u << i)) r = static_cast<std::uint8_t>(r | (0x80u >> i));
    return r;
}

struct DumpWord {
    const char* word;
    std::uint32_t bits;
};
constexpr DumpWord kDumpWords[] = {
    {"vpsgen", 0x0005},  {"vpsbo", 0x0006},  {"vpegen", 0x0009},  {"vpebo", 0x000A},
    {"vctgen", 0x0011},  {"vctbo", 0x0012},  {"cv1gen", 0x0021},  {"cv1bo", 0x0022},
    {"voptgen", 0x0041}, {"voptbo", 0x0042}, {"cv2gen", 0x0081},  {"cv2bo", 0x0082},
    {"cv3gen", 0x0101},  {"cv3bo", 0x0102},  {"vreggen", 0x0201}, {"vregbo", 0x0202},
    {"p4mgen", 0x1001},  {"p4sgen", 0x2001}, {"p4vgen", 0x4001},
};

// The vector phases read the debug bytes as two words, first byte lowest.
void set_vector_debug_words() {
    std::uint32_t words[2] = {};
    for (int i = 0; i < 8; ++i) words[i / 4] |= std::uint32_t{PRL_debug_bits[i]} << (8 * (i % 4));
    vector::vk_debug_bits = words[0];
    vector::vk_debug_bits2 = words[1];
}

}  // namespace

void reset_prl_options() {
    prl_letters = PrlLetters{};
    std::memset(PRL_switch_codes, 0, sizeof PRL_switch_codes);
    std::memset(PRL_debug_bits, 0, sizeof PRL_debug_bits);
    PRL_base_cost = 19000;
    vector::vp_dump_bits = 0;
    set_vector_debug_words();
}

int PRL_hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

int PRL_hex_pair(char high, char low) { return PRL_hex_digit(high) * 16 + PRL_hex_digit(low); }

bool PRL_parse_dump_word(std::uint32_t* dump_bits, const char* text) {
    for (const DumpWord& w : kDumpWords) {
        if (std::strcmp(text, w.word) == 0) {
            *dump_bits |= w.bits;
            return true;
        }
    }
    return false;
}

void PRL_parse_switch_code(const char* text) {
    if (std::strlen(text) != 3) return;
    char letter = text[0];
    if (letter < 'a' || letter > 'g' || !is_digit(text[1]) || !is_digit(text[2])) return;
    int number = (text[1] - '0') * 10 + (text[2] - '0');
    if (number < 1 || number > 32) return;
    PRL_switch_codes[letter - 'a'] |= 1u << (number - 1);
}

const char* PRL_parse_debug_bytes(std::uint8_t* bytes, const char* p) {
    for (int i = 0; i < 8; ++i) {
        char high = p[0];
        if (high == '\0') return nullptr;
        if (high == ' ' || high == '-') return p;
        if (PRL_hex_digit(high) < 0) {
            bytes[i] = 0;
            return p;
        }
        char low = p[1];
        if (low == '\0') {
            // A single last digit: a pair with 0, then read again as a letter.
            bytes[i] = reverse_bits(static_cast<std::uint8_t>(PRL_hex_digit(high) * 16));
            return p;
        }
        if (PRL_hex_digit(low) < 0) {
            bytes[i] = 0;
            return p + 1;
        }
        bytes[i] = reverse_bits(static_cast<std::uint8_t>(PRL_hex_pair(high, low)));
        p += 2;
    }
    return p;
}

void PRL_parse_options(const char* text) {
    PrlLetters& L = prl_letters;
    const char* p = text;
    while (p && *p) {
        char letter = *p++;
        switch (letter) {
            case 'A': L.A = 1; break;
            case 'C': L.C = 1; break;
            case 'D': L.D = !L.D; break;
            case 'G': L.G = 1; break;
            case 'I': L.I = 1; break;
            case 'g': L.g = 1; break;
            case 'l': L.l = 1; break;
            case 'm': L.m = 1; break;
            case 'o': L.o = 1; break;
            case 'v': L.v = 1; break;
            case 'b': L.b = !L.b; break;
            case 'M':
                L.M = read_number(p);
                if (*p) ++p;
                break;
            case 'S':
                if (is_digit(*p)) {
                    L.S = read_number(p);
                    if (*p) ++p;
                }
                break;
            case 'U':
                PRL_parse_switch_code(p);
                for (int i = 0; i < 3 && *p; ++i) ++p;
                break;
            case 'V':
                if (is_digit(*p)) return;
                break;
            case 'p':
                L.p = read_number(p);
                return;
            case 's':
                L.s = read_number(p);
                return;
            case 'Z':
                L.Z = 0;
                for (; PRL_hex_digit(*p) >= 0; ++p)
                    L.Z = L.Z * 16 + static_cast<std::uint32_t>(PRL_hex_digit(*p));
                if (*p) ++p;  // the character that ends the word is not a letter
                break;
            case 'a':
            case 'd':
            case 'f': {
                char value = *p;
                if (letter == 'a') L.a = value;
                else if (letter == 'd') L.d = value;
                else L.f = value;
                if (!value) return;
                ++p;
                break;
            }
            case 'c':
                if (std::strncmp(p, "heck", 4) == 0) {
                    L.check = 1;
                    p += 4;
                } else if (is_digit(*p)) {
                    double n = read_number(p);
                    PRL_base_cost = static_cast<std::int32_t>(n * PRL_base_cost * 0.01);
                    return;
                }
                break;
            case 'n':
            case 'q':
                if (is_digit(*p)) {
                    (letter == 'n' ? L.n : L.q) = read_number(p);
                    return;
                }
                break;
            case 'r':
                if (is_digit(*p)) {
                    L.r = read_number(p);
                    if (*p) ++p;
                } else {
                    L.r = 1;
                }
                break;
            case 't':
                if (is_digit(*p)) {
                    if (*p == '0') L.t_split = 1;
                    L.t = read_number(p);
                    return;
                }
                break;
            case 'u':
                if (PRL_parse_dump_word(&vector::vp_dump_bits, p)) return;
                break;
            case 'x':
                if (*p == 'x' || *p == 'y') {
                    std::int32_t& word = *p == 'x' ? L.xx : L.xy;
                    ++p;
                    word = *p ? read_number(p) : 1;
                }
                break;
            case 'z':
                p = PRL_parse_debug_bytes(PRL_debug_bits, p);
                set_vector_debug_words();
                break;
            default:
                break;
        }
    }
}

}  // namespace rzq::par
