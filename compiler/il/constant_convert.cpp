// Each target type has its rule; the source type selects the case inside it.
// Integer conversions keep the low-order bits; real-to-integer conversions
// truncate and fail (fold status 2) when the value does not fit.
#include "il/constant_convert.h"

#include <cstdlib>
#include <cstring>

#include "il/binary128.h"
#include "il/constants.h"
#include "il/fold_status.h"
#include "il/internal_error.h"

namespace rzq::il {
namespace {

bool is_small_integer(int t) {  // 1-, 2- and 4-byte integer, unsigned and logical kinds
    switch (t) {
        case type::kI1: case type::kI2: case type::kI4: case type::kU1: case type::kU2:
        case type::kU4: case type::kL1: case type::kL2: case type::kL4:
            return true;
        default:
            return false;
    }
}
bool is_wide_integer(int t) {
    return t == type::kI8 || t == type::kU8 || t == type::kL8 || t == type::kP8;
}
bool is_real(int t) { return t == type::kR4 || t == type::kR8 || t == type::kR16; }

[[noreturn]] void no_rule() { report_internal_error(kIeNoConversionRule); }
[[noreturn]] void unsupported() { unsupported_constant_type(); }

// r10 sources: no rule for the targets r16, p4 and p8, unsupported otherwise.
[[noreturn]] void reject_source(ValueTypeCode target, int source) {
    if (source == type::kR10 && target != type::kR16 && target != type::kP4 && target != type::kP8)
        unsupported();
    no_rule();
}

// The real source truncated toward zero; false when it is no integer within [low, high].
bool truncate_real(const Cnt* source, std::int64_t low, std::int64_t high, std::int64_t& value) {
    int saved = fold_status;
    fold_status = fold::kOk;
    value = real_to_i64(type_property_table[source->type].size, source->value());
    bool fits = fold_status == fold::kOk && value >= low && value <= high;
    fold_status = saved;
    return fits;
}

// A real source converted to INTEGER(4), with fold status 2 when out of range.
std::uint32_t real_to_i4_word(const Cnt* source) {
    std::int64_t value;
    if (!truncate_real(source, INT32_MIN, INT32_MAX, value)) fold_status = fold::kOverflow;
    if (source->type == type::kR16) {
        Binary128 q;
        std::memcpy(q.w, source->value(), 16);
        return static_cast<std::uint32_t>(quad_to_i32(q));
    }
    return static_cast<std::uint32_t>(value);
}

// A real source converted to the unsigned 4-byte type: magnitudes below 2^32,
// negative ones in two's complement.
std::uint32_t real_to_u4_word(const Cnt* source) {
    std::int64_t value;
    if (!truncate_real(source, -std::int64_t{0xFFFFFFFF}, 0xFFFFFFFF, value))
        fold_status = fold::kOverflow;
    if (source->type == type::kR16) {
        Binary128 q;
        std::memcpy(q.w, source->value(), 16);
        return quad_to_u32(q);
    }
    return static_cast<std::uint32_t>(value);
}

Cnt* make_pair(ValueTypeCode target, std::uint64_t v) {
    return make_il_constant(target, static_cast<std::uint32_t>(v >> 32), static_cast<std::uint32_t>(v));
}

std::uint64_t widened_pair(const Cnt* source) {
    std::uint32_t word = source->word(0);
    switch (source->type) {
        case type::kI1: case type::kI2: case type::kI4:
            return static_cast<std::uint64_t>(static_cast<std::int64_t>(static_cast<std::int32_t>(word)));
        case type::kI8: case type::kU8: case type::kL8: case type::kP8:
            return source->word_pair();
        default:
            return word;
    }
}

Cnt* to_small_integer(ValueTypeCode target, const Cnt* source) {
    int s = source->type;
    if (is_small_integer(s) || s == type::kI8 || s == type::kU8 || s == type::kL8)
        return make_il_constant(target, 0, source->word(0));
    if (is_real(s)) return make_il_constant(target, 0, real_to_i4_word(source));
    if (s == type::kC8 || s == type::kC16 || s == type::kC32) no_rule();
    if (s == type::kR10) unsupported();
    std::abort();
}

Cnt* to_i4(const Cnt* source) {
    int s = source->type;
    if (is_small_integer(s) || s == type::kI8 || s == type::kU8 || s == type::kL8)
        return make_il_constant(type::kI4, 0, source->word(0));
    if (is_real(s)) return make_il_constant(type::kI4, 0, real_to_i4_word(source));
    reject_source(type::kI4, s);
}

Cnt* to_u4(const Cnt* source) {
    int s = source->type;
    if (is_small_integer(s) || is_wide_integer(s) || s == type::kP4)
        return make_il_constant(type::kU4, 0, source->word(0));
    if (is_real(s)) return make_il_constant(type::kU4, 0, real_to_u4_word(source));
    reject_source(type::kU4, s);
}

Cnt* to_8_byte_integer(ValueTypeCode target, const Cnt* source) {
    int s = source->type;
    if (is_small_integer(s) || is_wide_integer(s) || s == type::kP4)
        return make_pair(target, widened_pair(source));
    if (is_real(s) && target != type::kP8) {
        std::int64_t v = real_to_i64(type_property_table[s].size, source->value());
        return make_pair(target, static_cast<std::uint64_t>(v));
    }
    reject_source(target, s);
}

Cnt* to_logical(ValueTypeCode target, const Cnt* source) {
    int s = source->type;
    if (target == type::kL8) {
        if (is_wide_integer(s) && s != type::kP8) return make_pair(target, source->word_pair());
        if (is_small_integer(s)) return make_il_constant(target, 0, source->word(0));
        if (is_real(s) || s == type::kP4 || s == type::kP8 || s == type::kR10) unsupported();
        no_rule();
    }
    if (is_small_integer(s) || is_wide_integer(s) || s == type::kP4)
        return make_il_constant(target, 0, source->word(0));  // masked by the maker
    if (is_real(s) || s == type::kR10) unsupported();
    no_rule();
}

Cnt* to_p4(const Cnt* source) {
    int s = source->type;
    if (is_small_integer(s) || is_wide_integer(s) || s == type::kP4)
        return make_il_constant(type::kP4, 0, source->word(0));
    no_rule();
}

Cnt* to_r4_r8(ValueTypeCode target, const Cnt* source) {
    int s = source->type;
    bool r4 = target == type::kR4;
    auto from_double = [&](double d) {
        if (r4) {
            float f = static_cast<float>(d);
            return make_r4_constant(&f);
        }
        return make_r8_constant(&d);
    };
    switch (s) {
        case type::kI1: case type::kI2: case type::kI4: case type::kU1: case type::kU2:
        case type::kL1: case type::kL2:
            if (r4) {
                float f = static_cast<float>(static_cast<std::int32_t>(source->word(0)));
                return make_r4_constant(&f);
            }
            return from_double(static_cast<std::int32_t>(source->word(0)));
        case type::kU4: case type::kL4:
            if (r4) {
                float f = static_cast<float>(source->word(0));
                return make_r4_constant(&f);
            }
            return from_double(source->word(0));
        case type::kI8: case type::kL8: case type::kU8: {
            unsigned char bytes[8];
            if (s == type::kU8)
                u64_to_real(r4 ? 4 : 8, source->word(0), source->word(1), bytes);
            else
                i64_to_real(r4 ? 4 : 8, source->word(0), source->word(1), bytes);
            return r4 ? make_r4_constant(bytes) : make_r8_constant(bytes);
        }
        case type::kR4: {
            if (r4) return make_r4_constant(source->value());
            float f;
            std::memcpy(&f, source->value(), 4);
            return from_double(f);
        }
        case type::kR8: {
            double d;
            std::memcpy(&d, source->value(), 8);
            return from_double(d);
        }
        case type::kR16: {
            Binary128 q;
            std::memcpy(q.w, source->value(), 16);
            if (r4) {
                std::uint32_t bits = quad_to_r4(q);
                return make_r4_constant(&bits);
            }
            std::uint64_t bits = quad_to_r8(q);
            return make_r8_constant(&bits);
        }
        default:
            reject_source(target, s);
    }
}

Cnt* to_r16(const Cnt* source) {
    int s = source->type;
    Binary128 q;
    switch (s) {
        case type::kU4: case type::kL4:
            q = quad_from_u32(source->word(0));
            break;
        case type::kI1: case type::kI2: case type::kI4: case type::kU1: case type::kU2:
        case type::kL1: case type::kL2: case type::kP4:
            q = quad_from_i32(source->word(0), false);
            break;
        case type::kI8: case type::kL8:
            q = quad_from_i64(source->word(0), source->word(1));
            break;
        case type::kU8:
            q = quad_from_u64(source->word(0), source->word(1));
            break;
        case type::kR4:
            q = quad_from_r4(source->word(0));
            break;
        case type::kR8:
            q = quad_from_r8(source->word_pair());
            break;
        case type::kR16:
            std::memcpy(q.w, source->value(), 16);
            break;
        default:
            reject_source(type::kR16, s);
    }
    return make_r16_constant(q.w);
}

}  // namespace

Cnt* convert_il_constant(ValueTypeCode target, const Cnt* source) {
    fold_status = fold::kOk;
    switch (target) {
        case type::kI1: case type::kI2: case type::kU1: case type::kU2:
            return to_small_integer(target, source);
        case type::kI4:
            return to_i4(source);
        case type::kU4:
            return to_u4(source);
        case type::kI8: case type::kU8: case type::kP8:
            return to_8_byte_integer(target, source);
        case type::kL1: case type::kL2: case type::kL4: case type::kL8:
            return to_logical(target, source);
        case type::kP4:
            return to_p4(source);
        case type::kR4: case type::kR8:
            return to_r4_r8(target, source);
        case type::kR16:
            return to_r16(source);
        case type::kR10: {
            int s = source->type;
            if (is_small_integer(s) || is_wide_integer(s) || is_real(s) || s == type::kP4 ||
                s == type::kR10)
                unsupported();
            no_rule();
        }
        default:
            no_rule();
    }
}

}  // namespace rzq::il
