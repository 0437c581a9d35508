// Dependence values of two element references: linear forms and the
// distance solvers.
#include <algorithm>
#include <functional>
#include <limits>
#include <numeric>

#include "opt/mpv/mpv_dependence.h"
#include "opt/mpv/mpv_fusion.h"

namespace rzq::opt {
namespace {

bool add_overflows(std::int64_t a, std::int64_t b, std::int64_t* r) { return __builtin_add_overflow(a, b, r); }
bool mul_overflows(std::int64_t a, std::int64_t b, std::int64_t* r) { return __builtin_mul_overflow(a, b, r); }

// Largest integer below a/b and smallest above it (b != 0), as rationals.
std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}
std::int64_t ceil_div(std::int64_t a, std::int64_t b) { return -floor_div(-a, b); }

// What the values of one dimension's distances have been.
struct DistanceSet {
    bool negative = false, zero = false, positive = false;
    std::int64_t first = 0;
    bool single = true, any = false;
    void add(std::int64_t d) {
        if (any && d != first) single = false;
        if (!any) first = d;
        any = true;
        (d < 0 ? negative : d == 0 ? zero : positive) = true;
    }
    void add_range(std::int64_t lo, std::int64_t hi) {
        add(lo);
        add(hi);
        if (lo < 0 && hi > 0) zero = true;
    }
    std::int16_t value() const {
        if (single) {
            if (first > dep::kMax) return dep::kPlus;
            if (first < -dep::kMax) return dep::kMinus;
            return static_cast<std::int16_t>(first);
        }
        if (negative && positive) return dep::kStar;
        if (positive) return zero ? dep::kZeroPlus : dep::kPlus;
        return zero ? dep::kZeroMinus : dep::kMinus;
    }
};

// The element of f at iteration i meets the element of g at iteration j
// when the byte ranges overlap: delta - sum factor(k) x d(k) lies strictly
// between -size(f) and size(g), d = j - i.
class Solver {
public:
    Solver(std::int64_t delta, std::vector<std::int64_t> factors, std::vector<std::int64_t> extents,
           std::int64_t size_f, std::int64_t size_g)
        : delta_(delta), factors_(std::move(factors)), extents_(std::move(extents)), low_(-size_f), high_(size_g),
          sets_(factors_.size()) {}

    // False when the search grew beyond its budget.
    bool solve() {
        order_.clear();
        for (std::size_t k = 0; k < factors_.size(); ++k)
            if (factors_[k] != 0) order_.push_back(k);
        std::sort(order_.begin(), order_.end(),
                  [&](std::size_t a, std::size_t b) { return magnitude(factors_[a]) > magnitude(factors_[b]); });
        reach_.assign(order_.size() + 1, 0);
        for (std::size_t p = order_.size(); p-- > 1;) {
            std::int64_t span = 0;
            if (mul_overflows(magnitude(factors_[order_[p]]), extents_[order_[p]] - 1, &span) ||
                add_overflows(reach_[p + 1], span, &reach_[p]))
                return false;
        }
        choice_.assign(factors_.size(), 0);
        return search(0, delta_);
    }
    bool found() const { return found_; }
    const std::vector<DistanceSet>& sets() const { return sets_; }

private:
    static std::int64_t magnitude(std::int64_t v) { return v < 0 ? -v : v; }

