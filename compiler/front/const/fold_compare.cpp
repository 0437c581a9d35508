// Relational, concatenation and logical folding.
#include <cstring>
#include <memory>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fold.h"
#include "front/const/literals.h"

namespace rzq::front {

namespace {

inline constexpr std::uint32_t kCharacterLimit = 65000;
inline constexpr std::uint32_t kNationalLimit = 32766;

bool sign_bit(const Cnt* c, int type) {
    switch (type) {
        case kReal4: return c->word(0) >> 31;
        case kReal8: return c->word(1) >> 31;
        default: return c->word(3) >> 31;
    }
}
bool real_zero(const Cnt* c, int type) {
    const int words = type == kReal4 ? 1 : type == kReal8 ? 2 : 4;
    for (int i = 0; i < words; ++i)
        if ((i == words - 1 ? c->word(i) & 0x7FFFFFFF : c->word(i)) != 0) return false;
    return true;
}

// -1, 0 or 1 by the sign of a - b.
int order_by_difference(const Cnt* a, const Cnt* b) {
    Cnt* d = nullptr;
    if (fold_operation(&d, a, b, kOpSubtract, nullptr, 0) != 0 || !d) {
        // Both operands are finite and of one sign: a difference that cannot
        // be formed is decided by magnitude.
        const int type = a->type;
        const int words = type == kReal4 ? 1 : type == kReal8 ? 2 : type == kReal16 ? 4 : 1;
        for (int i = words - 1; i >= 0; --i) {
            const std::uint32_t x = a->word(i) & (i == words - 1 ? 0x7FFFFFFFu : ~0u);
            const std::uint32_t y = b->word(i) & (i == words - 1 ? 0x7FFFFFFFu : ~0u);
            if (x != y) return ((x > y) != sign_bit(a, type)) ? 1 : -1;
        }
        return 0;
    }
    const int type = d->type;
    if (type == kInteger1 || type == kInteger2) {
        const auto v = static_cast<std::int32_t>(d->word(0));
        return v < 0 ? -1 : v > 0 ? 1 : 0;
    }
    if (real_zero(d, type)) return 0;
    return sign_bit(d, type) ? -1 : 1;
}

int order_real(const Cnt* a, const Cnt* b) {
    const int type = a->type;
    const bool na = sign_bit(a, type) && !real_zero(a, type);
    const bool nb = sign_bit(b, type) && !real_zero(b, type);
    if (na != nb) return na ? -1 : 1;
    return order_by_difference(a, b);
}

int order_characters(const Cnt* a, const Cnt* b) {
    const std::uint32_t la = a->char_length(), lb = b->char_length();
    const std::uint32_t n = la < lb ? la : lb;
    const int c = compare_bytes(a->char_text(), b->char_text(), n);
    if (c) return c;
    const Cnt* longer = la > lb ? a : b;
    const int sign = la > lb ? 1 : -1;
    for (std::uint32_t i = n; i < longer->char_length(); ++i) {
        const auto ch = static_cast<unsigned char>(longer->char_text()[i]);
        if (ch == ' ') continue;
        return ch > ' ' ? sign : -sign;
    }
    return 0;
}

int order_constants(const Cnt* a, const Cnt* b) {
    const int type = a->type;
    switch (type) {
        case kInteger1: case kInteger2: {
            const auto x = static_cast<std::int32_t>(a->word(0)), y = static_cast<std::int32_t>(b->word(0));
            if ((x < 0) != (y < 0)) return x < 0 ? -1 : 1;
            return order_by_difference(a, b);
        }
        case kInteger4: {
            const auto x = static_cast<std::int32_t>(a->word(0)), y = static_cast<std::int32_t>(b->word(0));
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case kInteger8: {
            const auto x = static_cast<std::int64_t>(a->word_pair()), y = static_cast<std::int64_t>(b->word_pair());
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case kUnsigned1: case kUnsigned2: case kUnsigned4: {
            const std::uint32_t x = a->word(0), y = b->word(0);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case kUnsigned8: {
            const std::uint64_t x = a->word_pair(), y = b->word_pair();
            return x < y ? -1 : x > y ? 1 : 0;
        }
        case kReal4: case kReal8: case kReal16: return order_real(a, b);
        case kComplex4: case kComplex8: case kComplex16:
            return order_real(a->real_part(), b->real_part()) == 0 &&
                           order_real(a->imaginary_part(), b->imaginary_part()) == 0
                       ? 0
                       : 1;
        case kCharacter: case kNational: return order_characters(a, b);
        default: driver::report_fatal_error(101, 599);
    }
}

Cnt* logical_constant(int type, bool value) {
    const std::uint32_t v[2] = {value ? 1u : 0u, 0};
    return make_constant(type, 0, v);
}

}  // namespace

int comparison_result_type() {
    const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
    if (o && o->managed_target) return kLogical1;
    return o && o->default_logical_to_l8 ? kLogical8 : kLogical4;
}

Cnt* compare_constants(Cnt** out, const Cnt* left, const Cnt* right, int op) {
    const int order = order_constants(left, right);
    bool value = false;
    switch (op) {
        case kOpEq: value = order == 0; break;
        case kOpNe: value = order != 0; break;
        case kOpLt: value = order < 0; break;
        case kOpLe: value = order <= 0; break;
        case kOpGt: value = order > 0; break;
        case kOpGe: value = order >= 0; break;
        default: driver::report_fatal_error(101, 599);
    }
    *out = logical_constant(comparison_result_type(), value);
    return *out;
}

int fold_concatenation(Cnt** out, const Cnt* left, const Cnt* right, const void* position) {
    const int type = left->type;
    const std::uint32_t la = left->char_length(), lb = right->char_length();
    std::uint64_t total = std::uint64_t{la} + lb;
    int cut = 0;
    if (total > kCharacterLimit) {
        const bool national = type == kNational;
        total = national ? kNationalLimit : kCharacterLimit;
        cut = 1;
        if (position)
            issue_diagnostic_at(national ? 1093 : 1407, nullptr, static_cast<const StatementPosition*>(position));
    }
    const auto length = static_cast<std::uint32_t>(total);
    std::unique_ptr<unsigned char[]> value(new unsigned char[4 + length + 4]);
    std::memcpy(value.get(), &length, 4);
    const std::uint32_t from_left = la < length ? la : length;
    std::memcpy(value.get() + 4, left->char_text(), from_left);
    std::memcpy(value.get() + 4 + from_left, right->char_text(), length - from_left);
    *out = make_constant(type, 0, value.get());
    return cut;
}

Cnt* fold_logical_operation(Cnt** out, const Cnt* left, const Cnt* right, int op) {
    const int type = left->type;
    std::uint32_t low = left->word(0);
    std::uint32_t high = type == kLogical8 ? left->word(1) : 0;
    const std::uint32_t rlow = right ? right->word(0) : 0;
    const std::uint32_t rhigh = right && right->type == kLogical8 ? right->word(1) : 0;
    switch (op) {
        case kOpNot: low ^= 1; break;
        case kOpOr: low |= rlow; high |= rhigh; break;
        case kOpAnd: low &= rlow; high &= rhigh; break;
        case kOpEqv: low = (low ^ rlow) ^ 1; high ^= rhigh; break;
        case kOpNeqv: case kOpXor: case kOpEor: low ^= rlow; high ^= rhigh; break;
        default: driver::report_fatal_error(101, 599);
    }
    const std::uint32_t v[2] = {low, high};
    *out = make_constant(type, 0, v);
    return *out;
}

}  // namespace rzq::front
