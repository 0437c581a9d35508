// The front end's fixed character tables: classes, case folding and the
// double-byte lead-byte test. They never depend on the user's locale.
#pragma once

#include <array>
#include <cstdint>

namespace rzq::scan {

// Class bits of every character code.
inline constexpr std::uint8_t kCharDigit = 0x1;      // 0-9
inline constexpr std::uint8_t kCharUpper = 0x2;      // A-Z and $
inline constexpr std::uint8_t kCharLower = 0x4;      // a-z
inline constexpr std::uint8_t kCharOutside = 0x80;   // outside the Fortran character set

namespace detail {
constexpr std::array<std::uint8_t, 256> make_char_classes() {
    std::array<std::uint8_t, 256> t{};
    for (int c = '0'; c <= '9'; ++c) t[static_cast<std::size_t>(c)] = kCharDigit;
    for (int c = 'A'; c <= 'Z'; ++c) t[static_cast<std::size_t>(c)] = kCharUpper;
    t['$'] = kCharUpper;
    for (int c = 'a'; c <= 'z'; ++c) t[static_cast<std::size_t>(c)] = kCharLower;
    for (int c = 1; c < 32; ++c) t[static_cast<std::size_t>(c)] = kCharOutside;
    for (char c : {'#', '@', '[', '\\', ']', '^', '`', '{', '|', '}', '~'})
        t[static_cast<unsigned char>(c)] = kCharOutside;
    for (int c = 127; c < 256; ++c) t[static_cast<std::size_t>(c)] = kCharOutside;
    return t;
}
}  // namespace detail

inline constexpr std::array<std::uint8_t, 256> kCharClasses = detail::make_char_classes();

inline std::uint8_t char_bits(char c) { return kCharClasses[static_cast<unsigned char>(c)]; }
inline bool is_digit_char(char c) { return char_bits(c) & kCharDigit; }
// A-Z, a-z (no '$').
inline bool is_alpha_char(char c) {
    return c != '$' && (char_bits(c) & (kCharUpper | kCharLower));
}
inline bool is_alnum_char(char c) { return is_alpha_char(c) || is_digit_char(c); }
inline char upper_char(char c) { return (char_bits(c) & kCharLower) ? static_cast<char>(c - 'a' + 'A') : c; }
inline bool is_hex_digit_char(char c) {
    char u = upper_char(c);
    return is_digit_char(c) || (u >= 'A' && u <= 'F');
}
// The character a backslash escape stands for: \0 NUL, \b, \f, \n, \r,
// \t, \v the control characters, any other character itself.
inline char escaped_char(char c) {
    switch (c) {
        case '0': return '\0';
        case 'b': return '\b';
        case 'f': return '\f';
        case 'n': return '\n';
        case 'r': return '\r';
        case 't': return '\t';
        case 'v': return '\v';
        default: return c;
    }
}
// A Shift-JIS lead byte: the byte after it belongs to the same character.
inline bool is_lead_byte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

}  // namespace rzq::scan
