#include "front/const/literals.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"

namespace rzq::front {

namespace {

void store(std::uint32_t* slot, int type, std::int64_t value) {
    slot[0] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value));
    if (type == kInteger8 || type == kUnsigned8)
        slot[1] = static_cast<std::uint32_t>(static_cast<std::uint64_t>(value) >> 32);
}

int overflow(std::uint32_t* slot, int type, bool negative) {
    static const std::uint64_t kLargest[8] = {127u, 32767u, 2147483647u, 9223372036854775807u,
                                              255u, 65535u, 4294967295u, 18446744073709551615u};
    std::uint64_t largest = kLargest[type - 1];
    if (!negative) {
        store(slot, type, static_cast<std::int64_t>(largest));
        return kLiteralTooLarge;
    }
    store(slot, type, type <= kInteger8 ? -static_cast<std::int64_t>(largest) : 0);
    return kLiteralTooSmall;
}

// Digits from the last backwards, bits_per_digit bits each, written from the
// buffer's last byte backwards.
void digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size, int bits_per_digit) {
    if (size <= 0) return;
    std::memset(buffer, 0, static_cast<std::size_t>(size));
    const std::size_t limit = static_cast<std::size_t>(size) * 8;
    std::size_t bit = 0;
    for (int i = count - 1; i >= 0 && bit < limit; --i) {
        const char c = digits[i];
        int v = 0;
        if (bits_per_digit == 4) {
            if (c >= '0' && c <= '9') v = c - '0';
            else if (c >= 'A' && c <= 'F') v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f') v = c - 'a' + 10;
        } else if (bits_per_digit == 3) {
            if (c >= '0' && c <= '7') v = c - '0';
        } else {
            v = (c - '0') & 1;
        }
        for (int b = 0; b < bits_per_digit && bit < limit; ++b, ++bit)
            if (v & (1 << b))
                buffer[static_cast<std::size_t>(size) - 1 - bit / 8] |= static_cast<std::uint8_t>(1u << (bit % 8));
    }
}

}  // namespace

void hex_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size) {
    digits_to_bytes(buffer, digits, count, size, 4);
}

void octal_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size) {
    digits_to_bytes(buffer, digits, count, size, 3);
}

void binary_digits_to_bytes(std::uint8_t* buffer, const char* digits, int count, int size) {
    digits_to_bytes(buffer, digits, count, size, 1);
}

void decimal_digits_to_int32(std::int32_t* out, int count, const char* digits) {
    std::int32_t v = 0;
    for (int i = 0; i < count; ++i) v = v * 10 + (digits[i] - '0');
    *out = v;
}

void decimal_digits_to_int64(DecimalDigits& s) {
    // The last nine digits, those before them times 10^9, and for nineteen
    // digits the first times 10^18.
    const int low_count = s.count < 9 ? s.count : 9;
    std::int32_t low = 0, middle = 0;
    decimal_digits_to_int32(&low, low_count, s.digits + s.count - low_count);
    int rest = s.count - low_count;
    int middle_count = rest > 9 ? 9 : rest;
    decimal_digits_to_int32(&middle, middle_count, s.digits + rest - middle_count);
    std::uint64_t magnitude = static_cast<std::uint64_t>(low) +
                              static_cast<std::uint64_t>(middle) * 1000000000u;
    if (rest > 9) magnitude += static_cast<std::uint64_t>(s.digits[0] - '0') * 1000000000000000000u;
    const std::uint64_t kTwo63 = 0x8000000000000000u;
    s.overflow = magnitude > kTwo63;
    if (magnitude == kTwo63)
        s.value = INT64_MIN;
    else
        s.value = s.negative ? -static_cast<std::int64_t>(magnitude)
                             : static_cast<std::int64_t>(magnitude);
}

