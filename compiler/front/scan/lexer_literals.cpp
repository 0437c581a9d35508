#include "front/scan/lexer_literals.h"

#include <cstring>

#include "front/const/literals.h"

namespace rzq::scan {

namespace {

std::int64_t slot_value(const std::uint32_t* slot, int type) {
    if (type == front::kInteger8)
        return static_cast<std::int64_t>((static_cast<std::uint64_t>(slot[1]) << 32) | slot[0]);
    return static_cast<std::int32_t>(slot[0]);
}

// The integer of the token text at the type (1-4); 1100 when it does not fit.
std::int64_t convert_integer(Lexer& lx, int type) {
    std::uint32_t slot[2] = {0, 0};
    int r = front::numeric_literal_value(slot, lx.token, static_cast<int>(lx.length), type);
    if (r != front::kLiteralFits) lx.message(1100, lx.token_start);
    return slot_value(slot, type);
}

int digit_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return 0;
}

// Typeless digits (after the letter) as a big-endian byte string.
std::vector<std::uint8_t> typeless_bytes(const char* digits, int count, int bits) {
    std::size_t total_bits = static_cast<std::size_t>(count) * static_cast<std::size_t>(bits);
    std::vector<std::uint8_t> out((total_bits + 7) / 8, 0);
    std::size_t bit = 0;
    for (int i = count - 1; i >= 0; --i) {
        int v = digit_value(digits[i]);
        for (int b = 0; b < bits; ++b, ++bit)
            if (v & (1 << b)) out[out.size() - 1 - bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
    return out;
}

}  // namespace

int evaluate_literal_constant(Lexer& lx, const driver::OptionBlock& o, const LiteralContext& context,
                              LiteralValue& value) {
    value = LiteralValue{};
    const std::uint8_t c = lx.token_class;
    switch (c) {
    case tok::kIntegerSigned:
    case tok::kInteger: {
        std::int64_t v = convert_integer(lx, front::kInteger8);
        value.integer = v;
        if (o.default_integer_mapping == 1) return value.type = front::kInteger8;
        if (v >= -2147483647 && v <= 2147483647) {
            if (o.default_integer_mapping == 2 && !context.kind_selector && v >= -32766 && v <= 32767)
                return value.type = front::kInteger2;
            return value.type = front::kInteger4;
        }
        if (o.integer8_mapping == 0) {
            lx.message(1092, lx.token_start);
            return value.type = front::kInteger8;
        }
        lx.message(1100, lx.token_start);
        value.integer = 0;
        return value.type = front::kInteger4;
    }
    case 23: case 27: value.integer = convert_integer(lx, front::kInteger1); return value.type = front::kInteger1;
    case 24: case 28: value.integer = convert_integer(lx, front::kInteger2); return value.type = front::kInteger2;
    case 25: case 29:
        if (o.integer4_to_integer8 == 1) {
            lx.token_class = static_cast<std::uint8_t>(c + 1);
            value.integer = convert_integer(lx, front::kInteger8);
            return value.type = front::kInteger8;
        }
        value.integer = convert_integer(lx, front::kInteger4);
        return value.type = front::kInteger4;
    case 26: case 30:
        if (o.integer8_mapping == 1) {
            lx.token_class = static_cast<std::uint8_t>(c - 1);
            value.integer = convert_integer(lx, front::kInteger4);
            return value.type = front::kInteger4;
        }
        if (o.integer8_mapping == 2) {
            lx.message(1076, lx.token_start);
            return value.type = front::kInteger4;
        }
        value.integer = convert_integer(lx, front::kInteger8);
        return value.type = front::kInteger8;
    case tok::kTrue: case tok::kFalse:
        value.integer = c == tok::kTrue;
        return value.type = o.default_logical_to_l8 == 1 ? front::kLogical8 : front::kLogical4;
    case tok::kTrue1: case tok::kFalse1:
        value.integer = c == tok::kTrue1;
        return value.type = front::kLogical1;
    case tok::kTrue2: case tok::kFalse2:
        value.integer = c == tok::kTrue2;
        return value.type = o.logical2_mapping == 1 ? front::kLogical1
                          : o.logical2_mapping == 2 ? front::kLogical4 : front::kLogical2;
    case tok::kTrue4: case tok::kFalse4:
        value.integer = c == tok::kTrue4;
        return value.type = o.logical4_to_logical8 == 1 ? front::kLogical8 : front::kLogical4;
    case tok::kTrue8: case tok::kFalse8:
        value.integer = c == tok::kTrue8;
        return value.type = front::kLogical8;
    case tok::kCharacter:
    case tok::kHollerith: {
        std::uint32_t n = lx.length;
        std::uint32_t head = n < 4000 ? n : 4000;
        value.bytes.assign(lx.token, lx.token + head);
        value.bytes.insert(value.bytes.end(), lx.long_text.begin(), lx.long_text.end());
        value.bytes.resize(n, ' ');
        lx.long_text.clear();
        return value.type = front::kCharacter;
    }
    case tok::kBinary: case tok::kOctal: case tok::kHex: {
        int bits = c == tok::kBinary ? 1 : c == tok::kOctal ? 3 : 4;
        value.bytes = typeless_bytes(lx.token + 1, static_cast<int>(lx.length) - 1, bits);
        return value.type = c == tok::kBinary ? front::kBinary
                          : c == tok::kOctal ? front::kOctal : front::kHexadecimal;
    }
    default:
        return 0;   // real and complex values: not converted here
    }
}

}  // namespace rzq::scan
