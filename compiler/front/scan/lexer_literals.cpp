#include "front/scan/lexer_literals.h"

#include <cstring>
#include <limits>

#include "front/const/literals.h"
#include "front/const/services.h"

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

// As convert_integer, for a literal of a kind suffix: without a sign the
// digits of the kind's least value (128_1) fit no value of the kind, so
// 1100 and 0; only a signed token of a value list takes that value.
std::int64_t convert_kind_integer(Lexer& lx, int type, std::uint8_t token_class) {
    const std::int64_t v = convert_integer(lx, type);
    if (token_class < tok::kIntegerKind) return v;
    const std::int64_t least = type == front::kInteger1   ? std::numeric_limits<std::int8_t>::min()
                               : type == front::kInteger2 ? std::numeric_limits<std::int16_t>::min()
                               : type == front::kInteger4 ? std::numeric_limits<std::int32_t>::min()
                                                          : std::numeric_limits<std::int64_t>::min();
    if (v != least) return v;
    lx.message(1100, lx.token_start);
    return 0;
}

// Typeless digits (after the letter) as a big-endian byte string.
std::vector<std::uint8_t> typeless_bytes(const char* digits, int count, int bits) {
    const int size = static_cast<int>((static_cast<std::size_t>(count) * static_cast<std::size_t>(bits) + 7) / 8);
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size), 0);
    if (size == 0) return out;
    if (bits == 4) front::hex_digits_to_bytes(out.data(), digits, count, size);
    else if (bits == 3) front::octal_digits_to_bytes(out.data(), digits, count, size);
    else front::binary_digits_to_bytes(out.data(), digits, count, size);
    return out;
}

// A decimal real at the kind (4, 8 or 16) into bits: 1101 on overflow, 1102
// on underflow.
long double convert_real(Lexer& lx, const char* text, std::size_t n, int kind, std::uint8_t* bits) {
    const int r = front::real_literal_bits(bits, text, static_cast<int>(n), kind == 4 ? 4 : kind == 8 ? 5 : 6);
    if (r == front::kLiteralTooLarge) lx.message(1101, lx.token_start);
    else if (r == front::kLiteralTooSmall) lx.message(1102, lx.token_start);
    if (kind == 4) {
        float f;
        std::memcpy(&f, bits, 4);
        return f;
    }
    if (kind == 8) {
        double d;
        std::memcpy(&d, bits, 8);
        return d;
    }
    _Float128 q;
    std::memcpy(&q, bits, 16);
    return static_cast<long double>(q);
}

