// The extents and lower bounds of an explicit-shape function result
// rebuilt from the actual arguments of one reference, for FE3 to allocate
// the result; and the test that a bound can be rebuilt from the dummies.
#include "front/const/bound_inquiry.h"
#include "front/scan/declared_sizes.h"
#include "front/sema/fe2.h"
#include "front/sema/procedure_references.h"

namespace rzq::sema {

namespace {

constexpr int kAdd = 3, kSubtract = 4, kMultiply = 5;

// The value of a bound slot: its one node's operand, unwrapped.
const void* bound_value(const front::Dex* d) {
    if (!d || d->next || d->form != front::dex_form::kOperand) return nullptr;
    const void* o = d->operand;
    if (scan::record_kind(o) == kWrappedValueKind && static_cast<const WrappedValue*>(o)->op == kWrappedValueOperator)
        o = static_cast<const WrappedValue*>(o)->operand;
    return o;
}

bool is_constant(const void* v) {
    std::int64_t x = 0;
    return v && scan::record_kind(v) == il::kind::kCnt && decl::integer_constant_value(v, &x);
}

int dummy_position(const il::Pud& u, const il::Var* v) {
    int p = 1;
    for (const front::Der* c = u.dummy_list; c; c = c->next, ++p)
        if (c->object == v) return p;
    return 0;
}

scan::ActualArgument* actual_at(const scan::ProcedureReference& r, int position) {
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (a->position == position) return a;
    return nullptr;
}

bool address64() { return (fe2_unit_state().fe2_mode_flags & kModeAddress64) != 0; }

Ddy* difference_node(const void* left, const void* right, bool wide) {
    auto* n = fe2_arena().make<Ddy>(kDdyKind);
    n->op = op::kMinus;
    const int type = wide || address64() ? 4 : 3;
    n->descriptor = new_value_descriptor(type, type, nullptr);
    n->left = left;
    n->right = right;
    return n;
}

// The actual entry of a dummy, or null when the dummy is not the unit's.
const void* actual_of(const scan::ProcedureReference& r, const il::Pud& u, const void* bound) {
    if (scan::record_kind(bound) != il::kind::kVar) return nullptr;
    const int p = dummy_position(u, static_cast<const il::Var*>(bound));
    return p ? actual_at(r, p) : nullptr;
}

// upper - (lower - 1), with the lower bound's own expression in *lower_out.
bool extent_expression(const scan::ProcedureReference& r, const il::Pud& u, const front::Dex* lower,
                       const front::Dex* upper, const void** extent, const void** lower_out) {
    const void* lo = bound_value(lower);
    const void* hi = bound_value(upper);
    const void* d = nullptr;
    if (is_constant(lo)) {
        *lower_out = lo;
        il::Cnt* folded = nullptr;
        if (decl::fold_integers(&folded, lo, make_address_constant(1), kSubtract) == 0 && folded) d = folded;
        else d = difference_node(lo, make_address_constant(1), false);
    } else if (const void* a = actual_of(r, u, lo)) {
        d = difference_node(a, make_address_constant(1), static_cast<const il::Var*>(lo)->type == 4);
        *lower_out = a;
    } else {
        return false;
    }
    if (is_constant(hi)) {
        il::Cnt* folded = nullptr;
        if (is_constant(d) && decl::fold_integers(&folded, hi, d, kSubtract) == 0 && folded) *extent = folded;
        else *extent = difference_node(hi, d, false);
        return true;
    }
    if (const void* a = actual_of(r, u, hi)) {
        *extent = difference_node(a, d, static_cast<const il::Var*>(hi)->type == 4);
        return true;
    }
    return false;
}

constexpr std::uint8_t kParenOpen = 30;
constexpr int kGroupDepthLimit = 32;

// Whether a bound's chain holds an intrinsic reference, a component
// reference or an element and none of the inquiry records a module file
// makes (those the caller reads itself).
bool holds_reference_only(const front::Dex* first, int depth, bool* reference) {
    if (depth > kGroupDepthLimit) return false;
    for (const front::Dex* d = first; d; d = d->next) {
        if (d->form == front::dex_form::kProcedure || d->form == front::dex_form::kComponents ||
            d->form == front::dex_form::kElement) {
            *reference = true;
        } else if (d->form == front::dex_form::kParenthesised) {
            const auto* head = static_cast<const front::Dex*>(d->operand);
            if (!head || head->op != kParenOpen || !holds_reference_only(head->next, depth + 1, reference)) return false;
        } else if (scan::record_kind(d->operand) == decl::kBoundInquiryKind) {
            return false;
        }
    }
    return true;
}

}  // namespace

int prepare_result_bound_references(il::Pud& u) {
    il::Var* result = u.result;
    if (!result || !(result->shape_flags & scan::kShapeArray) ||
        (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
        return 0;
    auto* spec = const_cast<decl::ArraySpec*>(array_spec(result));
    if (!spec || !spec->bounds || !spec->extents || !spec->extents->not_constant || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return 0;
    Fe2UnitState& s = fe2_unit_state();
    il::Var* const saved = s.entity_under_completion;
    s.entity_under_completion = result;
    int failed = 0;
    for (std::uint32_t k = 0; k < 2 * spec->rank && !failed; ++k) {
        front::Dex* slot = spec->bounds->bounds[k];
        bool reference = false;
        if (!slot || spec->extents->extents[k / 2] || scan::record_kind(slot->operand) == kWrappedValueKind ||
            !holds_reference_only(slot, 0, &reference) || !reference)
            continue;
        failed = prepare_bound_expression(u, slot);
    }
    s.entity_under_completion = saved;
    return failed;
}

int is_restricted_expression(const void* x, const il::Pud& unit) {
    if (is_constant(x)) return 0;
    switch (scan::record_kind(x)) {
    case il::kind::kVar: {
        const auto* v = static_cast<const il::Var*>(x);
        if ((v->flags2 & scan::kVar2Pointer) || !(v->flags1 & scan::kVar1Dummy)) return 1;
        return dummy_position(unit, v) ? 0 : 1;
    }
    case scan::kProcedureReferenceKind:
        return static_cast<const scan::ProcedureReference*>(x)->procedure_class == 1 ? 1 : 0;
    default: return 1;
    }
}

int prepare_result_length(il::Pud& u) {
    il::Var* result = u.result;
    if (!result || (result->type != il::type::kChar && result->type != il::type::kNchar) || !result->descriptor ||
        scan::record_kind(result->descriptor->size) != front::kExpressionKind)
        return 0;
    auto* slot = static_cast<front::Dex*>(static_cast<void*>(result->descriptor->size));
    if (scan::record_kind(slot->operand) == kWrappedValueKind) return 0;
    Fe2UnitState& s = fe2_unit_state();
    il::Var* const saved = s.entity_under_completion;
    s.entity_under_completion = result;
    const int failed = prepare_bound_expression(u, slot);
    s.entity_under_completion = saved;
    return failed;
}

int complete_interface_result_extents(il::Pud& u) {
    il::Var* result = u.result;
    if (!(u.flags & scan::kUnitInterfaceBody) || !result || !(result->shape_flags & scan::kShapeArray) ||
        (result->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
        return 0;
    auto* spec = const_cast<decl::ArraySpec*>(array_spec(result));
    if (!spec || spec->extents || !spec->bounds || !(spec->shape2 & decl::kShapeExplicit) || spec->rank < 1 ||
        spec->rank > static_cast<std::uint32_t>(decl::kMaxRank))
        return 0;
    const int rank = static_cast<int>(spec->rank);
    Fe2UnitState& s = fe2_unit_state();
    il::Var* const saved = s.entity_under_completion;
    s.entity_under_completion = result;
    int failed = 0;
    for (int k = 0; k < 2 * rank && !failed; ++k) failed = prepare_bound_expression(u, spec->bounds->bounds[k]);
    s.entity_under_completion = saved;
    if (failed) return 1;
    auto* extents = fe2_arena().make<decl::ExtentList>(decl::kExtentListKind);
    extents->rank = spec->rank;
    const void* count = make_address_constant(1);
    for (int i = 0; i < rank; ++i) {
        const void* lower = spec->bounds->bounds[2 * i] ? bound_value(spec->bounds->bounds[2 * i]) : make_address_constant(1);
        const void* upper = bound_value(spec->bounds->bounds[2 * i + 1]);
        il::Cnt* span = nullptr;
        il::Cnt* extent = nullptr;
        std::int64_t n = 0;
        if (!is_constant(lower) || !is_constant(upper) || decl::fold_integers(&span, upper, lower, kSubtract) || !span ||
            !decl::integer_constant_value(span, &n) || decl::fold_integers(&extent, make_address_constant(n < 0 ? -1 : n),
                                                                           make_address_constant(1), kAdd) || !extent) {
            extents->not_constant = 1;
            continue;
        }
        extents->extents[i] = extent;
        il::Cnt* product = nullptr;
        if (count && decl::fold_integers(&product, count, extent, kMultiply) == 0 && product) count = product;
        else count = nullptr;
    }
    extents->element_count = extents->not_constant ? nullptr : count;
    spec->extents = extents;
    return 0;
}

void substitute_result_bounds(scan::ProcedureReference& r) {
    const auto* d = static_cast<const Dco*>(r.result);
    if (!d || !d->shape || scan::record_kind(r.defining_procedure) != il::kind::kPud) return;
    const auto& u = *static_cast<const il::Pud*>(r.defining_procedure);
    const il::Var* result = u.result;
    if (!result || (result->flags2 & scan::kVar2Pointer)) return;
    const decl::ArraySpec* spec = array_spec(result);
    if (!spec || !spec->bounds || !spec->extents || !(spec->shape2 & decl::kShapeExplicit)) return;
    const int rank = static_cast<int>(spec->rank);
    // Every bound of a dimension without a constant extent must come from the dummies.
    for (int i = 0; i < rank; ++i)
        if (!spec->extents->extents[i] &&
            (is_restricted_expression(bound_value(spec->bounds->bounds[2 * i]), u) ||
             is_restricted_expression(bound_value(spec->bounds->bounds[2 * i + 1]), u)))
            return;
    auto* extents = fe2_arena().make<decl::ExtentList>(decl::kExtentListKind);
    auto* lowers = fe2_arena().make<decl::BoundsArray>(decl::kBoundsArrayKind);
    extents->rank = lowers->rank = spec->rank;
    extents->element_count = spec->extents->element_count;
    for (int i = 0; i < rank; ++i) {
        const void* lower = bound_value(spec->bounds->bounds[2 * i]);
        const void* extent = spec->extents->extents[i];
        if (!extent) {
            extents->not_constant = 1;
            if (!extent_expression(r, u, spec->bounds->bounds[2 * i], spec->bounds->bounds[2 * i + 1], &extent,
                                   &lower))
                return;
        }
        extents->extents[i] = extent;
        auto* node = fe2_arena().make<front::Dex>(front::kExpressionKind);
        node->op = 48;
        node->operand = const_cast<void*>(lower);
        lowers->bounds[2 * i] = node;
    }
    r.result_extents = extents;
    r.result_lower_bounds = lowers;
}

}  // namespace rzq::sema
