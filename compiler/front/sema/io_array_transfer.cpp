// Implied-DO nests of I/O lists handed to the run time as one array item:
// the decision on the nest's tokens (integer DO variables and parameters,
// array elements of constant shape whose subscripts are linear in the
// nest's DO variables) and the terms of each item's subscripts.
#include <map>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/const/expression_copy.h"
#include "front/scan/specification_items.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {

inline constexpr std::uint8_t kUnaryPlus = 1, kUnaryMinus = 2, kPlus = 3, kMinus = 4, kTimes = 5, kDivide = 6,
                              kPower = 7;
inline constexpr std::uint8_t kComma = 21, kOpenParen = 32, kClose = 37, kEnd = 48, kSubscriptHead = 29;
inline constexpr int kMaxLevels = 7;   // eight levels run as loops
inline constexpr int kMaxItems = 8;

const il::Var* variable_of(const scan::ImpliedDoControl* c) {
    const scan::ScopeEntry* e = c ? c->do_variable : nullptr;
    return e && scan::record_kind(e->object) == il::kind::kVar ? static_cast<const il::Var*>(e->object) : nullptr;
}

bool integer_kind(int t) { return t == 2 || t == 3; }
bool small_integer(int t) { return t >= 1 && t <= 3; }

bool dummy(const il::Var* v) { return v->storage_class == scan::kStorageDummy || (v->flags1 & scan::kVar1Dummy); }

bool nest_variable(const ArrayTransferNest& n, const il::Var* v) {
    for (int l = 0; l < n.depth; ++l)
        if (variable_of(n.levels[l]) == v) return true;
    return false;
}

// A scalar integer constant or variable token.
bool integer_operand(const front::Dex* t) {
    if (t->form != 0 || !t->operand) return false;
    switch (scan::record_kind(t->operand)) {
    case il::kind::kCnt: return small_integer(static_cast<const il::Cnt*>(t->operand)->type);
    case il::kind::kVar: {
        const auto* v = static_cast<const il::Var*>(t->operand);
        return small_integer(v->type) && !is_array_entity(v);
    }
    default: return false;
    }
}

// A loop parameter: integer constants and scalar variables with the
// arithmetic operators, no dummy argument and no DO variable of the nest.
bool plain_parameter(const front::Dex* tokens, const ArrayTransferNest& n, bool input) {
    if (!tokens) return true;
    for (const front::Dex* t = tokens; t; t = t->next) {
        if (!t->operand) {
            if (t->form != 0 || (t->op != kUnaryMinus && t->op != kUnaryPlus && t->op != kOpenParen)) return false;
            continue;
        }
        if (!integer_operand(t)) return false;
        if (scan::record_kind(t->operand) == il::kind::kVar) {
            const auto* v = static_cast<const il::Var*>(t->operand);
            if (dummy(v) || nest_variable(n, v) || (input && may_alias_variable(v))) return false;
        }
        if (t->op == kEnd) return true;
        if (t->op < kPlus || (t->op > kPower && t->op != kClose)) return false;
    }
    return false;
}

// The array of an item token: an element of an explicit-shape array of
// constant extents that is neither a dummy nor of derived or character type.
const il::Var* element_array(const front::Dex* t, bool input) {
    if (t->form != front::dex_form::kElement || (t->op != kComma && t->op != scan::kIoImpliedDoClose)) return nullptr;
    const auto* head = static_cast<const front::Dex*>(t->operand);
    if (!head || head->op != kSubscriptHead || scan::record_kind(head->operand) != il::kind::kVar) return nullptr;
    const auto* v = static_cast<const il::Var*>(head->operand);
    if (!is_array_entity(v) || dummy(v) || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) return nullptr;
    // COMPLEX elements are lowered as their two parts: they run as loops.
    if (v->type < 1 || v->type > 16 || (v->type >= 12 && v->type <= 14) || (input && may_alias_variable(v)))
        return nullptr;
    const decl::ArraySpec* spec = array_spec(v);
    if (!spec || spec->shape || (spec->shape2 & decl::kShapeDeferred) || !spec->extents ||
        spec->extents->not_constant || spec->rank != head->item_count)
        return nullptr;
    for (std::uint32_t d = 0; d < spec->rank; ++d)
        if (scan::record_kind(spec->extents->extents[d]) != il::kind::kCnt) return nullptr;
    return v;
}

// The coefficients of the nest's DO variables in one subscript (tokens up
// to its separator); false when the subscript is not linear in them.
bool subscript_terms(const front::Dex*& t, const ArrayTransferNest& n, std::map<const il::Var*, std::int64_t>& out) {
    std::int64_t sign = 1, product = 1;
    const il::Var* variable = nullptr;
    bool other = false, divided = false;
    for (; t; t = t->next) {
        if (!integer_operand(t)) return false;
        if (scan::record_kind(t->operand) == il::kind::kCnt) {
            product *= front::integer_value(static_cast<const il::Cnt*>(t->operand));
        } else {
            const auto* v = static_cast<const il::Var*>(t->operand);
            if (may_alias_variable(v)) return false;
            if (nest_variable(n, v)) {
                if (variable || other) return false;
                variable = v;
            } else {
                if (variable) return false;
                other = true;
            }
        }
        switch (t->op) {
        case kTimes: continue;
        case kDivide: case kPower:
            if (variable) return false;
            divided = true;
            continue;
        case kPlus: case kMinus: case kComma: case kClose:
            if (variable) {
                if (divided) return false;
                out[variable] += sign * product;
            }
            if (t->op == kComma || t->op == kClose) return true;
            sign = t->op == kMinus ? -1 : 1;
            product = 1;
            variable = nullptr;
            other = divided = false;
            continue;
        default: return false;
        }
    }
    return false;
}

