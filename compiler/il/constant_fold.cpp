#include "il/constant_fold.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "il/backend_env.h"
#include "il/binary128.h"
#include "il/int64_arith.h"
#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/records.h"
#include "il/unit_records.h"

namespace rzq::il {

namespace {

[[noreturn]] void unsupported(std::uint32_t code = 0xf10001) { backend_internal_error(code); }

using I128 = __int128;

struct IntKind {
    int bits;
    bool is_signed;
    bool logical;
};

bool integer_kind(ValueTypeCode t, IntKind& k) {
    switch (t) {
        case type::kI1: k = {8, true, false}; return true;
        case type::kI2: k = {16, true, false}; return true;
        case type::kI4: k = {32, true, false}; return true;
        case type::kI8: k = {64, true, false}; return true;
        case type::kU1: k = {8, false, false}; return true;
        case type::kU2: k = {16, false, false}; return true;
        case type::kU4: k = {32, false, false}; return true;
        case type::kU8: k = {64, false, false}; return true;
        case type::kL1: k = {8, true, true}; return true;
        case type::kL2: k = {16, true, true}; return true;
        case type::kL4: k = {32, true, true}; return true;
        case type::kL8: k = {64, false, true}; return true;  // compared unsigned
        default: return false;
    }
}

std::uint64_t raw(const Cnt* c, int bits) {
    if (!c) return 0;
    return bits == 64 ? c->word_pair() : c->word(0);
}

I128 value_of(std::uint64_t raw_value, const IntKind& k) {
    if (k.bits == 64) return k.is_signed ? I128{static_cast<std::int64_t>(raw_value)} : I128{raw_value};
    const std::uint64_t mask = (std::uint64_t{1} << k.bits) - 1;
    std::uint64_t v = raw_value & mask;
    if (k.is_signed && (v >> (k.bits - 1))) return static_cast<I128>(v) - (static_cast<I128>(1) << k.bits);
    return static_cast<I128>(v);
}

Cnt* integer_result(ValueTypeCode t, I128 v) {
    const auto u = static_cast<std::uint64_t>(v);
    return make_il_constant(t, static_cast<std::uint32_t>(u >> 32), static_cast<std::uint32_t>(u));
}

Cnt* relation_result(int code, int relation) {
    static const int kTables[6][3] = {{0, 1, 0}, {1, 0, 1}, {1, 0, 0}, {1, 1, 0}, {0, 0, 1}, {0, 1, 1}};
    int index;
    switch (code) {
        case fold_code::kEqual: index = 0; break;
        case fold_code::kNotEqual: index = 1; break;
        case fold_code::kLess: case fold_code::kLess2: index = 2; break;
        case fold_code::kLessEqual: case fold_code::kLessEqual2: index = 3; break;
        case fold_code::kGreater: case fold_code::kGreater2: index = 4; break;
        case fold_code::kGreaterEqual: case fold_code::kGreaterEqual2: index = 5; break;
        default: unsupported();
    }
    return make_il_constant(address_integer_type(), 0, static_cast<std::uint32_t>(kTables[index][relation + 1]));
}

bool is_comparison(int code) { return (code >= fold_code::kEqual && code <= fold_code::kGreaterEqual) || (code >= 25 && code <= 28); }

Cnt* fold_integer(int code, const Cnt* l, const Cnt* r, const IntKind& k) {
    const ValueTypeCode t = l->type;
    const I128 a = value_of(raw(l, k.bits), k);
    const I128 b = value_of(raw(r, k.bits), k);
    const I128 max = k.is_signed || k.logical ? (static_cast<I128>(1) << (k.bits - 1)) - 1 : (static_cast<I128>(1) << k.bits) - 1;
    const I128 min = k.is_signed || k.logical ? -(static_cast<I128>(1) << (k.bits - 1)) : 0;
    const bool exact = t == type::kI4 || t == type::kI8 || t == type::kU8;
    const bool i4 = t == type::kI4;
    const bool wide = k.bits == 64;
    auto checked = [&](I128 v) {
        if (v > max || v < min) {
            if (exact && !(t == type::kU8 && code != fold_code::kMultiply)) {
                fold_status = fold::kOverflow;
                if (wide) return integer_result(t, t == type::kU8 ? v : static_cast<I128>(INT64_MAX));
            }
        }
        return integer_result(t, v);
    };
    switch (code) {
        case fold_code::kCopy: return const_cast<Cnt*>(l);
        case fold_code::kNegate:
            if (k.is_signed && !k.logical && a == min) {
                fold_status = fold::kOverflow;
                return integer_result(t, t == type::kI8 ? static_cast<I128>(INT64_MAX) : a);
            }
            return integer_result(t, -a);
        case fold_code::kLogicalNot:
            if (i4) unsupported(0xf10000);
            if (wide) return is_zero_by_compare(l);
            return integer_result(t, a == 0 ? 1 : 0);
        case fold_code::kComplement: return integer_result(t, ~a);
        case fold_code::kAdd: return checked(a + b);
        case fold_code::kSubtract: return checked(a - b);
        case fold_code::kMultiply: return checked(a * b);
        case fold_code::kDivide: case fold_code::kRemainder: {
            if (b == 0) {
                fold_status = fold::kIntegerDivisionByZero;
                return const_cast<Cnt*>(l);
            }
            if ((k.is_signed || k.logical) && a == min && b == -1) {
                fold_status = fold::kOverflow;
                return integer_result(t, max);
            }
            return integer_result(t, code == fold_code::kDivide ? a / b : a % b);
        }
        case fold_code::kNoOperation: case fold_code::kNoOperation2:
            if (i4 || wide) unsupported(0xf10000);
            return integer_result(t, 0);
        case fold_code::kOr: return integer_result(t, a | b);
        case fold_code::kAnd: return integer_result(t, a & b);
        case fold_code::kXor: return integer_result(t, a ^ b);
        case fold_code::kShiftRightArithmetic: case fold_code::kShiftLeft: case fold_code::kShiftRightLogical: {
            const std::uint64_t width_mask = wide ? ~std::uint64_t{0} : (std::uint64_t{1} << k.bits) - 1;
            const std::uint64_t u = static_cast<std::uint64_t>(a) & width_mask;
            if (wide) {
                const unsigned count = r ? r->word(0) % 256 : 0;
                if (count >= 64) {
                    if (code == fold_code::kShiftRightArithmetic && k.is_signed && a < 0) return integer_result(t, -1);
                    return integer_result(t, 0);
                }
                if (code == fold_code::kShiftLeft) return integer_result(t, static_cast<I128>(u << count));
                if (code == fold_code::kShiftRightArithmetic && k.is_signed) return integer_result(t, a >> count);
                return integer_result(t, static_cast<I128>(u >> count));
            }
            const unsigned count = r ? r->word(0) & 31 : 0;
            if (code == fold_code::kShiftLeft) return integer_result(t, static_cast<I128>(u << count));
            if (k.logical) {
                // The sign-extended 32-bit word shifted logically.
                const auto word = static_cast<std::uint32_t>(static_cast<std::int32_t>(a));
                return integer_result(t, static_cast<I128>(word >> count));
            }
            const bool arithmetic = code == fold_code::kShiftRightArithmetic && (k.is_signed || t == type::kU4);
            if (arithmetic) {
                const auto s = k.is_signed ? a : static_cast<I128>(static_cast<std::int32_t>(static_cast<std::uint32_t>(u)));
                return integer_result(t, s >> count);
            }
            return integer_result(t, static_cast<I128>(u >> count));
        }
        case fold_code::kPower: {
            if (!k.is_signed || k.logical) unsupported();
            if (!r || (r->type != type::kI4 && r->type != type::kI8)) unsupported();
            const std::int64_t n = r->type == type::kI8 ? static_cast<std::int64_t>(r->word_pair())
                                                       : static_cast<std::int32_t>(r->word(0));
            if (wide) {
                std::int64_t out = 0;
                if (ipow64(static_cast<std::int64_t>(a), n, out)) fold_status = fold::kOverflow;
                return integer_result(t, out);
            }
            std::int32_t out = 0;
            if (ipow32(static_cast<std::int32_t>(a), static_cast<std::int32_t>(n), k.bits, out)) fold_status = fold::kOverflow;
            return integer_result(t, out);
        }
        case fold_code::kSqrt: if (i4 || wide) unsupported(0xf10000); unsupported();
        default: break;
    }
    if (is_comparison(code)) {
        if (code >= 25 && !i4) unsupported();
        const int relation = a < b ? -1 : a > b ? 1 : 0;
        if (i4) {
            Cnt* c = relation_result(code, relation);
            return make_il_constant(type::kI4, 0, c->word(0));
        }
        return relation_result(code, relation);
    }
    unsupported();
}

template <class T>
Cnt* real_result(ValueTypeCode t, T v) {
    unsigned char bytes[8];
    std::memcpy(bytes, &v, sizeof v);
    return t == type::kR4 ? make_r4_constant(bytes) : make_r8_constant(bytes);
}

template <class T>
Cnt* fold_real(int code, const Cnt* l, const Cnt* r) {
    const ValueTypeCode t = l->type;
    T a, b = 0;
    std::memcpy(&a, l->value(), sizeof a);
    if (r) std::memcpy(&b, r->value(), sizeof b);
    switch (code) {
        case fold_code::kCopy: return const_cast<Cnt*>(l);
        case fold_code::kNegate: return real_result<T>(t, -a);
        case fold_code::kLogicalNot: return real_result<T>(t, a == 0 ? T(1) : T(0));
        case fold_code::kAdd: return real_result<T>(t, a + b);
        case fold_code::kSubtract: return real_result<T>(t, a - b);
        case fold_code::kMultiply: return real_result<T>(t, a * b);
        case fold_code::kDivide:
            if (b == 0) {
                fold_status = fold::kRealDivisionByZero;
                return real_result<T>(t, std::numeric_limits<T>::infinity());
            }
            return real_result<T>(t, a / b);
        case fold_code::kNoOperation: case fold_code::kNoOperation2: return const_cast<Cnt*>(l);
        case fold_code::kPower: {
            if (!r || (r->type != type::kI4 && r->type != type::kI8)) unsupported();
            T out{};
            int failed;
            if (r->type == type::kI4) {
                const auto n = static_cast<std::int32_t>(r->word(0));
                if constexpr (sizeof(T) == 4) failed = rpow4_i4(a, n, out);
                else failed = rpow8_i4(a, n, out);
            } else {
                const auto n = static_cast<std::int64_t>(r->word_pair());
                if constexpr (sizeof(T) == 4) failed = rpow4_i8(a, n, out);
                else failed = rpow8_i8(a, n, out);
            }
            if (failed) fold_status = fold::kOverflow;
            return real_result<T>(t, out);
        }
        case fold_code::kSqrt:
            if (a < 0) {
                fold_status = fold::kUnordered;
                return const_cast<Cnt*>(l);
            }
            return real_result<T>(t, std::sqrt(a));
        default: break;
    }
    if (is_comparison(code)) {
        if (std::isnan(a) || std::isnan(b)) {
            fold_status = fold::kUnordered;
            return nullptr;
        }
        return relation_result(code, a < b ? -1 : a > b ? 1 : 0);
    }
    unsupported();
}

Binary128 quad_of(const Cnt* c) {
    Binary128 q{};
    if (c) std::memcpy(q.w, c->value(), 16);
    return q;
}

Cnt* fold_quad(int code, const Cnt* l, const Cnt* r) {
    const Binary128 a = quad_of(l), b = quad_of(r);
    Binary128 out{};
    switch (code) {
        case fold_code::kCopy: return const_cast<Cnt*>(l);
        case fold_code::kNegate: out = quad_negate(a); return make_r16_constant(out.w);
        case fold_code::kLogicalNot: return is_zero_by_compare(l);
        case fold_code::kAdd: quad_add(a, b, out); return make_r16_constant(out.w);
        case fold_code::kSubtract: quad_subtract(a, b, out); return make_r16_constant(out.w);
        case fold_code::kMultiply: quad_multiply(a, b, out); return make_r16_constant(out.w);
        case fold_code::kDivide:
            if ((b.w[3] & 0x7FFFFFFF) == 0 && !b.w[2] && !b.w[1] && !b.w[0]) {
                fold_status = fold::kRealDivisionByZero;
                return const_cast<Cnt*>(l);
            }
            quad_divide(a, b, out);
            return make_r16_constant(out.w);
        case fold_code::kPower: {
            if (!r || (r->type != type::kI4 && r->type != type::kI8)) unsupported();
            const int failed = r->type == type::kI4 ? qpow_i4(a, static_cast<std::int32_t>(r->word(0)), out)
                                                    : qpow_i8(a, static_cast<std::int64_t>(r->word_pair()), out);
            if (failed) fold_status = fold::kOverflow;
            return make_r16_constant(out.w);
        }
        case fold_code::kComplement: case fold_code::kOr: case fold_code::kAnd: case fold_code::kXor:
        case fold_code::kShiftRightArithmetic: case fold_code::kShiftLeft: case fold_code::kShiftRightLogical:
            unsupported(0xf10002);
        case fold_code::kSqrt: unsupported();
        default: break;
    }
    if (code >= fold_code::kEqual && code <= fold_code::kGreaterEqual) return compare_il_constants(code, l, r);
    unsupported(0xf10000);
}

Cnt* fold_pointer(int code, const Cnt* l, const Cnt* r) {
    const bool wide = l->type == type::kP8;
    const ValueTypeCode unsigned_type = wide ? type::kU8 : type::kU4;
    const std::uint64_t a = raw(l, wide ? 64 : 32), b = raw(r, wide ? 64 : 32);
    const std::uint64_t mask = wide ? ~std::uint64_t{0} : 0xFFFFFFFFu;
    if (code == fold_code::kAdd)
        return make_il_constant(l->type, static_cast<std::uint32_t>(((a + b) & mask) >> 32), static_cast<std::uint32_t>(a + b));
    if (code == fold_code::kSubtract) {
        const std::uint64_t d = (a - b) & mask;
        const ValueTypeCode t = r && r->type == l->type ? (wide ? type::kI8 : type::kI4) : l->type;
        return make_il_constant(t, static_cast<std::uint32_t>(d >> 32), static_cast<std::uint32_t>(d));
    }
    if (code >= fold_code::kEqual && code <= fold_code::kGreaterEqual) {
        (void)unsigned_type;
        return relation_result(code, a < b ? -1 : a > b ? 1 : 0);
    }
    unsupported();
}

}  // namespace

Cnt* fold_il_operation(int code, const Cnt* left, const Cnt* right) {
    fold_status = fold::kOk;
    const ValueTypeCode t = left->type;
    IntKind k{};
    if (integer_kind(t, k)) return fold_integer(code, left, right, k);
    switch (t) {
        case type::kR4: return fold_real<float>(code, left, right);
        case type::kR8: return fold_real<double>(code, left, right);
        case type::kR16: return fold_quad(code, left, right);
        case type::kP4: case type::kP8: return fold_pointer(code, left, right);
        case type::kR10: unsupported(code >= fold_code::kOr && code <= fold_code::kXor ? 0xf10002 : 0xf10000);
        default: unsupported();
    }
}

bool is_one_constant(const Cnt* c) {
    IntKind k{};
    if (!integer_kind(c->type, k) && c->type != type::kP4 && c->type != type::kP8) unsupported();
    const bool wide = k.bits == 64 || c->type == type::kP8;
    return c->word(0) == 1 && (!wide || c->word(1) == 0);
}

bool is_zero_constant(const Cnt* c) {
    const std::uint8_t size = type_property_table[c->type].size;
    return c->word(0) == 0 && (size != 8 || c->word(1) == 0);
}

Cnt* compare_il_constants(int code, const Cnt* left, const Cnt* right) {
    if (code < fold_code::kEqual || code > fold_code::kGreaterEqual) unsupported();
    const ValueTypeCode t = left->type;
    int relation;
    switch (t) {
        case type::kI8: {
            const auto a = static_cast<std::int64_t>(left->word_pair()), b = static_cast<std::int64_t>(right->word_pair());
            relation = a < b ? -1 : a > b ? 1 : 0;
            break;
        }
        case type::kU8: case type::kL8: {
            const std::uint64_t a = left->word_pair(), b = right->word_pair();
            relation = a < b ? -1 : a > b ? 1 : 0;
            break;
        }
        case type::kR16: {
            relation = quad_compare(quad_of(left), quad_of(right));
            if (relation == 2) {
                fold_status = fold::kUnordered;
                return nullptr;
            }
            break;
        }
        case type::kR10: unsupported(0xf10000);
        default: unsupported();
    }
    return relation_result(code, relation);
}

Cnt* is_zero_by_compare(const Cnt* c) {
    auto* zero = static_cast<Cnt*>(alloc_temp_zeroed(sizeof(Cnt) + 16));
    zero->kind = kind::kCnt;
    zero->type = c->type;
    return compare_il_constants(fold_code::kEqual, c, zero);
}

// ---- predicates ---------------------------------------------------------------------

namespace {
bool in_class(const Cnt* c, std::uint32_t bits) { return type_in_class(c->type, bits); }
constexpr std::uint32_t kArithmeticOrLogical = type_class::kArithmetic | type_class::kLogicalOrCharacter;

const Cnt* fold_with(int code, const Cnt* c, bool one) {
    return fold_il_operation(code, c, one ? one_constant(c->type) : zero_constant(c->type));
}
}  // namespace

bool is_nonzero_constant(const Cnt* c) { return in_class(c, kArithmeticOrLogical) && !is_zero_constant(c); }

int constant_sign(const Cnt* c) {
    if (!in_class(c, type_class::kLogicalOrCharacter | type_class::kInteger)) return 0;
    if (is_zero_constant(c)) return 0;
    const Cnt* r = fold_with(fold_code::kGreater, c, false);
    if (!r) backend_internal_error(0xf1000a);
    return is_nonzero_constant(r) ? 1 : -1;
}

bool constant_equals_zero(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    const Cnt* r = fold_with(fold_code::kEqual, c, false);
    return r && is_nonzero_constant(r);
}

bool constant_equals_one(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    const Cnt* r = fold_with(fold_code::kEqual, c, true);
    return r && is_nonzero_constant(r);
}

bool constant_is_positive(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    const Cnt* r = fold_with(fold_code::kGreater, c, false);
    return r && is_nonzero_constant(r);
}

bool constant_is_negative(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    const Cnt* r = fold_with(fold_code::kLess, c, false);
    return r && is_nonzero_constant(r);
}

bool constant_may_be_negative(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    const Cnt* r = fold_with(fold_code::kLess, c, false);
    return !r || is_nonzero_constant(r);
}

bool constant_is_minus_one(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    if (c->type == type::kI8) return c->word(0) == 0xFFFFFFFFu && c->word(1) == 0xFFFFFFFFu;
    return c->word(0) == 0xFFFFFFFFu;
}

bool constant_is_all_ones(const Cnt* c) {
    if (!in_class(c, kArithmeticOrLogical)) return false;
    if (c->type == type::kI8 || c->type == type::kU8 || c->type == type::kL8)
        return c->word(0) == 0xFFFFFFFFu && c->word(1) == 0xFFFFFFFFu;
    return c->word(0) == 0xFFFFFFFFu;
}

Cnt* max_value_constant(ValueTypeCode t) {
    switch (t) {
        case type::kI1: return make_il_constant(t, 0, 127);
        case type::kI2: return make_il_constant(t, 0, 32767);
        case type::kI4: return make_il_constant(t, 0, 0x7FFFFFFF);
        case type::kI8: return make_il_constant(t, 0x7FFFFFFF, 0xFFFFFFFF);
        case type::kU1: return make_il_constant(t, 0, 255);
        case type::kU2: return make_il_constant(t, 0, 65535);
        case type::kU4: return make_il_constant(t, 0, 0xFFFFFFFF);
        case type::kU8: return make_il_constant(t, 0xFFFFFFFF, 0xFFFFFFFF);
        case type::kR4: {
            const std::uint32_t bits = 0x7F7FFFFF;
            return make_r4_constant(&bits);
        }
        case type::kR8: {
            const std::uint64_t bits = 0x7FEFFFFFFFFFFFFFULL;
            return make_r8_constant(&bits);
        }
        case type::kR16: return make_r16_constant(kQuadLargest.w);
        default: backend_internal_error(0xf10000);
    }
}

Cnt* min_value_constant(ValueTypeCode t) {
    switch (t) {
        case type::kI1: return make_il_constant(t, 0, static_cast<std::uint32_t>(-128));
        case type::kI2: return make_il_constant(t, 0, static_cast<std::uint32_t>(-32768));
        case type::kI4: return make_il_constant(t, 0, 0x80000000u);
        case type::kI8: return make_il_constant(t, 0x80000000u, 0);
        case type::kU1: case type::kU2: case type::kU4: case type::kU8: return make_il_constant(t, 0, 0);
        case type::kR4: case type::kR8: case type::kR16: return fold_il_operation(fold_code::kNegate, max_value_constant(t), nullptr);
        default: backend_internal_error(0xf10000);
    }
}

namespace {
template <class T>
T* find_or_insert_routine(std::uint8_t record_kind, int number) {
    Record*& head = current_compile_unit()->routine_list;
    const auto key = static_cast<std::int16_t>(number);
    Record** link = &head;
    for (Record* r = head; r; link = &r->link, r = r->link) {
        if (r->kind != record_kind) continue;
        const auto k = static_cast<std::int16_t>(static_cast<T*>(r)->key);
        if (k == key) return static_cast<T*>(r);
        if (k < key) break;
    }
    auto* made = static_cast<T*>(alloc_perm(sizeof(T)));
    std::memset(static_cast<void*>(made), 0, sizeof(T));
    made->kind = record_kind;
    made->key = static_cast<decltype(made->key)>(key);
    made->link = *link;
    *link = made;
    return made;
}
}  // namespace

Ind* find_or_insert_ind(int number) { return find_or_insert_routine<Ind>(kind::kInd, number); }
Lbd* find_or_insert_lbd(int number) { return find_or_insert_routine<Lbd>(kind::kLbd, number); }

}  // namespace rzq::il