    bool search(std::size_t p, std::int64_t rest) {
        if (++nodes_ > 200000) return false;
        if (p == order_.size()) {
            if (rest > low_ && rest < high_) record();
            return true;
        }
        const std::size_t k = order_[p];
        const std::int64_t f = factors_[k];
        const std::int64_t e = extents_[k] - 1;
        // rest - f x d within (low - reach, high + reach) of what is left.
        std::int64_t lo = 0, hi = 0;
        if (add_overflows(rest, -(high_ + reach_[p + 1]), &lo) || add_overflows(rest, -(low_ - reach_[p + 1]), &hi))
            return false;
        // f x d in (lo, hi)
        std::int64_t dmin = f > 0 ? floor_div(lo, f) + 1 : floor_div(hi, f) + 1;
        std::int64_t dmax = f > 0 ? ceil_div(hi, f) - 1 : ceil_div(lo, f) - 1;
        dmin = std::max(dmin, -e);
        dmax = std::min(dmax, e);
        for (std::int64_t d = dmin; d <= dmax; ++d) {
            choice_[k] = d;
            if (!search(p + 1, rest - f * d)) return false;
        }
        return true;
    }
    void record() {
        found_ = true;
        for (std::size_t k = 0; k < factors_.size(); ++k) {
            if (factors_[k] == 0) sets_[k].add_range(-(extents_[k] - 1), extents_[k] - 1);
            else sets_[k].add(choice_[k]);
        }
    }

    std::int64_t delta_;
    std::vector<std::int64_t> factors_, extents_;
    std::int64_t low_, high_;
    std::vector<DistanceSet> sets_;
    std::vector<std::size_t> order_;
    std::vector<std::int64_t> reach_, choice_;
    bool found_ = false;
    long nodes_ = 0;
};

// q with a == q x b, when there is one.
bool exact_multiple(const LinearForm& a, const LinearForm& b, std::int64_t* q) {
    if (!a.known || !b.known) return false;
    LinearForm zero;
    if (a == zero) {
        *q = 0;
        return true;
    }
    std::int64_t lead = 0, unit = 0;
    if (!b.terms.empty()) {
        lead = a.terms.empty() ? 0 : a.terms.front().second;
        unit = b.terms.front().second;
        if (a.terms.empty() || a.terms.front().first != b.terms.front().first) return false;
    } else {
        lead = a.constant;
        unit = b.constant;
    }
    if (unit == 0 || lead % unit != 0) return false;
    *q = lead / unit;
    return MPV_form_sum(a, b, -*q) == zero;
}

}  // namespace

LinearForm MPV_form_sum(const LinearForm& a, const LinearForm& b, std::int64_t b_scale) {
    if (!a.known || !b.known) return LinearForm::unknown();
    LinearForm r;
    std::int64_t scaled = 0;
    if (mul_overflows(b.constant, b_scale, &scaled) || add_overflows(a.constant, scaled, &r.constant))
        return LinearForm::unknown();
    std::size_t i = 0, j = 0;
    while (i < a.terms.size() || j < b.terms.size()) {
        const bool take_a = j == b.terms.size() || (i < a.terms.size() && std::less<>()(a.terms[i].first, b.terms[j].first));
        const bool take_b = i == a.terms.size() || (j < b.terms.size() && std::less<>()(b.terms[j].first, a.terms[i].first));
        std::pair<const il::Record*, std::int64_t> t;
        if (take_a) {
            t = a.terms[i++];
        } else {
            if (mul_overflows(b.terms[j].second, b_scale, &scaled)) return LinearForm::unknown();
            if (take_b) {
                t = {b.terms[j].first, scaled};
            } else {
                t = a.terms[i++];
                if (add_overflows(t.second, scaled, &t.second)) return LinearForm::unknown();
            }
            ++j;
        }
        if (t.second != 0) r.terms.push_back(t);
    }
    return r;
}

LinearForm MPV_form_scaled(const LinearForm& a, std::int64_t scale) {
    return MPV_form_sum(LinearForm::of_constant(0), a, scale);
}