int numeric_literal_value(std::uint32_t* slot, const char* text, int length, int type) {
    if (type < kInteger1 || type > kUnsigned8) driver::report_fatal_error(101, 1999);
    int p = 0;
    bool negative = false;
    if (length > 0 && !(text[0] >= '1' && text[0] <= '9')) {
        if (text[0] == '-') {
            negative = true;
            ++p;
        } else if (text[0] == '+') {
            ++p;
        }
        while (p < length && text[p] == '0') ++p;
    }
    const int count = length - p;
    const char* digits = text + p;
    if (count <= 0) {
        store(slot, type, 0);
        return kLiteralFits;
    }
    if (count >= 20) return overflow(slot, type, negative);
    if (count <= 9) {
        std::int32_t v = 0;
        decimal_digits_to_int32(&v, count, digits);
        switch (type) {
            case kInteger1:
            case kInteger2: {
                const std::int32_t limit = type == kInteger1 ? 128 : 32768;
                if (v > limit) return overflow(slot, type, negative);
                store(slot, type, v == limit ? -limit : negative ? -v : v);
                return kLiteralFits;
            }
            case kInteger4:
            case kInteger8:
                store(slot, type, negative ? -static_cast<std::int64_t>(v) : v);
                return kLiteralFits;
            default:
                driver::report_fatal_error(101, 1999);
        }
    }
    DecimalDigits d{digits, count, negative, 0, false};
    decimal_digits_to_int64(d);
    if (d.overflow) return overflow(slot, type, negative);
    if (type == kInteger4) {
        const std::int64_t kTwo31 = 2147483648;
        if (!negative && d.value > kTwo31) return overflow(slot, type, negative);
        if (negative && d.value < -kTwo31) return overflow(slot, type, negative);
        store(slot, type, d.value == kTwo31 ? -kTwo31 : d.value);
        return kLiteralFits;
    }
    if (type == kInteger8) {
        store(slot, type, d.value);
        return kLiteralFits;
    }
    return overflow(slot, type, negative);
}

