// FE0's token reader: blank-insensitive tokens of a statement text, for
// statement classification and the unit header readers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rzq::scan {

// Character classes shared by the token reader and the assignment detector.
inline constexpr std::uint8_t kClassRest = 0;
inline constexpr std::uint8_t kClassName = 1;
inline constexpr std::uint8_t kClassDigit = 2;
inline constexpr std::uint8_t kClassSpecial = 3;
inline constexpr std::uint8_t kClassBlank = 4;
inline constexpr std::uint8_t kClassEnd = 5;
inline constexpr std::uint8_t kClassOther = 6;
std::uint8_t char_class(unsigned char c);

// Token kinds.
inline constexpr std::uint8_t kTokenNone = 0;
inline constexpr std::uint8_t kTokenName = 1;
inline constexpr std::uint8_t kTokenDigits = 2;
inline constexpr std::uint8_t kTokenConstant = 3;   // character or Hollerith constant

// Delimiter codes: the character that ended the token.
inline constexpr std::uint8_t kDelimStar = 5;
inline constexpr std::uint8_t kDelimSlash = 6;
inline constexpr std::uint8_t kDelimComma = 21;
inline constexpr std::uint8_t kDelimColon = 22;
inline constexpr std::uint8_t kDelimDoubleColon = 23;
inline constexpr std::uint8_t kDelimEquals = 27;
inline constexpr std::uint8_t kDelimOpen = 32;
inline constexpr std::uint8_t kDelimClose = 37;
inline constexpr std::uint8_t kDelimOther = 47;
inline constexpr std::uint8_t kDelimEnd = 48;
inline constexpr std::uint8_t kDelimPeriod = 51;   // '%' or '.'

inline constexpr std::size_t kTokenKept = 241;
inline constexpr std::uint32_t kHollerithLimit = 65000;

struct TextOptions {
    bool backslash_escapes = true;   // off under -AE
    bool multibyte = false;          // double-byte lead bytes in constants
};

// Skips the character constant whose delimiter is at text[pos]; answers the
// position after it (or the end).
std::size_t skip_character_constant(std::string_view text, std::size_t pos,
                                     const TextOptions& options);

class TokenReader {
public:
    TokenReader(std::string_view text, const TextOptions& options) : text_(text), options_(options) {}

    // Reads one token and the delimiter after it.
    void next();

    std::uint8_t kind = kTokenNone;
    std::uint8_t delimiter = kDelimOther;
    std::string token;              // folded (unless keep_case), at most kTokenKept characters
    std::string original;           // as written
    std::uint32_t length = 0;       // every character of the token
    std::size_t token_start = 0;    // position of the token's first character
    bool keep_case = false;         // letters of the next name are not folded

    // The digit token's value as a Hollerith count.
    std::uint32_t hollerith_count() const;

    std::size_t position() const { return pos_; }
    void seek(std::size_t pos) { pos_ = pos; }
    std::string_view text() const { return text_; }
    // Moves over n nonblank characters from pos.
    std::size_t skip_nonblank(std::size_t pos, std::size_t n) const;

private:
    std::string_view text_;
    TextOptions options_;
    std::size_t pos_ = 0;
    std::string digits_;
};

}  // namespace rzq::scan
