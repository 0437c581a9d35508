// Dependence values of two element references of a fusion chain. A
// region's element reference addresses base + offset + sum of factor(k) x
// i(k), i(k) the element index of dimension k counted from 0; offsets and
// factors are linear forms over the chain's scalars. The value of one
// dimension tells where the later reference meets what the earlier one
// touched: the distance j - i between the iterations (-100..100), a
// direction, unknown, or no element in common.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "il/operations.h"

namespace rzq::opt {

namespace dep {
inline constexpr std::int16_t kMax = 100, kPlus = 101, kZeroPlus = 102, kStar = 103, kSharp = 104, kUnknown = 105,
                              kNone = 106, kMinus = -101, kZeroMinus = -102;
}

// constant + sum of coefficient x atom; atoms in ascending address order.
// An unknown form stands for anything.
struct LinearForm {
    bool known = true;
    std::int64_t constant = 0;
    std::vector<std::pair<const il::Record*, std::int64_t>> terms;

    static LinearForm unknown() {
        LinearForm f;
        f.known = false;
        return f;
    }
    static LinearForm of_constant(std::int64_t c) {
        LinearForm f;
        f.constant = c;
        return f;
    }
    static LinearForm of_atom(const il::Record* atom) {
        LinearForm f;
        f.terms.push_back({atom, 1});
        return f;
    }
    bool is_constant() const { return known && terms.empty(); }
    bool operator==(const LinearForm& o) const = default;
};
LinearForm MPV_form_sum(const LinearForm& a, const LinearForm& b, std::int64_t b_scale);
LinearForm MPV_form_scaled(const LinearForm& a, std::int64_t scale);

// The address of an element reference: offset and one factor per region
// dimension (the constant 0 for a dimension the reference does not move
// with); size the bytes touched, 0 when not known.
struct AddressForm {
    LinearForm offset;
    std::vector<LinearForm> factors;
    std::int64_t size = 0;
};

// The values of f (earlier) and g (later) over one iteration space of
// `extents` (-1: not a constant), one per dimension, into `values`;
// false when no element of f is an element of g (the pair is independent).
bool MPV_dimension_values(const AddressForm& f, const AddressForm& g, const std::vector<std::int64_t>& extents,
                          std::vector<std::int16_t>& values);

// The fusion state of one dependence value.
std::uint8_t MPV_fs_of_value(std::int16_t value);

}  // namespace rzq::opt