bool linear_item(const front::Dex* item, const ArrayTransferNest& n, std::map<const il::Var*, std::int64_t>* terms,
                 int subscripts) {
    const auto* head = static_cast<const front::Dex*>(item->operand);
    const front::Dex* t = head->next;
    for (int d = 0; d < subscripts; ++d) {
        std::map<const il::Var*, std::int64_t> one;
        if (!t || !subscript_terms(t, n, one)) return false;
        if (terms) terms[d] = one;
        if (t->op == kClose) return d + 1 == subscripts && !t->next;
        t = t->next;
    }
    return false;
}

const il::Cnt* int4(std::int64_t v) {
    const std::uint32_t w = static_cast<std::uint32_t>(v);
    return front::make_constant(3, 0, &w);
}

}  // namespace

int implied_do_as_array_transfer(int code, front::Dex* open, ArrayTransferNest& n) {
    n = ArrayTransferNest{};
    if (managed_target() || run_time_checks_on(fe2_options())) return 0;
    const bool input = code == 53 || code == 150 || code == 152 || code == 154 || code == 156 || code == 158 ||
                       code == 160 || code == 162 || code == 164 || code == 166 || code == 168;
    front::Dex* t = open;
    // The openings, outermost first: each level's list holds only the next.
    for (; t && t->op == scan::kIoImpliedDoOpen && t->form == 0 &&
           scan::record_kind(t->operand) == scan::kImpliedDoControlKind;
         t = t->next) {
        if (n.depth == kMaxLevels) return 0;
        n.levels[n.depth++] = static_cast<const scan::ImpliedDoControl*>(t->operand);
    }
    for (int l = 0; l < n.depth; ++l) {
        const scan::ImpliedDoControl* c = n.levels[l];
        const il::Var* v = variable_of(c);
        if (!v || !integer_kind(v->type) || may_alias_variable(v) || is_array_entity(v) || !c->start || !c->end)
            return 0;
    }
    for (int l = 0; l < n.depth; ++l) {
        const scan::ImpliedDoControl* c = n.levels[l];
        if (!plain_parameter(c->start, n, input) || !plain_parameter(c->end, n, input) ||
            !plain_parameter(c->step, n, input))
            return 0;
    }
    // The items of the innermost list: array elements; the last closes it.
    for (; t; t = t->next) {
        if (n.count == kMaxItems) return 0;
        const il::Var* array = element_array(t, input);
        if (!array || !linear_item(t, n, nullptr, static_cast<int>(array_spec(array)->rank))) return 0;
        n.items[n.count++] = t;
        if (t->op == scan::kIoImpliedDoClose) break;
    }
    if (!t || n.count == 0) return 0;
    // The closings of the outer levels.
    n.last = t;
    for (int l = 1; l < n.depth; ++l) {
        front::Dex* c = n.last->next;
        if (!c || c->form != 0 || c->operand || c->op != scan::kIoImpliedDoClose) return 0;
        n.last = c;
    }
    // An array read into must not be read twice in the nest.
    if (input)
        for (int i = 0; i < n.count; ++i)
            for (int k = i + 1; k < n.count; ++k)
                if (static_cast<const front::Dex*>(n.items[i]->operand)->operand ==
                    static_cast<const front::Dex*>(n.items[k]->operand)->operand)
                    return 0;
    return 1;
}

Dsu* linear_do_terms(const front::Dex* item, const ArrayTransferNest& n) {
    const auto* head = static_cast<const front::Dex*>(item->operand);
    const int rank = static_cast<int>(head->item_count);
    std::map<const il::Var*, std::int64_t> terms[decl::kMaxRank];
    if (rank > decl::kMaxRank || !linear_item(item, n, terms, rank)) return nullptr;
    auto* dsu = fe2_arena().make<Dsu>(kDsuKind);
    dsu->count = static_cast<std::int16_t>(rank);
    for (int d = 0; d < rank; ++d) {
        Dss* chain = nullptr;
        // In the nest's order, outermost first.
        for (int l = n.depth - 1; l >= 0; --l) {
            auto* v = const_cast<il::Var*>(variable_of(n.levels[l]));
            auto f = terms[d].find(v);
            if (f == terms[d].end() || f->second == 0) continue;
            auto* r = fe2_arena().make<Dss>(kDssKind);
            r->variable = v;
            r->expression = int4(f->second);
            r->next = chain;
            chain = r;
        }
        dsu->slots[d] = chain;
    }
    return dsu;
}

}  // namespace rzq::sema