bool MPV_dimension_values(const AddressForm& f, const AddressForm& g, const std::vector<std::int64_t>& extents,
                          std::vector<std::int16_t>& values) {
    const std::size_t n = extents.size();
    values.assign(n, dep::kUnknown);
    for (std::int64_t e : extents)
        if (e == 0) return false;  // no element at all
    if (f.factors.size() != n || g.factors.size() != n) return true;
    const LinearForm delta = MPV_form_sum(f.offset, g.offset, -1);
    if (!delta.known) return true;
    bool constant = delta.is_constant();
    for (std::size_t k = 0; k < n; ++k) {
        if (!f.factors[k].known || !g.factors[k].known) return true;
        constant = constant && f.factors[k].is_constant() && g.factors[k].is_constant();
    }
    const bool same_factors = f.factors == g.factors;
    const bool sized = f.size > 0 && g.size > 0;
    const LinearForm zero;
    bool all_extents = true;
    for (std::int64_t e : extents) all_extents = all_extents && e > 0;
    // Byte ranges apart from each other.
    if (constant && sized && all_extents) {
        std::int64_t range[2][2];
        const AddressForm* sides[2] = {&f, &g};
        bool overflow = false;
        for (int s = 0; s < 2; ++s) {
            std::int64_t lo = sides[s]->offset.constant, hi = lo;
            for (std::size_t k = 0; k < n; ++k) {
                std::int64_t span = 0;
                overflow = overflow || mul_overflows(sides[s]->factors[k].constant, extents[k] - 1, &span) ||
                           add_overflows(span < 0 ? lo : hi, span, span < 0 ? &lo : &hi);
            }
            overflow = overflow || add_overflows(hi, sides[s]->size, &hi);
            range[s][0] = lo;
            range[s][1] = hi;
        }
        if (!overflow && (range[0][1] <= range[1][0] || range[1][1] <= range[0][0])) return false;
    }
    if (!same_factors) {
        // Only a proof that no multiple of the factors' divisor brings the
        // two within reach of each other.
        if (!constant || !sized) return true;
        std::int64_t divisor = 0;
        for (std::size_t k = 0; k < n; ++k)
            divisor = std::gcd(divisor, std::gcd(f.factors[k].constant, g.factors[k].constant));
        if (divisor == 0) return !(delta.constant > -f.size && delta.constant < g.size);
        divisor = divisor < 0 ? -divisor : divisor;
        // delta + m x divisor in (-size f, size g) for some m
        const std::int64_t m_low = floor_div(-f.size - delta.constant, divisor) + 1;
        const std::int64_t m_high = ceil_div(g.size - delta.constant, divisor) - 1;
        return m_low <= m_high;
    }
    if (constant && sized && (all_extents || n == 1)) {
        std::vector<std::int64_t> factors(n), bounds(extents);
        for (std::size_t k = 0; k < n; ++k) factors[k] = f.factors[k].constant;
        // Without a constant extent a single dimension's distances are
        // bounded only by the reach of the element sizes.
        if (!all_extents) {
            if (factors[0] == 0) {
                if (!(delta.constant > -f.size && delta.constant < g.size)) return false;
                values[0] = dep::kStar;
                return true;
            }
            bounds[0] = std::numeric_limits<std::int64_t>::max() / 4;
        }
        Solver s(delta.constant, factors, bounds, f.size, g.size);
        if (!s.solve()) return true;
        if (!s.found()) return false;
        for (std::size_t k = 0; k < n; ++k) values[k] = s.sets()[k].value();
        return true;
    }
    // One dimension moving by a factor of at least the element sizes: the
    // only iteration that meets is the one a whole multiple away.
    if (n == 1 && sized) {
        std::int64_t q = 0;
        if (exact_multiple(delta, f.factors[0], &q)) {
            DistanceSet d;
            d.add(q);
            values[0] = d.value();
        }
        return true;
    }
    // The same address in the same iteration, each reference's elements
    // apart from each other.
    if (delta == zero && f.size == g.size) values.assign(n, 0);
    return true;
}

std::uint8_t MPV_fs_of_value(std::int16_t value) {
    if (value == 0) return fs::kTwin;
    if ((value >= 1 && value <= dep::kMax) || value == dep::kPlus || value == dep::kZeroPlus) return fs::kForward;
    if ((value <= -1 && value >= -dep::kMax) || value == dep::kMinus || value == dep::kZeroMinus) return fs::kReverse;
    switch (value) {
        case dep::kStar: return fs::kMissing;
        case dep::kSharp: return fs::kSharp;
        case dep::kNone: return fs::kAll;
        default: return fs::kUnknown;
    }
}

}  // namespace rzq::opt
