#include "opt/sfg/dep_terms.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "il/internal_error.h"
#include "il/memory_pool.h"
#include "il/variables.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

namespace {

DepTerm* new_term() { return new (il::alloc_local(sizeof(DepTerm))) DepTerm(); }

bool fits(std::int64_t v, bool wide) { return wide || (v >= INT32_MIN && v <= INT32_MAX); }

bool add_checked(std::int64_t a, std::int64_t b, bool wide, std::int64_t* out) {
    if (__builtin_add_overflow(a, b, out)) return false;
    return fits(*out, wide);
}
bool mul_checked(std::int64_t a, std::int64_t b, bool wide, std::int64_t* out) {
    if (__builtin_mul_overflow(a, b, out)) return false;
    return fits(*out, wide);
}

// The name of a named variable, or null.
const il::Spl* name_of(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const il::Var*>(r);
    if (v->flags & il::var_flag::kNumbered) return nullptr;
    return v->name.spelling;
}

// Factor order: named variables by name (a prefix first), then by address;
// unnamed ones after them, as met.
bool factor_before(const il::Record* a, const il::Record* b) {
    const il::Spl* na = name_of(a);
    const il::Spl* nb = name_of(b);
    if (!na || !nb) return na && !nb;
    const std::size_t n = std::min<std::size_t>(na->length, nb->length);
    const int c = std::memcmp(na->text(), nb->text(), n);
    if (c != 0) return c < 0;
    if (na->length != nb->length) return na->length < nb->length;
    return a < b;
}

bool same_factors(const DepTerm* a, const DepTerm* b) {
    if (a->count != b->count) return false;
    for (int i = 0; i < a->factor_count(); ++i)
        if (a->factors[i] != b->factors[i]) return false;
    return true;
}

void sort_factors(DepTerm* t) {
    std::stable_sort(t->factors, t->factors + t->factor_count(), factor_before);
}

int occurrences(const DepTerm* t, const il::Record* v) {
    int n = 0;
    for (int i = 0; i < t->factor_count(); ++i) n += t->factors[i] == v;
    return n;
}

DepTerm* copy_term(const DepTerm* t) {
    DepTerm* c = new_term();
    *c = *t;
    c->next = nullptr;
    return c;
}

void append(DepTerm**& tail, DepTerm* t) {
    *tail = t;
    tail = &t->next;
}

bool wide(const DepTerm* t) { return (t->flags & term_flag::kWide) != 0; }

}  // namespace

DepTerm* dep_constant(std::int64_t value, bool is_wide) {
    DepTerm* t = new_term();
    t->count = 1;
    t->coefficient = value;
    if (is_wide) t->flags |= term_flag::kWide;
    return t;
}

DepTerm* dep_variable(il::Record* variable, std::int64_t coefficient) {
    DepTerm* t = new_term();
    t->count = 2;
    t->factors[0] = variable;
    t->coefficient = coefficient;
    return t;
}

DepTerm* dep_empty() { return new_term(); }

DepTerm* dep_copy(const DepTerm* list) {
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const DepTerm* t = list; t; t = t->next) append(tail, copy_term(t));
    return head;
}

bool dep_is_empty(const DepTerm* list) {
    for (const DepTerm* t = list; t; t = t->next)
        if (t->count == 0 && !(t->flags & term_flag::kMarker)) return true;
    return !list;
}

bool dep_constant_value(const DepTerm* list, std::int64_t* value) {
    if (!list || list->next || !list->is_constant()) return false;
    *value = list->coefficient;
    return true;
}

bool dep_equal(const DepTerm* a, const DepTerm* b) {
    for (; a && b; a = a->next, b = b->next)
        if (!same_factors(a, b) || a->coefficient != b->coefficient) return false;
    return !a && !b;
}

int MP_dep_normalize(DepTerm** list) {
    if (dep_is_empty(*list)) return 1;
    std::vector<DepTerm*> merged;
    for (DepTerm* t = *list; t; t = t->next) {
        if (t->flags & term_flag::kMarker) continue;
        sort_factors(t);
        DepTerm* same = nullptr;
        for (DepTerm* m : merged)
            if (same_factors(m, t)) same = m;
        if (!same) {
            merged.push_back(t);
            continue;
        }
        if (wide(t)) same->flags |= term_flag::kWide;
        if (!add_checked(same->coefficient, t->coefficient, wide(same), &same->coefficient)) return 0;
    }
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (DepTerm* t = *list; t; t = t->next)
        if (t->flags & term_flag::kMarker) append(tail, copy_term(t));
    bool any = false;
    for (DepTerm* m : merged)
        if (m->coefficient != 0) {
            append(tail, copy_term(m));
            any = true;
        }
    if (!any) append(tail, dep_constant(0));
    *list = head;
    return 1;
}