int real_kind_of_class(std::uint8_t c) {
    switch (c) {
    case tok::kReal4Signed: case tok::kReal4: case tok::kRealSigned: case tok::kReal:
    case tok::kComplex4: case tok::kComplexDefault:
        return 4;
    case tok::kReal8Signed: case tok::kReal8: case tok::kDoubleSigned: case tok::kDouble:
    case tok::kComplex8: case tok::kComplexDouble:
        return 8;
    default:
        return 16;
    }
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
        // 9223372036854775808 without its sign fits no kind: only the signed
        // form of a value list takes it as the least INTEGER(8).
        if (c == tok::kInteger && v == std::numeric_limits<std::int64_t>::min()) {
            lx.message(1100, lx.token_start);
            value.integer = 0;
            return value.type = front::kInteger4;
        }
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
    case 23: case 27: value.integer = convert_kind_integer(lx, front::kInteger1, c); return value.type = front::kInteger1;
    case 24: case 28: value.integer = convert_kind_integer(lx, front::kInteger2, c); return value.type = front::kInteger2;
    case 25: case 29:
        if (o.integer4_to_integer8 == 1) {
            lx.token_class = static_cast<std::uint8_t>(c + 1);
            value.integer = convert_kind_integer(lx, front::kInteger8, c);
            return value.type = front::kInteger8;
        }
        value.integer = convert_kind_integer(lx, front::kInteger4, c);
        return value.type = front::kInteger4;
    case 26: case 30:
        if (o.integer8_mapping == 1) {
            lx.token_class = static_cast<std::uint8_t>(c - 1);
            value.integer = convert_kind_integer(lx, front::kInteger4, c);
            return value.type = front::kInteger4;
        }
        if (o.integer8_mapping == 2) {
            lx.message(1076, lx.token_start);
            return value.type = front::kInteger4;
        }
        value.integer = convert_kind_integer(lx, front::kInteger8, c);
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
        const std::string text = lx.literal_text();
        value.bytes.assign(text.begin(), text.end());
        lx.long_text.clear();
        return value.type = front::kCharacter;
    }
    case tok::kBinary: case tok::kOctal: case tok::kHex: {
        int bits = c == tok::kBinary ? 1 : c == tok::kOctal ? 3 : 4;
        value.bytes = typeless_bytes(lx.token + 1, static_cast<int>(lx.length) - 1, bits);
        return value.type = c == tok::kBinary ? front::kBinary
                          : c == tok::kOctal ? front::kOctal : front::kHexadecimal;
    }
    case tok::kReal4Signed: case tok::kReal4: case tok::kRealSigned: case tok::kReal:
    case tok::kReal8Signed: case tok::kReal8: case tok::kDoubleSigned: case tok::kDouble:
    case tok::kReal16Signed: case tok::kReal16:
    case tok::kComplex4: case tok::kComplexDefault: case tok::kComplex8: case tok::kComplexDouble:
    case tok::kComplex16: {
        const bool complex = c == tok::kComplex4 || c == tok::kComplexDefault || c == tok::kComplex8 ||
                             c == tok::kComplexDouble || c == tok::kComplex16;
        int kind = real_kind_of_class(c);
        // The promotion and widening options: DOUBLE and QUAD promote, the
        // type-mapping options widen by the literal's form.
        const bool suffixed = c == tok::kReal4Signed || c == tok::kReal4 || c == tok::kComplex4 ||
                              c == tok::kReal8Signed || c == tok::kReal8 || c == tok::kComplex8;
        if (kind == 4 && o.double_switch) {
            kind = 8;
            value.promoted = true;
        } else if (kind == 4 && (suffixed ? o.real4_to_real8 : o.default_real_to_r8)) {
            kind = 8;
        } else if (kind == 8 && o.quad_switch) {
            kind = 16;
            value.promoted = true;
        } else if (kind == 8 && (suffixed ? o.real8_to_real16 : o.double_to_real16)) {
            kind = 16;
        }
        // An assignment's target widens the literal on its right side.
        const int target = context.assignment_target;
        if (kind == 4 && (target == front::kReal8 || target == front::kComplex8)) {
            kind = 8;
            value.promoted = true;
        }
        if (kind < 16 && (target == front::kReal16 || target == front::kComplex16)) {
            kind = 16;
            value.promoted = true;
        }
        bool zero = false;
        if (kind == 16 && o.real16_mapping == 1) kind = 8;
        if (kind == 16 && o.real16_mapping == 2) {
            lx.message(1076, lx.token_start);
            kind = 8;
            zero = true;
        }
        std::size_t n = lx.length;
        const char* comma = complex ? static_cast<const char*>(std::memchr(lx.token, ',', n)) : nullptr;
        if (!zero) {
            if (comma) {
                std::size_t first = static_cast<std::size_t>(comma - lx.token);
                value.real = convert_real(lx, lx.token, first, kind, value.real_bits);
                value.imaginary = convert_real(lx, comma + 1, n - first - 1, kind, value.imaginary_bits);
            } else {
                value.real = convert_real(lx, lx.token, n, kind, value.real_bits);
            }
        }
        if (complex)
            return value.type = kind == 4 ? front::kComplex4 : kind == 8 ? front::kComplex8 : front::kComplex16;
        return value.type = kind == 4 ? front::kReal4 : kind == 8 ? front::kReal8 : front::kReal16;
    }
    default:
        return 0;
    }
}

}  // namespace rzq::scan
