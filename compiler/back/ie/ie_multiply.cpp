// Multiplication by an integer constant: the cost of building the product
// from shifts, additions and subtractions, the choice against the machine
// multiply, and the sequence itself.
#include <algorithm>

#include "back/ie/ie_arithmetic.h"
#include "driver/base/option_block.h"
#include "il/constant_convert.h"

namespace rzq::back::ie {

using namespace il::type;

namespace {

// A constant's value as a word of its type's width.
struct Word {
    std::uint64_t bits;
    int width;
    bool is_signed;

    std::uint64_t mask() const { return width >= 64 ? ~0ull : (1ull << width) - 1; }
    Word with(std::uint64_t b) const { return {b & mask(), width, is_signed}; }
    bool even() const { return (bits & 1) == 0; }
    bool negative() const { return (bits >> (width - 1)) & 1; }
    bool minus_one() const { return bits == mask(); }
    std::int64_t as_signed() const {
        if (width >= 64) return static_cast<std::int64_t>(bits);
        return negative() ? static_cast<std::int64_t>(bits | ~mask()) : static_cast<std::int64_t>(bits);
    }
    Word sra1() const { return with((bits >> 1) | (negative() ? 1ull << (width - 1) : 0)); }
    Word plus(std::uint64_t v) const { return with(bits + v); }
    Word one_minus() const { return with(1 - bits); }
    bool operator==(const Word& o) const { return bits == o.bits; }
};

Word word_of(const Cnt* c) {
    int size = il::type_property_table[c->type].size;
    Word w{0, 8 * size, (caps_of(c->type) & cap::kSigned) != 0};
    w.bits = w.with(c->word_pair()).bits;
    return w;
}

// v = 1 - 2^k (1, -1, -3, -7, ...).
bool one_minus_power(const Word& v) { return (v.plus(~0ull).plus(~0ull).bits | v.bits) == v.mask(); }

bool trailing_ones(const Word& v) { return (v.bits & 7) == 7 || (v.bits & 11) == 11 || (v.bits & 29) == 29; }

// 1 - v = m * 2^k with k >= 1.
bool negation_split(const Word& v, Word& m, int& k) {
    Word u = v.one_minus();
    int t = 0;
    while (t < v.width && !((u.bits >> t) & 1)) ++t;
    if (t < 1 || t >= v.width) return false;
    m = v.with(u.bits >> t);
    k = t;
    return true;
}

// v = q * (2^k + sign), k from the highest set bit down to 2.
bool divisor_split(const Word& v, int sign, Word& q, int& k) {
    int h = v.width - 1;
    while (h > 0 && !((v.bits >> h) & 1)) --h;
    for (int j = h; j >= 2; --j) {
        Word d = v.with((1ull << j) + static_cast<std::uint64_t>(static_cast<std::int64_t>(sign)));
        if (d.bits == 0) continue;
        if (v.is_signed) {
            std::int64_t a = v.as_signed(), b = d.as_signed();
            if (b == -1 || a % b != 0) continue;
            q = v.with(static_cast<std::uint64_t>(a / b));
        } else {
            if (v.bits % d.bits != 0) continue;
            q = v.with(v.bits / d.bits);
        }
        k = j;
        return true;
    }
    return false;
}

struct CacheEntry {
    std::uint64_t bits;
    int width;
    int cost;
};
CacheEntry cache[4];
int cache_count = 0;
int cache_used = 0;

bool negation_variant = false;
Record* mult_source = nullptr;
Record* mult_result = nullptr;

int strip_zeros(Word& v) {
    int i = 0;
    while (v.bits != 0 && v.even()) {
        v = v.sra1();
        ++i;
    }
    return i;
}

int cost_of(Word v) {
    int i = strip_zeros(v);
    int n;
    Word m, q;
    int k;
    if (v.bits == 1) {
        n = 0;
    } else if (v.minus_one()) {
        n = 1;
    } else if (negation_variant && v.negative() && negation_split(v, m, k)) {
        n = cost_of(m) + 2;
    } else if (one_minus_power(v)) {
        n = cost_of(v.one_minus()) + 1;
    } else if (trailing_ones(v) && divisor_split(v, -1, q, k)) {
        n = std::min(cost_of(v.plus(1)) + 1, cost_of(q) + 2);
    } else if (!trailing_ones(v)) {
        if (divisor_split(v, 1, q, k) || divisor_split(v, -1, q, k)) {
            n = cost_of(q) + 2;
            if (n > 20) return n;
        } else {
            for (int e = 0; e < cache_used; ++e)
                if (cache[e].bits == v.bits && cache[e].width == v.width)
                    return i > 0 ? cache[e].cost + 1 : cache[e].cost;
            n = std::min(cost_of(v.plus(~0ull)) + 1, cost_of(v.plus(1)) + 1);
            cache[cache_count % 4] = {v.bits, v.width, n};
            ++cache_count;
            if (cache_used < 4) ++cache_used;
        }
    } else {
        n = cost_of(v.plus(1)) + 1;
    }
    return i > 0 ? n + 1 : n;
}

int cost_with(const Word& v, bool variant) {
    bool saved = negation_variant;
    negation_variant = variant;
    int n = cost_of(v);
    negation_variant = saved;
    return n;
}

Cnt* count_constant(int k) { return il::make_il_constant(kI4, 0, static_cast<std::uint32_t>(k)); }

void build(Word v, ValueTypeCode t) {
    mult_result = mult_source;
    Record* x = mult_source;
    int i = strip_zeros(v);
    Record* r;
    Word m, q;
    int k;
    if (v.bits == 1) {
        r = mult_result;
    } else if (v.minus_one()) {
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, il::zero_constant(t), x);
    } else if (negation_variant && v.negative() && negation_split(v, m, k)) {
        build(m, t);
        Record* s = IE_CreateTemp(t);
        IE_ShiftLeftConst(s, mult_result, count_constant(k));
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, x, s);
    } else if (one_minus_power(v)) {
        build(v.one_minus(), t);
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, x, mult_result);
    } else if (trailing_ones(v) && divisor_split(v, -1, q, k) && cost_of(q) + 2 < cost_of(v.plus(1)) + 1) {
        build(q, t);
        Record* y = mult_result;
        Record* s = IE_CreateTemp(t);
        IE_GenShiftLeft(t, s, y, count_constant(k));
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, s, y);
    } else if (!trailing_ones(v) && divisor_split(v, 1, q, k)) {
        build(q, t);
        Record* y = mult_result;
        Record* s = IE_CreateTemp(t);
        IE_ShiftLeftConst(s, y, count_constant(k));
        r = IE_CreateTemp(t);
        IE_GenAdd(t, r, s, y);
    } else if (!trailing_ones(v) && divisor_split(v, -1, q, k)) {
        build(q, t);
        Record* y = mult_result;
        Record* s = IE_CreateTemp(t);
        IE_GenShiftLeft(t, s, y, count_constant(k));
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, s, y);
    } else if (!trailing_ones(v) && cost_of(v.plus(~0ull)) + 1 <= cost_of(v.plus(1)) + 1) {
        build(v.plus(~0ull), t);
        r = IE_CreateTemp(t);
        IE_GenAdd(t, r, mult_result, x);
    } else {
        build(v.plus(1), t);
        r = IE_CreateTemp(t);
        IE_GenSub(t, r, mult_result, x);
    }
    if (i == 1) {
        Record* d = IE_CreateTemp(t);
        IE_GenAdd(t, d, r, r);
        r = d;
    } else if (i > 1) {
        Record* d = IE_CreateTemp(t);
        IE_ShiftLeftConst(d, r, count_constant(i));
        r = d;
    }
    mult_result = r;
}

}  // namespace

