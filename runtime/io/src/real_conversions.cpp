// Real conversions between binary values and decimal digit strings, exact
// in multi-word integer arithmetic: rzv_iroc gives the digits of a REAL(4),
// REAL(8) or REAL(16) value rounded to the digit count its mode asks for
// (ties to even); rzv_iric converts digits and a decimal exponent to the
// nearest binary value.
#include "runtime.h"

#include <cstring>

using namespace rzv;

namespace {

constexpr int max_digits = max_real_digits;

// An unsigned integer of up to 2048 32-bit words, least significant first
// (max_input_digits digits scaled down to the smallest REAL(16) subnormal
// need about 1730). Work on a value touches only its words in use; a Big
// is never copied.
struct Big {
    static constexpr int capacity = 2048;
    std::uint32_t w[capacity];
    int n = 0; // words in use; w[n - 1] != 0 unless n == 0

    Big() = default;
    Big(const Big &) = delete;
    Big &operator=(const Big &) = delete;

    void trim()
    {
        while (n > 0 && w[n - 1] == 0)
            --n;
    }
    void set(std::uint64_t v)
    {
        n = 0;
        while (v) {
            w[n++] = static_cast<std::uint32_t>(v);
            v >>= 32;
        }
    }
    bool zero() const { return n == 0; }
    void mul_add(std::uint32_t m, std::uint32_t a)
    {
        std::uint64_t carry = a;
        for (int i = 0; i < n; ++i) {
            std::uint64_t t = static_cast<std::uint64_t>(w[i]) * m + carry;
            w[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry && n < capacity)
            w[n++] = static_cast<std::uint32_t>(carry);
    }
    // Divides by d; returns the remainder.
    std::uint32_t div_small(std::uint32_t d)
    {
        std::uint64_t r = 0;
        for (int i = n - 1; i >= 0; --i) {
            std::uint64_t t = (r << 32) | w[i];
            w[i] = static_cast<std::uint32_t>(t / d);
            r = t % d;
        }
        trim();
        return static_cast<std::uint32_t>(r);
    }
    void shift_left(int bits)
    {
        if (n == 0 || bits <= 0)
            return;
        int words = bits / 32, b = bits % 32;
        int m = n + words + 1;
        if (m > capacity)
            m = capacity;
        for (int i = m - 1; i >= 0; --i) {
            int src = i - words;
            std::uint64_t hi = src >= 0 && src < n ? w[src] : 0;
            std::uint64_t lo = src - 1 >= 0 && src - 1 < n ? w[src - 1] : 0;
            w[i] = b ? static_cast<std::uint32_t>((hi << b) | (lo >> (32 - b))) : static_cast<std::uint32_t>(hi);
        }
        n = m;
        trim();
    }
    void double_it()
    {
        std::uint32_t carry = 0;
        for (int i = 0; i < n; ++i) {
            std::uint32_t v = w[i];
            w[i] = (v << 1) | carry;
            carry = v >> 31;
        }
        if (carry && n < capacity)
            w[n++] = carry;
    }
    void shift_right(int bits)
    {
        int words = bits / 32, b = bits % 32;
        for (int i = 0; i < n; ++i) {
            int src = i + words;
            std::uint64_t lo = src < n ? w[src] : 0;
            std::uint64_t hi = src + 1 < n ? w[src + 1] : 0;
            w[i] = b ? static_cast<std::uint32_t>((lo >> b) | (hi << (32 - b))) : static_cast<std::uint32_t>(lo);
        }
        trim();
    }
    void add_shifted(std::uint32_t v, int word)
    {
        std::uint64_t carry = v;
        for (int i = word; carry; ++i) {
            if (i >= n) {
                if (i >= capacity)
                    return;
                for (int j = n; j <= i; ++j)
                    w[j] = 0;
                n = i + 1;
            }
            std::uint64_t t = static_cast<std::uint64_t>(w[i]) + carry;
            w[i] = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
    }
    int bits() const
    {
        if (n == 0)
            return 0;
        return 32 * (n - 1) + (32 - __builtin_clz(w[n - 1]));
    }
    bool bit(int i) const
    {
        int k = i / 32;
        return k < n && ((w[k] >> (i % 32)) & 1);
    }
    // True when any bit below i is set.
    bool any_below(int i) const
    {
        int k = i / 32;
        for (int j = 0; j < k && j < n; ++j)
            if (w[j])
                return true;
        if (k < n && (w[k] & ((1u << (i % 32)) - 1)))
            return true;
        return false;
    }
    // The bits [from, from + count) as an integer (count <= 64).
    std::uint64_t field(int from, int count) const
    {
        std::uint64_t v = 0;
        for (int i = count - 1; i >= 0; --i)
            v = (v << 1) | (bit(from + i) ? 1 : 0);
        return v;
    }
};

int compare(const Big &a, const Big &b)
{
    if (a.n != b.n)
        return a.n < b.n ? -1 : 1;
    for (int i = a.n - 1; i >= 0; --i)
        if (a.w[i] != b.w[i])
            return a.w[i] < b.w[i] ? -1 : 1;
    return 0;
}

void subtract(Big &a, const Big &b)
{
    std::int64_t borrow = 0;
    for (int i = 0; i < a.n; ++i) {
        std::int64_t t = static_cast<std::int64_t>(a.w[i]) - (i < b.n ? b.w[i] : 0) - borrow;
        borrow = t < 0;
        a.w[i] = static_cast<std::uint32_t>(t + (borrow ? (1ll << 32) : 0));
    }
    a.trim();
}

void multiply_pow(Big &a, std::uint32_t base, int power)
{
    // base^13 fits 32 bits for base 5; base^9 for base 10.
    std::uint32_t step = 1;
    int per = base == 5 ? 13 : 9;
    for (int i = 0; i < per; ++i)
        step *= base;
    while (power >= per) {
        a.mul_add(step, 0);
        power -= per;
    }
    std::uint32_t rest = 1;
    while (power-- > 0)
        rest *= base;
    if (rest != 1)
        a.mul_add(rest, 0);
}

// quotient = floor(num / den) for num < den x 2^(top + 1), a bit at a
// time: den is shifted once to den x 2^top and num doubles after each bit.
// Returns whether a remainder is left; num and den are used up.
bool divide(Big &num, Big &den, Big &quotient, int top)
{
    quotient.n = 0;
    den.shift_left(top);
    for (int i = top; i >= 0; --i) {
        if (compare(num, den) >= 0) {
            subtract(num, den);
            quotient.add_shifted(1u << (i % 32), i / 32);
        }
        if (i > 0)
            num.double_it();
    }
    return !num.zero();
}

// Decimal digits of a (below 10^max_digits); returns their count.
int decimal_digits(Big &a, char *out, int size)
{
    static char tmp[max_digits + 16];
    int k = 0;
    while (!a.zero() && k + 9 <= static_cast<int>(sizeof tmp)) {
        std::uint32_t r = a.div_small(1000000000u);
        for (int i = 0; i < 9; ++i) {
            tmp[k++] = static_cast<char>('0' + r % 10);
            r /= 10;
        }
    }
    while (k > 0 && tmp[k - 1] == '0')
        --k;
    int n = k < size ? k : size;
    for (int i = 0; i < n; ++i)
        out[i] = tmp[k - 1 - i];
    return k;
}

// A real value unpacked: value = mant x 2^exp2 (mant up to 113 bits as
// two words), or a special.
struct Unpacked {
    bool negative;
    bool inf;
    bool nan;
    std::uint64_t hi; // mantissa bits above 64
    std::uint64_t lo;
    int exp2;
};

Unpacked unpack(const void *p, int length)
{
    Unpacked u{};
    if (length == 4) {
        std::uint32_t v;
        std::memcpy(&v, p, 4);
        u.negative = v >> 31;
        int e = static_cast<int>((v >> 23) & 0xff);
        std::uint32_t f = v & 0x7fffff;
        if (e == 0xff) {
            u.inf = f == 0;
            u.nan = f != 0;
        } else if (e == 0) {
            u.lo = f;
            u.exp2 = -149;
        } else {
            u.lo = f | 0x800000;
            u.exp2 = e - 150;
        }
    } else if (length == 8) {
        std::uint64_t v;
        std::memcpy(&v, p, 8);
        u.negative = v >> 63;
        int e = static_cast<int>((v >> 52) & 0x7ff);
        std::uint64_t f = v & 0xfffffffffffffull;
        if (e == 0x7ff) {
            u.inf = f == 0;
            u.nan = f != 0;
        } else if (e == 0) {
            u.lo = f;
            u.exp2 = -1074;
        } else {
            u.lo = f | (1ull << 52);
            u.exp2 = e - 1075;
        }
    } else {
        std::uint64_t lo, hi;
        std::memcpy(&lo, p, 8);
        std::memcpy(&hi, static_cast<const char *>(p) + 8, 8);
        u.negative = hi >> 63;
        int e = static_cast<int>((hi >> 48) & 0x7fff);
        std::uint64_t fh = hi & 0xffffffffffffull;
        if (e == 0x7fff) {
            u.inf = fh == 0 && lo == 0;
            u.nan = !u.inf;
        } else if (e == 0) {
            u.hi = fh;
            u.lo = lo;
            u.exp2 = -16494;
        } else {
            u.hi = fh | (1ull << 48);
            u.lo = lo;
            u.exp2 = e - 16495;
        }
    }
    return u;
}

void load(Big &b, const Unpacked &u)
{
    b.n = 0;
    b.w[0] = static_cast<std::uint32_t>(u.lo);
    b.w[1] = static_cast<std::uint32_t>(u.lo >> 32);
    b.w[2] = static_cast<std::uint32_t>(u.hi);
    b.w[3] = static_cast<std::uint32_t>(u.hi >> 32);
    b.n = 4;
    b.trim();
}

// rzv_igetfig: the digit count for the mode at exponent n.
int digit_count(ConversionRecord *r, int n, int limit)
{
    int d = r->wanted, k = r->scale, c;
    switch (r->mode) {
    case mode_F:
        c = n + d + k;
        break;
    case mode_G:
        if (n >= 0 && n <= d) {
            c = d;
            r->sign = 4;
        } else {
            c = d + k;
            r->sign = 0;
        }
        break;
    case mode_EN: {
        int m = ((n % 3) + 3) % 3;
        int f = m == 0 ? 3 : m == 2 ? 2 : 1;
        c = d + f;
        r->en_shift = static_cast<std::int16_t>(f);
        break;
    }
    default:
        c = d + k;
        break;
    }
    return c > limit ? limit : c;
}

// Binary formats: precision in bits, smallest normal exponent, largest
// exponent, total bits.
struct Format {
    int p, emin, emax, total;
};

Format format_of(int length)
{
    if (length == 4)
        return {24, -126, 127, 32};
    if (length == 8)
        return {53, -1022, 1023, 64};
    return {113, -16382, 16383, 128};
}

// Decimal digits x 10^q rounded to the format (ties to even), into the
// words of bits (least significant first); 0, 4 overflow, 8 underflow
// (below half the smallest subnormal).
int decimal_to_binary(const char *digits, int count, int q, bool negative, const Format &f,
                      std::uint32_t out[4])
{
    static Big num, den, quotient;
    num.n = 0;
    // Nine digits at a time.
    for (int i = 0; i < count;) {
        std::uint32_t chunk = 0, scale = 1;
        for (int k = 0; k < 9 && i < count; ++k, ++i) {
            chunk = chunk * 10 + static_cast<std::uint32_t>(digits[i] - '0');
            scale *= 10;
        }
        if (num.n == 0)
            num.set(chunk);
        else
            num.mul_add(scale, chunk);
    }
    if (num.zero())
        return 8;
    den.set(1);
    if (q >= 0)
        multiply_pow(num, 10, q);
    else
        multiply_pow(den, 10, -q);
    int want = f.p + 3;
    int s = want - (num.bits() - den.bits()) + 1;
    if (s > 0)
        num.shift_left(s);
    else
        den.shift_left(-s);
    bool sticky;
    Big *q_words = &quotient;
    if (q >= 0) {
        // den is a power of two: Q is num shifted.
        sticky = s < 0 && num.any_below(-s);
        if (s < 0)
            num.shift_right(-s);
        q_words = &num;
    } else {
        // Q = num / den, below 2^(want + 3).
        sticky = divide(num, den, quotient, want + 2);
    }
    Big &value = *q_words;
    int length = value.bits();
    int x = length - 1 - s; // value = 1.f x 2^x
    // From half the smallest subnormal up the value rounds to a subnormal.
    if (x < f.emin - f.p)
        return 8;
    int keep = x >= f.emin ? f.p : f.p - (f.emin - x);
    int drop = length - keep;
    bool round = drop > 0 && value.bit(drop - 1);
    bool rest = sticky || (drop > 1 && value.any_below(drop - 1));
    if (drop > 0)
        value.shift_right(drop);
    if (round && (rest || value.bit(0)))
        value.add_shifted(1, 0);
    if (x >= f.emin) {
        if (value.bits() > f.p) {
            value.shift_right(1);
            ++x;
        }
        if (x > f.emax)
            return 4;
        // Replace the hidden bit by the biased exponent.
        int hidden = f.p - 1;
        value.w[hidden / 32] &= ~(1u << (hidden % 32));
        std::uint32_t biased = static_cast<std::uint32_t>(x + f.emax);
        for (int b = 0; b < 16; ++b)
            if (biased & (1u << b))
                value.add_shifted(1u << ((hidden + b) % 32), (hidden + b) / 32);
    }
    int words = f.total / 32;
    for (int i = 0; i < words; ++i)
        out[i] = i < value.n ? value.w[i] : 0;
    if (negative)
        out[words - 1] |= 0x80000000u;
    return 0;
}

// The leading digits of u's value, exactly, into all (room for
// max_digits + 9): Q = floor(value x 10^k) with k chosen for about want
// digits (one more or less, as the estimate of the value's decimal
// exponent goes). Returns their count (0 for a zero value); n is the
// value's decimal exponent and sticky tells whether a remainder is left,
// which is all that rounding needs of the rest.
int leading_digits(const Unpacked &u, int want, char *all, int *n, bool *sticky)
{
    static Big b, den, q;
    load(b, u);
    *sticky = false;
    if (b.zero()) {
        *n = 0;
        return 0;
    }
    int binary_length = b.bits() + u.exp2; // value < 2^binary_length
    int estimate = (((binary_length - 1) * 78913) >> 18) + 1;
    int k = want - estimate;
    den.set(1);
    if (k >= 0)
        multiply_pow(b, 10, k);
    else
        multiply_pow(den, 10, -k);
    Big *digits_of = &b;
    if (u.exp2 >= 0) {
        b.shift_left(u.exp2);
    } else if (k >= 0) {
        // den is 1: the division is a shift.
        *sticky = b.any_below(-u.exp2);
        b.shift_right(-u.exp2);
    } else {
        den.shift_left(-u.exp2);
    }
    if (k < 0) {
        int top = b.bits() - den.bits();
        *sticky = divide(b, den, q, top > 0 ? top : 0);
        digits_of = &q;
    }
    int total = decimal_digits(*digits_of, all, max_digits + 8);
    *n = total - k;
    return total;
}

} // namespace

int rzv::real_digit_limit(int length)
{
    if (rzv_lca.fill_digit != 0)
        return length == 4 ? 9 : length == 8 ? 16 : 35;
    return max_digits;
}

extern "C" {

RZV_CDECL std::int32_t rzv_iric(ConversionRecord *r)
{
    int length = r->length == 4 || r->length == 8 ? r->length : 16;
    int count = r->count;
    while (count > 0 && r->digits[count - 1] == '0')
        --count;
    int e = r->exponent;
    int low = length == 4 ? -45 : length == 8 ? -323 : -4965;
    int high = length == 4 ? 39 : length == 8 ? 309 : 4933;
    if (e < low || count == 0)
        return 8;
    if (e > high)
        return 4;
    std::uint32_t bits[4] = {};
    int result = decimal_to_binary(r->digits, count, e - count, r->sign == 1, format_of(length), bits);
    if (result == 0)
        std::memcpy(r->value, bits, static_cast<std::size_t>(length));
    return result;
}

RZV_CDECL std::int32_t rzv_iroc(ConversionRecord *r)
{
    int length = r->length == 4 || r->length == 8 ? r->length : 16;
    Unpacked u = unpack(r->value, length);
    if (u.inf || u.nan) {
        std::memcpy(r->digits, u.inf ? "Inf" : "NaN", 3);
        r->count = 3;
        return 4;
    }
    int limit = real_digit_limit(length);
    static char all[max_digits + 16];
    bool sticky;
    int n;
    int total = leading_digits(u, (length == 4 ? 9 : length == 8 ? 16 : 35) + 3, all, &n, &sticky);
    if (total == 0) {
        r->count = 0;
        r->exponent = 0;
        digit_count(r, 0, limit);
        return 0;
    }
    int c = digit_count(r, n, limit);
    if (sticky && c >= total)
        total = leading_digits(u, c + 3, all, &n, &sticky);
    if (sticky)
        all[total++] = '1';
    int kept = total;
    while (kept > 0 && all[kept - 1] == '0')
        --kept;
    bool up = false;
    if (c >= 0 && c < kept) {
        char next = all[c];
        bool tie = next == '5' && kept == c + 1;
        if (next > '5' || (next == '5' && !tie))
            up = true;
        else if (tie) {
            if (c > 0)
                up = ((all[c - 1] - '0') & 1) != 0;
            else
                up = length == 4 && n != 0;
        }
    }
    if (c < 0)
        c = 0;
    char *out = r->digits;
    int copy = c < kept ? c : kept;
    std::memcpy(out, all, static_cast<std::size_t>(copy));
    for (int i = copy; i < c; ++i)
        out[i] = '0';
    if (up) {
        int i = c - 1;
        while (i >= 0 && out[i] == '9')
            out[i--] = '0';
        if (i >= 0) {
            ++out[i];
        } else {
            // A carry into a new leading digit.
            ++n;
            switch (r->mode) {
            case mode_F:
                c = c + 1 > limit ? limit : c + 1;
                break;
            case mode_E:
                break;
            default:
                c = digit_count(r, n, limit);
                break;
            }
            if (c < 1 && r->mode != mode_E)
                c = 1;
            for (int j = 0; j < c; ++j)
                out[j] = j == 0 ? '1' : '0';
        }
    }
    r->count = c;
    r->exponent = n;
    return 0;
}

} // extern "C"