int MP_dep_multiply_term(const DepTerm* term, DepTerm** list) {
    for (DepTerm* t = *list; t; t = t->next) {
        if (term->count + t->count >= 6) return 0;
        const bool w = wide(term) || wide(t);
        std::int64_t c = 0;
        if (!mul_checked(term->coefficient, t->coefficient, w, &c)) return 0;
        const int n = t->factor_count();
        for (int i = 0; i < term->factor_count(); ++i) t->factors[n + i] = term->factors[i];
        t->count = static_cast<std::uint8_t>(n + term->factor_count() + 1);
        t->coefficient = c;
        if (w) t->flags |= term_flag::kWide;
        sort_factors(t);
    }
    return 1;
}

DepTerm* MP_dep_substitute_var(const DepTerm* list, il::Record* variable, const DepTerm* replacement) {
    if (dep_is_empty(list) || dep_is_empty(replacement)) return nullptr;
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const DepTerm* t = list; t; t = t->next) {
        const int n = occurrences(t, variable);
        if (n > 1) return nullptr;
        if (n == 0) {
            append(tail, copy_term(t));
            continue;
        }
        DepTerm rest = *t;
        int k = 0;
        for (int i = 0; i < t->factor_count(); ++i)
            if (t->factors[i] != variable) rest.factors[k++] = t->factors[i];
        rest.count = static_cast<std::uint8_t>(k + 1);
        DepTerm* product = dep_copy(replacement);
        if (!MP_dep_multiply_term(&rest, &product)) return nullptr;
        while (product) {
            DepTerm* next = product->next;
            product->next = nullptr;
            append(tail, product);
            product = next;
        }
    }
    if (!MP_dep_normalize(&head)) return nullptr;
    return head;
}

namespace {
DepTerm* combine(const DepTerm* a, const DepTerm* b, std::int64_t b_sign) {
    if (dep_is_empty(a) || dep_is_empty(b)) return dep_empty();
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const DepTerm* t = b; t; t = t->next) {
        DepTerm* c = copy_term(t);
        if (!mul_checked(c->coefficient, b_sign, wide(c), &c->coefficient)) return nullptr;
        append(tail, c);
    }
    for (const DepTerm* t = a; t; t = t->next) append(tail, copy_term(t));
    if (!MP_dep_normalize(&head)) return nullptr;
    return head;
}
}  // namespace

DepTerm* MP_dep_subtract_forms(const DepTerm* a, const DepTerm* b) { return combine(a, b, -1); }
DepTerm* dep_add_forms(const DepTerm* a, const DepTerm* b) { return combine(a, b, 1); }

int MP_dep_split_by_var(const DepTerm* list, il::Record* variable, DepTerm** coefficient, DepTerm** rest) {
    DepTerm* with = nullptr;
    DepTerm** with_tail = &with;
    DepTerm* without = nullptr;
    DepTerm** without_tail = &without;
    for (const DepTerm* t = list; t; t = t->next) {
        const int n = occurrences(t, variable);
        if (n > 1) return 1;
        DepTerm* c = copy_term(t);
        if (n == 0) {
            append(without_tail, c);
            continue;
        }
        int k = 0;
        for (int i = 0; i < t->factor_count(); ++i)
            if (t->factors[i] != variable) c->factors[k++] = t->factors[i];
        for (int i = k; i < kMaxTermEntries - 1; ++i) c->factors[i] = nullptr;
        c->count = static_cast<std::uint8_t>(k + 1);
        append(with_tail, c);
    }
    if (!without) without = dep_constant(0);
    *rest = without;
    if (with) *coefficient = with;
    return 0;
}

DepTerm* MP_dep_terms_with_var(il::Record* variable, const DepTerm* list) {
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const DepTerm* t = list; t; t = t->next) {
        const int n = occurrences(t, variable);
        if (n > 1) return nullptr;
        if (n == 1) append(tail, copy_term(t));
    }
    return head;
}

int MP_dep_divide_exact(DepTerm** quotient, const DepTerm* list, const DepTerm* divisor) {
    if (dep_is_empty(list) || !divisor || divisor->count == 0 || divisor->coefficient == 0) return 2;
    DepTerm* head = nullptr;
    DepTerm** tail = &head;
    for (const DepTerm* t = list; t; t = t->next) {
        DepTerm* c = copy_term(t);
        for (int i = 0; i < divisor->factor_count(); ++i) {
            int at = -1;
            for (int j = 0; j < c->factor_count(); ++j)
                if (c->factors[j] == divisor->factors[i]) at = j;
            if (at < 0) return 2;
            for (int j = at; j + 1 < c->factor_count(); ++j) c->factors[j] = c->factors[j + 1];
            c->factors[c->factor_count() - 1] = nullptr;
            --c->count;
        }
        // INT64_MIN / -1 does not fit.
        if (divisor->coefficient == -1 && c->coefficient == INT64_MIN) return 2;
        if (c->coefficient % divisor->coefficient != 0) {
            const bool single_constant = !list->next && list->is_constant();
            return single_constant ? 1 : 2;
        }
        c->coefficient /= divisor->coefficient;
        append(tail, c);
    }
    if (!MP_dep_normalize(&head)) return 2;
    *quotient = head;
    return 0;
}