void IE_clear_mult_cache() {
    cache_count = cache_used = 0;
    negation_variant = false;
}

int IE_ConstantCost(Cnt* constant) {
    Word v = word_of(constant);
    if (v.bits == 0) ie_error(err::kGeneral);
    return cost_of(v);
}

int IE_MinConstantCost(Cnt* constant) {
    Word v = word_of(constant);
    if (v.bits == 0) ie_error(err::kGeneral);
    int without = cost_with(v, false);
    if (!v.negative()) return without;
    return std::min(without, cost_with(v, true));
}

bool IE_UseMultiplyInstruction(Record* operand) {
    if (ie_settings().managed || !is_kind(operand, il::kind::kCnt)) return true;
    auto* c = static_cast<Cnt*>(operand);
    if (c->word_pair() == 0) return true;
    int limit = static_cast<std::int8_t>(ie_switches().m_value);
    if (!IE_isImmediate(c)) limit += 2;
    int cost = IE_MinConstantCost(c);
    if (caps_of(c->type) & cap::kHalves) {
        if (limit / 2 <= cost) return true;
    }
    const driver::OptionBlock* ob = ie_state().unit_options;
    if (ob && ob->target_processor[0] == '(') return false;
    return limit <= cost;
}

void IE_ShiftLeftConst(Record* d, Record* source, Record* count) {
    ValueTypeCode st = source->type;
    std::int32_t n = IE_GetValue(count);
    if (ie_switches().shift && (st == kI4 || st == kU4) && !IE_value_failed && n >= 0 && n <= 7) {
        Record* p = IE_NewPrg(st);
        IE_Move(p, source);
        for (int j = 0; j < n; ++j) IE_GenAdd(st, p, p, p);
        IE_Move(d, p);
        return;
    }
    IE_GenShiftLeft(d->type, d, source, count);
}

void IE_MultiplyByConstant(ValueTypeCode a, Record* d, Record* source, Record* constant) {
    if (!is_kind(constant, il::kind::kCnt)) ie_error(err::kNotConstant);
    ValueTypeCode t = ie_settings().compute_type[a];
    auto* c = static_cast<Cnt*>(constant);
    if (c->type != t) c = il::convert_il_constant(t, c);
    Record* x = IE_InRegister(source);
    mult_source = mult_result = x;
    Word v = word_of(c);
    if (v.bits == 0) ie_error(err::kGeneral);
    negation_variant = v.negative() && cost_with(v, true) < cost_with(v, false);
    build(v, t);
    negation_variant = false;
    Record* product = mult_result;
    if (a == t) {
        if (d->type == product->type) {
            ie_state().forced_type = t;
            IE_Move(d, product);
        } else {
            IE_ConvertInteger(d, product);
        }
    } else {
        IE_ConvertMove(d, product);
    }
}

}  // namespace rzq::back::ie