namespace {

constexpr int kNoClass = -1;

int type_class(int type) {
    switch (type) {
        case kInteger1: return 0;
        case kUnsigned1: return 1;
        case kInteger2: return 2;
        case kUnsigned2: return 3;
        case kInteger4: return 4;
        case kUnsigned4: return 5;
        case kInteger8: return 6;
        case kUnsigned8: return 7;
        case kReal4: return 8;
        case kReal8: return 9;
        case kReal16: return 10;
        case kComplex4: return 11;
        case kComplex8: return 12;
        case kComplex16: return 13;
        case kLogical1: case kLogical2: case kLogical4: case kLogical8: return 40;
        case kCharacter: return 60;
        case kNational: return 80;
        case kDerived: return 100;
        case kBinary: return 120;
        case kOctal: return 140;
        case kHexadecimal: return 150;
        default: return kNoClass;
    }
}

bool numeric(int t) {
    int c = type_class(t);
    return c >= 0 && c <= 13;
}
bool real(int t) { return t >= kReal4 && t <= kReal16; }
bool complex(int t) { return t >= kComplex4 && t <= kComplex16; }
bool signed_integer(int t) { return t >= kInteger1 && t <= kInteger8; }
bool logical(int t) { return type_class(t) == 40; }
bool typeless(int t) { return t >= kBinary && t <= kHexadecimal; }
bool union_or_cc(int t) { return t == kUnion || t == kConditionCode; }
bool octal_or_hex(int t) { return t == kOctal || t == kHexadecimal; }

int common_numeric(int a, int b) {
    if ((real(a) && complex(b)) || (complex(a) && real(b))) {
        int r = real(a) ? a : b, c = complex(a) ? a : b;
        int kind = (r - kReal4) > (c - kComplex4) ? (r - kReal4) : (c - kComplex4);
        return kComplex4 + kind;
    }
    return type_class(a) >= type_class(b) ? a : b;
}

int logical_size(int t) {
    switch (t) {
        case kLogical1: return 1;
        case kLogical2: return 2;
        case kLogical4: return 4;
        default: return 8;
    }
}
int larger_logical(int a, int b) { return logical_size(a) >= logical_size(b) ? a : b; }

bool managed() {
    const driver::OptionBlock* b = driver::ctx().current_options;
    return b && b->managed_target;
}

// + - * / and the equality comparisons of numeric operands.
bool arithmetic(int& out, int left, int right) {
    if (numeric(left) && numeric(right)) {
        out = common_numeric(left, right);
        return true;
    }
    if (numeric(left) && typeless(right)) {
        out = left;
        return true;
    }
    if (typeless(left) && numeric(right)) {
        out = right;
        return true;
    }
    return false;
}

bool comparison(int& out, int left, int right, bool ordered) {
    if (ordered && (complex(left) || complex(right))) return false;
    if (arithmetic(out, left, right)) return true;
    if ((left == kCharacter && right == kCharacter) || (left == kNational && right == kNational)) {
        out = left;
        return true;
    }
    if (!managed() && right == kCharacter &&
        (signed_integer(left) || real(left) || (!ordered && logical(left)))) {
        out = left;
        return true;
    }
    return false;
}

bool assignment(int& out, int left, int right) {
    bool ok = false;
    if (numeric(left))
        ok = numeric(right) || typeless(right) ||
             (right == kCharacter && !managed() && (signed_integer(left) || real(left)));
    else if (logical(left) && logical(right)) {
        out = larger_logical(left, right);
        return true;
    } else if (logical(left))
        ok = typeless(right) || (right == kCharacter && !managed());
    else if (left == kCharacter)
        ok = right == kCharacter || typeless(right);
    else if (left == kNational)
        ok = right == kNational || typeless(right);
    else if (left == kDerived)
        ok = right == kDerived;
    else if (typeless(left))
        ok = typeless(right);
    else if (union_or_cc(left))
        ok = right == kNoType || typeless(right) || union_or_cc(right);
    if (ok) out = left;
    return ok;
}

bool select(int& out, int left, int right) {
    if (left == kNoType) {
        out = right;
        return true;
    }
    if (numeric(left) && numeric(right)) {
        out = common_numeric(left, right);
        return true;
    }
    if (logical(left) && logical(right)) {
        out = larger_logical(left, right);
        return true;
    }
    if (left == right &&
        (left == kCharacter || left == kDerived || left == kNational || left == kBinary)) {
        out = left;
        return true;
    }
    if ((octal_or_hex(left) && octal_or_hex(right)) || (union_or_cc(left) && union_or_cc(right))) {
        out = right;
        return true;
    }
    return false;
}

bool result_type(int& out, int op, int left, int right) {
    switch (op) {
        case kOpUnaryPlus: case kOpAdd: case kOpSubtract: case kOpMultiply: case kOpDivide:
            if (left == kNoType) {
                if (!numeric(right)) return false;
                out = right;
                return true;
            }
            return arithmetic(out, left, right);
        case kOpUnaryMinus:
            if (left != kNoType || !numeric(right)) return false;
            out = right >= kUnsigned1 && right <= kUnsigned8 ? right - 4 : right;
            return true;
        case kOpPower:
            if (left == kNoType) {
                if (!numeric(right)) return false;
                out = right;
                return true;
            }
            if (!numeric(left) || !numeric(right)) return false;
            out = common_numeric(left, right);
            return true;
        case kOpEq: case kOpNe:
            return comparison(out, left, right, false);
        case kOpLt: case kOpLe: case kOpGt: case kOpGe:
            return comparison(out, left, right, true);
        case kOpNot: case kOpOr: case kOpAnd: case kOpEqv: case kOpNeqv: case kOpXor: case kOpEor:
            if (op == kOpNot && left == kNoType) {
                if (!logical(right)) return false;
                out = right;
                return true;
            }
            if (logical(left) && logical(right)) {
                out = larger_logical(left, right);
                return true;
            }
            if (logical(left) && typeless(right)) {
                out = left;
                return true;
            }
            if (typeless(left) && logical(right)) {
                out = right;
                return true;
            }
            return false;
        case kOpConcat:
            if ((left == kCharacter && right == kCharacter) ||
                (left == kNational && right == kNational)) {
                out = left;
                return true;
            }
            return false;
        case kOpAssign:
            return assignment(out, left, right);
        case kOpSelect:
            return select(out, left, right);
        default:
            return false;
    }
}

}  // namespace

int operation_result_type(int* out, int op, int left, int right) {
    int type = kNoType;
    if (!result_type(type, op, left, right)) return 1;
    *out = type;
    return 0;
}

}  // namespace rzq::front
