// Linear forms as lists of product terms, their algebra and the sign classes
// that decide them.
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::opt::sfg {

// Sign classes.
namespace sign {
inline constexpr std::uint8_t kUnknown = 0;
inline constexpr std::uint8_t kNegative = 1;
inline constexpr std::uint8_t kNotPositive = 2;
inline constexpr std::uint8_t kZero = 3;
inline constexpr std::uint8_t kNotNegative = 4;
inline constexpr std::uint8_t kPositive = 5;
}  // namespace sign

namespace term_flag {
inline constexpr std::uint8_t kWide = 0x1;    // needs INTEGER(8) arithmetic
inline constexpr std::uint8_t kMarker = 0x2;  // a variable of the form is redefined in the loop
}  // namespace term_flag

inline constexpr int kMaxTermEntries = 4;  // three factors and the coefficient

// One product term: factors times a constant coefficient. count is the
// number of entries in use (factors + 1); 0 marks an empty form.
struct DepTerm {
    DepTerm* next = nullptr;
    std::uint8_t kind = 0;
    std::uint8_t count = 0;
    std::uint8_t sign_class = 0;
    std::uint8_t flags = 0;
    il::Record* factors[kMaxTermEntries - 1] = {};
    std::int64_t coefficient = 0;

    int factor_count() const { return count ? count - 1 : 0; }
    bool is_constant() const { return count == 1; }
};

// Constructors (local pool).
DepTerm* dep_constant(std::int64_t value, bool wide = false);
DepTerm* dep_variable(il::Record* variable, std::int64_t coefficient = 1);
DepTerm* dep_empty();
DepTerm* dep_copy(const DepTerm* list);
bool dep_is_empty(const DepTerm* list);
// The list's value when it is a single constant term.
bool dep_constant_value(const DepTerm* list, std::int64_t* value);
// Two normalised lists with the same terms.
bool dep_equal(const DepTerm* a, const DepTerm* b);

int MP_dep_normalize(DepTerm** list);
int MP_dep_multiply_term(const DepTerm* term, DepTerm** list);
DepTerm* MP_dep_substitute_var(const DepTerm* list, il::Record* variable, const DepTerm* replacement);
DepTerm* MP_dep_subtract_forms(const DepTerm* a, const DepTerm* b);
DepTerm* dep_add_forms(const DepTerm* a, const DepTerm* b);
int MP_dep_split_by_var(const DepTerm* list, il::Record* variable, DepTerm** coefficient, DepTerm** rest);
DepTerm* MP_dep_terms_with_var(il::Record* variable, const DepTerm* list);
int MP_dep_divide_exact(DepTerm** quotient, const DepTerm* list, const DepTerm* divisor);
std::uint8_t MP_dep_classify_form(const DepTerm* list);
int MP_dep_range_disjoint(std::uint8_t first, std::uint8_t second, std::uint8_t step, const std::uint8_t* coefficient);

// Class tables.
std::uint8_t sign_sum(std::uint8_t a, std::uint8_t b);
std::uint8_t sign_product(std::uint8_t a, std::uint8_t b);
std::uint8_t sign_of_constant(std::int64_t value);
// The dependence value a class of a difference stands for.
int value_of_class(std::uint8_t c);

}  // namespace rzq::opt::sfg
