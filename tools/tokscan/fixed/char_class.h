// Categories of the character kinds, as the fixed-form column rules use them.
#pragma once

#include <cstdint>
#include <string_view>

#include "tools/tokscan/framework/token.h"

namespace rzq::tokscan {

enum class CharCategory {
    kMarker,       // BEGIN-, END-, INCLUDE-BEGIN-, INCLUDE-END-MARKER, ERROR_TERMINAL
    kLetter,
    kDigit,
    kPunctuation,  // ! " $ % & ' ( ) * + , - . / : ; < = > ? _
    kOtherChar,    // blank, tab, line ends, NUL, OTHER, backslash
};

constexpr CharCategory char_category(std::int32_t kind)
{
    if (kind <= 0 || kind >= static_cast<std::int32_t>(kCharacterNames.size()))
        return CharCategory::kMarker;
    std::string_view n = kCharacterNames[static_cast<std::size_t>(kind)];
    if (n.size() != 1)
        return n == "BEGIN-MARKER" || n == "END-MARKER" || n == "ERROR_TERMINAL" || n == "INCLUDE-BEGIN-FILE" ||
                       n == "INCLUDE-END-FILE"
                   ? CharCategory::kMarker
                   : CharCategory::kOtherChar;
    char c = n[0];
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
        return CharCategory::kLetter;
    if (c >= '0' && c <= '9')
        return CharCategory::kDigit;
    return c == '\\' ? CharCategory::kOtherChar : CharCategory::kPunctuation;
}

// The character code of a letter (39 to 64, either case) or a digit (25 to
// 34); 0 for any other character.
constexpr Word character_code(std::int32_t kind, Word c)
{
    switch (char_category(kind)) {
    case CharCategory::kLetter: return kLetterCodeA + ((c & 0xDF) - 'A');
    case CharCategory::kDigit: return kDigitCode0 + (c - '0');
    default: return 0;
    }
}

}  // namespace rzq::tokscan
