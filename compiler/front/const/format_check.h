// The compile-time FORMAT checker: a FORMAT specification's text becomes a
// checked stream of FormatCode items.
#pragma once

#include <cstdint>

#include "driver/base/context.h"

namespace rzq::front {

struct Dex;

// FMD: one piece of a FormatCode stream; the stream bytes follow the record.
inline constexpr std::uint8_t kFormatStreamKind = 140;
namespace fmd_flag {
inline constexpr std::uint8_t kNarrowF = 0x01;      // F width below d+3
inline constexpr std::uint8_t kNarrowE = 0x02;      // E, D or Q width below d+7
inline constexpr std::uint8_t kNarrowEe = 0x04;     // E with exponent: width below d+e+5
}  // namespace fmd_flag
struct FormatStream {
    FormatStream* next;
    std::uint8_t kind;               // kFormatStreamKind
    std::uint16_t length;            // stream bytes
    std::uint8_t flags;              // fmd_flag
    unsigned char* bytes() { return reinterpret_cast<unsigned char*>(this + 1); }
    const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this + 1); }
};

// An item whose operands are variable format expressions ("<...>").
inline constexpr std::uint8_t kFormatExpressionKind = 224;
struct FormatExpressionItem {
    FormatExpressionItem* next;
    std::uint8_t kind;               // kFormatExpressionKind
    const char* begin[3];            // each operand's "<"
    const char* end[3];              // and its ">"
    Dex* expression[3];              // the parsed expressions (FE1)
    std::uint8_t code;               // the FormatCode with constant operands
    std::uint8_t constant[3];
    std::uint8_t zero;
    std::uint8_t is_expression[3];
    const void* value[3];            // the analysed expressions (FE2), null where not analysed
    const void* descriptor[3];       // and their value descriptors
};

// The FMD list of the specification [begin, end) (with its parentheses);
// messages at the position; the expression items through expressions.
FormatStream* check_format(const char* begin, const char* end, driver::WorkArea* area, const void* position,
                           FormatExpressionItem** expressions);

}  // namespace rzq::front