// ---- sign classes ------------------------------------------------------------------

namespace {
constexpr std::uint8_t kSumTable[6][6] = {
    {0, 0, 0, 0, 0, 0}, {0, 1, 1, 1, 0, 0}, {0, 1, 2, 2, 0, 0},
    {0, 1, 2, 3, 4, 5}, {0, 0, 0, 4, 4, 5}, {0, 0, 0, 5, 5, 5},
};
constexpr std::uint8_t kProductTable[6][6] = {
    {0, 0, 0, 3, 0, 0}, {0, 5, 4, 3, 2, 1}, {0, 4, 4, 3, 2, 2},
    {3, 3, 3, 3, 3, 3}, {0, 2, 2, 3, 4, 4}, {0, 1, 2, 3, 4, 5},
};
}  // namespace

std::uint8_t sign_sum(std::uint8_t a, std::uint8_t b) { return a > 5 || b > 5 ? 0 : kSumTable[a][b]; }
std::uint8_t sign_product(std::uint8_t a, std::uint8_t b) { return a > 5 || b > 5 ? 0 : kProductTable[a][b]; }
std::uint8_t sign_of_constant(std::int64_t v) { return v < 0 ? sign::kNegative : v == 0 ? sign::kZero : sign::kPositive; }

int value_of_class(std::uint8_t c) {
    switch (c) {
        case 1: return dep::kMinus;
        case 3: return 0;
        case 4: return dep::kZeroPlus;
        case 5: return dep::kPlus;
        default: return dep::kUnknown;
    }
}

