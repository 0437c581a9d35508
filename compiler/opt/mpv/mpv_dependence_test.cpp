#include "opt/mpv/mpv_dependence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "opt/mpv/mpv_fusion.h"

namespace rzq::opt {
namespace {

// Stand-ins for the scalars of a form.
const il::Record kN{}, kM{};

LinearForm c(std::int64_t v) { return LinearForm::of_constant(v); }
LinearForm atom(const il::Record* r, std::int64_t scale = 1, std::int64_t plus = 0) {
    return MPV_form_sum(c(plus), LinearForm::of_atom(r), scale);
}

AddressForm reference(LinearForm offset, std::vector<LinearForm> factors, std::int64_t size = 4) {
    return AddressForm{std::move(offset), std::move(factors), size};
}

// Element references of REAL(4) arrays in bytes from the array's first
// element, f the earlier reference, g the later one.
TEST(MpvDependence, ValuesOfSubscriptPairs) {
    struct Case {
        const char* name;
        AddressForm f, g;
        std::vector<std::int64_t> extents;
        bool dependent;
        std::vector<std::int16_t> values;
    };
    const Case cases[] = {
        {"a(1:10) a(1:10)", reference(c(0), {c(4)}), reference(c(0), {c(4)}), {10}, true, {0}},
        {"a(1:10) a(2:11)", reference(c(0), {c(4)}), reference(c(4), {c(4)}), {10}, true, {-1}},
        {"a(2:11) a(1:10)", reference(c(4), {c(4)}), reference(c(0), {c(4)}), {10}, true, {1}},
        {"a(1:10:2) a(2:10:2)", reference(c(0), {c(8)}), reference(c(4), {c(8)}), {5}, false, {}},
        {"a(1:5) a(6:10)", reference(c(0), {c(4)}), reference(c(20), {c(4)}), {5}, false, {}},
        {"a(1:n) a(2:n+1)", reference(c(0), {c(4)}), reference(c(4), {c(4)}), {-1}, true, {-1}},
        {"a(1:n) a(300:n+299)", reference(c(0), {c(4)}), reference(c(1196), {c(4)}), {-1}, true, {dep::kMinus}},
        {"a(1:10) a(100:91:-1)", reference(c(0), {c(4)}), reference(c(396), {c(-4)}), {10}, false, {}},
        {"a(1:n) a(100:91:-1)", reference(c(0), {c(4)}), reference(c(396), {c(-4)}), {-1}, true, {dep::kUnknown}},
        {"a(1:10) a(10:1:-1)", reference(c(0), {c(4)}), reference(c(36), {c(-4)}), {10}, true, {dep::kUnknown}},
        {"a(1:10:2) a(1:5)", reference(c(0), {c(8)}), reference(c(0), {c(4)}), {5}, true, {dep::kUnknown}},
        {"a(1:10:2) a(21:25)", reference(c(0), {c(8)}), reference(c(80), {c(4)}), {5}, false, {}},
        {"a(3) a(1:10)", reference(c(8), {c(0)}), reference(c(0), {c(4)}), {10}, true, {dep::kUnknown}},
        {"a(3) a(3), broadcast", reference(c(8), {c(0)}), reference(c(8), {c(0)}), {10}, true, {dep::kStar}},
        {"a(3) a(3), one element", reference(c(8), {c(0)}), reference(c(8), {c(0)}), {1}, true, {0}},
        {"t(1:8)%x t(1:8)%y", reference(c(0), {c(8)}), reference(c(4), {c(8)}), {8}, false, {}},
        {"real(4) over half of real(8)", reference(c(4), {c(8)}, 4), reference(c(0), {c(8)}, 8), {8}, true, {0}},
        {"m(1:5,1:4) m(2:6,1:4)", reference(c(0), {c(4), c(24)}), reference(c(4), {c(4), c(24)}), {5, 4}, true,
         {-1, 0}},
        {"m(1:5,2:5) m(1:5,1:4)", reference(c(24), {c(4), c(24)}), reference(c(0), {c(4), c(24)}), {5, 4}, true,
         {0, 1}},
        {"m(1:5,1:4) m(2:6,2:5)", reference(c(0), {c(4), c(24)}), reference(c(28), {c(4), c(24)}), {5, 4}, true,
         {-1, -1}},
        {"m(1:6,1:4) m(1:6,2:5)", reference(c(0), {c(4), c(24)}), reference(c(24), {c(4), c(24)}), {6, 4}, true,
         {0, -1}},
        {"m(1:5,1:4) m(6,1:4)", reference(c(0), {c(4), c(24)}), reference(c(20), {c(0), c(24)}), {5, 4}, true,
         {dep::kUnknown, dep::kUnknown}},
        {"m(2,1:4) against a column broadcast", reference(c(4), {c(0), c(24)}), reference(c(4), {c(0), c(24)}),
         {5, 4}, true, {dep::kStar, 0}},
        {"a(k:k+9) a(k+1:k+10)", reference(atom(&kN, 4), {c(4)}), reference(atom(&kN, 4, 4), {c(4)}), {10}, true,
         {-1}},
        {"a(k:) a(m:)", reference(atom(&kN, 4), {c(4)}), reference(atom(&kM, 4), {c(4)}), {10}, true,
         {dep::kUnknown}},
        {"x(1:n) x(2:n+1), stride s", reference(c(0), {atom(&kN)}), reference(atom(&kN), {atom(&kN)}), {-1}, true,
         {-1}},
        {"x(1:n) x(2:n+1), stride s, rank two", reference(c(0), {atom(&kN), atom(&kM)}),
         reference(atom(&kN), {atom(&kN), atom(&kM)}), {-1, -1}, true, {dep::kUnknown, dep::kUnknown}},
        {"same element, rank two, run-time strides", reference(atom(&kN, 4), {atom(&kN), atom(&kM)}),
         reference(atom(&kN, 4), {atom(&kN), atom(&kM)}), {-1, -1}, true, {0, 0}},
        {"unknown offset", reference(LinearForm::unknown(), {c(4)}), reference(c(0), {c(4)}), {10}, true,
         {dep::kUnknown}},
        {"zero extent", reference(c(0), {c(4)}), reference(c(4), {c(4)}), {0}, false, {}},
        {"distance 250", reference(c(1000), {c(4)}), reference(c(0), {c(4)}), {-1}, true, {dep::kPlus}},
        {"distance 100", reference(c(400), {c(4)}), reference(c(0), {c(4)}), {-1}, true, {100}},
    };
    for (const Case& k : cases) {
        std::vector<std::int16_t> values;
        const bool dependent = MPV_dimension_values(k.f, k.g, k.extents, values);
        EXPECT_EQ(dependent, k.dependent) << k.name;
        if (k.dependent && dependent) {
            EXPECT_EQ(values, k.values) << k.name;
        }
    }
}

TEST(MpvDependence, EachValueGivesItsFusionState) {
    const std::pair<std::int16_t, std::uint8_t> cases[] = {
        {0, fs::kTwin},           {1, fs::kForward},         {100, fs::kForward},        {dep::kPlus, fs::kForward},
        {dep::kZeroPlus, fs::kForward}, {-1, fs::kReverse},  {dep::kMinus, fs::kReverse}, {dep::kZeroMinus, fs::kReverse},
        {dep::kStar, fs::kMissing}, {dep::kSharp, fs::kSharp}, {dep::kUnknown, fs::kUnknown}, {dep::kNone, fs::kAll},
    };
    for (const auto& [value, state] : cases) EXPECT_EQ(MPV_fs_of_value(value), state) << value;
    // Forward with reverse is unknown.
    EXPECT_EQ(fs::kForward | fs::kReverse, fs::kUnknown);
}

TEST(MpvDependence, FormsAddTermsOfOneScalarAndDropZeros) {
    const LinearForm a = MPV_form_sum(atom(&kN, 4, 8), atom(&kM, 2), 1);
    const LinearForm b = MPV_form_sum(a, atom(&kN, 4, 8), -1);
    EXPECT_EQ(b, atom(&kM, 2));
    EXPECT_FALSE(MPV_form_sum(a, LinearForm::unknown(), 1).known);
    EXPECT_FALSE(MPV_form_scaled(c(std::int64_t{1} << 62), 4).known);  // overflow
}

}  // namespace
}  // namespace rzq::opt