namespace {

bool is_variable(const il::Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

std::uint8_t term_class(const DepTerm* t) {
    std::uint8_t c = sign_of_constant(t->coefficient);
    for (int i = 0; i < t->factor_count(); ++i) {
        if (!is_variable(t->factors[i])) il::backend_internal_error(kSfgInternalError);
        c = sign_product(c, MP_ocl_sign_of_var(t->factors[i]));
    }
    return c;
}

// The class of the sum of two terms.
std::uint8_t pair_class(const DepTerm* x, const DepTerm* y) {
    il::Record* xs[3];
    il::Record* ys[3];
    int nx = 0, ny = 0;
    bool used[3] = {};
    std::uint8_t g = sign::kPositive;
    for (int i = 0; i < x->factor_count(); ++i) {
        bool common = false;
        for (int j = 0; j < y->factor_count() && !common; ++j)
            if (!used[j] && y->factors[j] == x->factors[i]) {
                used[j] = common = true;
                g = sign_product(g, MP_ocl_sign_of_var(x->factors[i]));
            }
        if (!common) xs[nx++] = x->factors[i];
    }
    for (int j = 0; j < y->factor_count(); ++j)
        if (!used[j]) ys[ny++] = y->factors[j];
    if (g == sign::kUnknown || nx > 1 || ny > 1) return sign::kUnknown;
    const std::int64_t c1 = x->coefficient, c2 = y->coefficient;
    std::uint8_t t = sign::kUnknown;
    if (nx == 1 && ny == 1) {
        il::Record* u = xs[0];
        il::Record* v = ys[0];
        std::int64_t s = 0;
        if (__builtin_add_overflow(c1, c2, &s)) return sign::kUnknown;
        if (s == 0) {
            t = sign_product(sign_of_constant(c1), MP_ocl_relation(u, v));
        } else if (std::uint8_t su = MP_ocl_sign_of_var(u); su != sign::kUnknown) {
            t = sign_sum(sign_product(sign_of_constant(s), su), sign_product(sign_of_constant(c2), MP_ocl_relation(v, u)));
        } else if (std::uint8_t sv = MP_ocl_sign_of_var(v); sv != sign::kUnknown) {
            t = sign_sum(sign_product(sign_of_constant(s), sv), sign_product(sign_of_constant(c1), MP_ocl_relation(u, v)));
        }
    } else if (nx + ny == 1) {
        const std::int64_t c = nx ? c1 : c2;
        const std::int64_t k = nx ? c2 : c1;
        il::Record* v = nx ? xs[0] : ys[0];
        int rel = 0;
        il::Record* b = nullptr;
        std::int64_t bc = 0;
        if (!MP_ocl_bound_of_var(v, &rel, &b, &bc) || rel == relation::kNe || b) return sign::kUnknown;
        std::int64_t cb = 0, e_value = 0;
        std::uint8_t e = sign::kUnknown;
        if (!__builtin_mul_overflow(c, bc, &cb) && !__builtin_add_overflow(cb, k, &e_value)) e = sign_of_constant(e_value);
        const bool up = (rel == relation::kGt && c > 0) || (rel == relation::kLt && c < 0);
        const bool down = (rel == relation::kGt && c < 0) || (rel == relation::kLt && c > 0);
        const bool up_eq = (rel == relation::kGe && c > 0) || (rel == relation::kLe && c < 0);
        const bool down_eq = (rel == relation::kGe && c < 0) || (rel == relation::kLe && c > 0);
        if (rel == relation::kEq) t = e;
        else if (up) t = (e == 3 || e == 5) ? 5 : 0;
        else if (down) t = (e == 1 || e == 3) ? 1 : 0;
        else if (up_eq) t = e == 3 ? 4 : e == 5 ? 5 : 0;
        else if (down_eq) t = e == 3 ? 2 : e == 1 ? 1 : 0;
    }
    return sign_product(t, g);
}

}  // namespace

std::uint8_t MP_dep_classify_form(const DepTerm* list) {
    if (!list) il::backend_internal_error(kSfgInternalError);
    if (dep_is_empty(list)) return sign::kUnknown;
    std::vector<const DepTerm*> terms;
    std::vector<std::uint8_t> classes;
    std::uint8_t sum = sign::kZero;
    for (const DepTerm* t = list; t; t = t->next) {
        if (t->flags & term_flag::kMarker) continue;
        terms.push_back(t);
        classes.push_back(term_class(t));
        sum = sign_sum(sum, classes.back());
    }
    if (sum != sign::kUnknown) return sum;
    if (terms.size() == 1) return sign::kUnknown;
    int u = 0, p = 0, p5 = 0, n = 0, n1 = 0;
    const DepTerm* unknown[2] = {};
    const DepTerm* first_p = nullptr;
    const DepTerm* first_n = nullptr;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const std::uint8_t c = classes[i];
        if (c == 0) {
            if (u < 2) unknown[u] = terms[i];
            ++u;
        } else if (c == 4 || c == 5) {
            if (!p++) first_p = terms[i];
            p5 += c == 5;
        } else if (c == 1 || c == 2) {
            if (!n++) first_n = terms[i];
            n1 += c == 1;
        }
    }
    std::uint8_t r;
    if (u + p + n == 2) r = sign::kZero;
    else if (p < n) r = n1 > 0 ? 1 : 2;
    else r = p5 > 0 ? 5 : 4;
    const int smaller = std::min(p, n);
    if (u + smaller == 1) {
        const DepTerm* odd = u == 1 ? unknown[0] : (p < n ? first_p : first_n);
        const int strict = p < n ? n1 : p5;
        for (std::size_t i = 0; i < terms.size(); ++i) {
            if (terms[i] == odd) continue;
            const std::uint8_t t = pair_class(odd, terms[i]);
            if (t == sign::kUnknown) continue;
            std::uint8_t rest = r;
            if (strict == 1 && classes[i] == 5) rest = 4;
            if (strict == 1 && classes[i] == 1) rest = 2;
            if (u + p + n == 2) rest = sign::kZero;
            return sign_sum(t, rest);
        }
        return sign::kUnknown;
    }
    if (u == 1 && smaller == 1) {
        const DepTerm* first_small = p < n ? first_p : first_n;
        std::uint8_t answer = sign_sum(r, pair_class(first_small, unknown[0]));
        if (answer == sign::kUnknown && p == n) answer = sign_sum(n1 == 0 ? 1 : 2, pair_class(first_p, unknown[0]));
        return answer;
    }
    if (u == 2 && smaller == 0) return sign_sum(r, pair_class(unknown[0], unknown[1]));
    return sign::kUnknown;
}

int MP_dep_range_disjoint(std::uint8_t first, std::uint8_t second, std::uint8_t step, const std::uint8_t* coefficient) {
    if (coefficient) step = sign_product(step, *coefficient);
    const bool up = step == 3 || step == 4 || step == 5;
    const bool down = step == 1 || step == 2 || step == 3;
    switch (first) {
        case 0:
            if (second == 1) return up;
            if (second == 5) return down;
            return 0;
        case 1:
            if (second == 0) return down;
            return second == 1;
        case 5:
            if (second == 0) return up;
            return second == 5;
        default:
            return 0;
    }
}

}  // namespace rzq::opt::sfg
