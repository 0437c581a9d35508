// Intrinsic assignment: the compatibility of the variable's and the
// expression's types (with the logical/numeric and character/national
// mixing extensions), the compile-time conversion of constant expressions,
// the shapes of the two sides and the assignment descriptor FE3 lowers.
#include <cstring>
#include <vector>

#include "front/const/convert.h"
#include "front/const/expression_copy.h"
#include "front/const/intrinsic_table.h"
#include "front/const/literals.h"
#include "front/const/services.h"
#include "front/sema/calls.h"
#include "front/sema/loop_records.h"
#include "front/sema/omp_directives.h"

namespace rzq::sema {

namespace {

inline constexpr int kAssignmentOperator = 27;
// A typeless constant with significant bits beyond the variable's size.
inline constexpr int kTypelessBitsDropped = 2318;

bool logical_code(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
// The signed integer, REAL and COMPLEX codes (the mixing matrix's numeric rows).
bool mixing_numeric(int t) { return (t >= 1 && t <= 4) || (t >= 9 && t <= 14); }
bool hollerith_target(int t) { return (t >= 1 && t <= 4) || (t >= 9 && t <= 11) || logical_code(t); }
bool typeless_code(int t) { return t >= 20 && t <= 22; }
bool character_code(int t) { return t == 17 || t == 19; }

bool is_constant(const void* x) { return scan::record_kind(x) == il::kind::kCnt; }

// An array entity, or an array-valued reference of one.
bool is_array_variable(const void* x, const Dco* d) {
    if (scan::record_kind(x) == il::kind::kVar)
        return (static_cast<const il::Var*>(x)->shape_flags & scan::kShapeArray) != 0;
    return scan::record_kind(x) == kDsbKind && d && d->shape;
}

struct Positions {
    const front::Dex* variable;
    const front::Dex* expression;
};

void at(int number, const front::Dex* token) {
    fe2_diagnose_entity_at(number, nullptr, token ? token->operand_line : nullptr,
                           token ? token->operand_column : 0);
}

// The character positions a side covers when they are constants: an
// entity's whole length, or a substring's constant bounds.
struct Range {
    const il::Var* entity = nullptr;
    std::int64_t first = 0, last = 0;
};

bool constant_int(const void* x, std::int64_t* out) {
    if (!is_constant(x)) return false;
    const auto* c = static_cast<const il::Cnt*>(x);
    if (c->type < 1 || c->type > 4) return false;
    *out = c->type == 4 ? static_cast<std::int64_t>(c->word_pair()) : static_cast<std::int32_t>(c->word(0));
    return true;
}

bool range_of(const void* x, Range& r) {
    const il::Var* v = nullptr;
    const Dsg* g = nullptr;
    if (scan::record_kind(x) == il::kind::kVar) {
        v = static_cast<const il::Var*>(x);
    } else if (scan::record_kind(x) == kDsbKind) {
        const auto* b = static_cast<const Dsb*>(x);
        if (b->subscripts) return false;
        v = b->entity;
        g = static_cast<const Dsg*>(b->substring);
    }
    if (!v || (v->type != 17 && v->type != 19)) return false;
    std::int64_t length = constant_length_value(v);
    if (length < 0) return false;
    if (v->type == 19) length /= 2;
    r.entity = v;
    r.first = 1;
    r.last = length;
    if (g) {
        if (g->start && !constant_int(g->start, &r.first)) return false;
        if (g->end && !constant_int(g->end, &r.last)) return false;
    }
    return true;
}

// The operands of a concatenation in order.
void concatenation_operands(const void* x, std::vector<const void*>& out) {
    if (scan::record_kind(x) == kDdyKind && static_cast<const Ddy*>(x)->op == op::kConcat) {
        const auto* n = static_cast<const Ddy*>(x);
        concatenation_operands(n->left, out);
        concatenation_operands(n->right, out);
        return;
    }
    out.push_back(x);
}

// 2358 when the expression reads character positions of the variable
// under the FORTRAN 77 rules of character moves.
void check_character_overlap(const AnalysedAssignment& a, const front::Dex* at_variable) {
    const driver::OptionBlock* o = fe2_options();
    if (!o || (o->language_level != '6' && o->language_level != '7') || o->z90move) return;
    const bool plain = scan::record_kind(a.variable) == il::kind::kVar && scan::record_kind(a.expression) == il::kind::kVar;
    if (plain) return;
    Range target;
    if (!range_of(a.variable, target)) return;
    Range source;
    if (range_of(a.expression, source)) {
        if (source.entity == target.entity && source.first <= target.last && target.first <= source.last)
            at(2358, at_variable);
        return;
    }
    std::vector<const void*> operands;
    concatenation_operands(a.expression, operands);
    if (operands.size() < 2) return;
    std::int64_t position = 1;
    for (const void* x : operands) {
        Range r;
        if (range_of(x, r) && r.entity == target.entity && position >= target.first && position <= target.last) {
            at(2358, at_variable);
            return;
        }
        const std::int64_t length = constant_length_value(x);
        if (length < 0 || position + length > INT32_MAX) return;
        position += length;
    }
}

// The assignment descriptor: the expression's descriptor with the
// variable's type as target type and the shape the assignment has. False
// after 2317 (an array expression assigned to a scalar).
bool store_descriptor(AnalysedAssignment& a, bool mixing, const Positions& p) {
    const Dco* v = a.variable_descriptor;
    const Dco* e = a.expression_descriptor;
    Dco* d = fe2_arena().make<Dco>(kDcoKind);
    *d = *e;
    d->next = nullptr;
    d->second_type = v->type;
    if (mixing) d->flags |= kDcoLogicalNumericMix;
    const bool v_varies = (v->flags & kDcoShapeNotConstant) != 0;
    const bool e_varies = (e->flags & kDcoShapeNotConstant) != 0;
    if (!e->shape && v->shape) {
        d->shape = v->shape;
        d->flags = static_cast<std::uint16_t>((d->flags & ~kDcoShapeNotConstant) |
                                              (v_varies ? kDcoShapeNotConstant : 0));
    } else if (!e->shape && !v->shape) {
        d->shape = nullptr;
    } else if (e->shape && !v->shape) {
        at(2317, p.variable);
        return false;
    } else {
        d->shape = (v_varies && !e_varies) ? e->shape : v->shape;
        if (e_varies && !v_varies) d->flags &= ~kDcoShapeNotConstant;
    }
    a.assignment_descriptor = d;
    return true;
}

// The operations an ATOMIC update may apply.
bool atomic_operation(int o) {
    return o == op::kPlus || o == op::kMinus || o == op::kTimes || o == op::kDivide || o == op::kAnd ||
           o == op::kOr || o == op::kEqv || o == op::kNeqv;
}

// MAX, MIN (and their specific names), IAND, IOR and IEOR.
bool atomic_intrinsic(int code) {
    namespace ic = front::intrinsic_code;
    return (code >= ic::kMax && code <= ic::kMin1) || (code >= ic::kIand && code <= ic::kIeor);
}

// True when the analysed values a and b are the same expression: the same
// entities, constants, operations and references of the same procedures.
bool same_value(const void* a, const void* b) {
    if (a == b) return true;
    if (!a || !b || scan::record_kind(a) != scan::record_kind(b)) return false;
    switch (scan::record_kind(a)) {
    case il::kind::kCnt: {
        const auto* x = static_cast<const il::Cnt*>(a);
        const auto* y = static_cast<const il::Cnt*>(b);
        if (x->type < 1 || x->type > 4 || x->type != y->type) return false;
        return x->type == 4 ? x->word_pair() == y->word_pair() : x->word(0) == y->word(0);
    }
    case kDdyKind: {
        const auto* x = static_cast<const Ddy*>(a);
        const auto* y = static_cast<const Ddy*>(b);
        return x->op == y->op && same_value(x->left, y->left) && same_value(x->right, y->right);
    }
    case kDsbKind: {
        const auto* x = static_cast<const Dsb*>(a);
        const auto* y = static_cast<const Dsb*>(b);
        return x->entity == y->entity && same_value(x->subscripts, y->subscripts) &&
               same_value(x->substring, y->substring);
    }
    case kDseKind: {
        const auto* x = static_cast<const Dse*>(a);
        const auto* y = static_cast<const Dse*>(b);
        for (; x && y; x = x->next, y = y->next)
            if (x->component != y->component || !same_value(x->subscripts, y->subscripts) ||
                !same_value(x->substring, y->substring))
                return false;
        return !x && !y;
    }
    case kDsuKind: {
        const auto* x = static_cast<const Dsu*>(a);
        const auto* y = static_cast<const Dsu*>(b);
        if (x->count != y->count || x->count < 0 || x->count > decl::kMaxRank) return false;
        for (int i = 0; i < x->count; ++i)
            if (!same_value(x->slots[i], y->slots[i])) return false;
        return true;
    }
    case kDasKind: {
        const auto* x = static_cast<const Das*>(a);
        const auto* y = static_cast<const Das*>(b);
        return x->flags == y->flags && same_value(x->lower, y->lower) && same_value(x->upper, y->upper) &&
               same_value(x->stride, y->stride);
    }
    case kDsgKind: {
        const auto* x = static_cast<const Dsg*>(a);
        const auto* y = static_cast<const Dsg*>(b);
        return same_value(x->start, y->start) && same_value(x->end, y->end);
    }
    case scan::kProcedureReferenceKind: {
        const auto* x = static_cast<const scan::ProcedureReference*>(a);
        const auto* y = static_cast<const scan::ProcedureReference*>(b);
        if (x->procedure_class != y->procedure_class ||
            (x->procedure_class == 1 ? x->intrinsic_code != y->intrinsic_code : !x->callee || x->callee != y->callee))
            return false;
        const scan::ActualArgument* p = x->arguments ? x->arguments->first : nullptr;
        const scan::ActualArgument* q = y->arguments ? y->arguments->first : nullptr;
        for (; p && q; p = p->next, q = q->next)
            if (!same_value(p->value, q->value)) return false;
        return !p && !q;
    }
    default: return false;
    }
}

// A designator as its parts: each an entity or component with its
// subscripts (null: none, or the whole array).
struct Part {
    const il::Var* entity;
    const void* subscripts;
};

bool designator_parts(const void* x, std::vector<Part>& out) {
    out.clear();
    switch (scan::record_kind(x)) {
    case il::kind::kVar: out.push_back({static_cast<const il::Var*>(x), nullptr}); return true;
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(x);
        out.push_back({b->entity, b->subscripts});
        return true;
    }
    case kDseKind:
        for (const Dse* p = static_cast<const Dse*>(x); p; p = p->next) out.push_back({p->component, p->subscripts});
        return true;
    default: return false;
    }
}

// True when designator x is the ATOMIC variable t, or (all) partial: an
// array or structure holding it, part of it unsubscripted.
bool covers(const std::vector<Part>& x, const std::vector<Part>& t, bool partial) {
    if (x.size() > t.size() || (!partial && x.size() != t.size())) return false;
    for (std::size_t k = 0; k < x.size(); ++k) {
        if (x[k].entity != t[k].entity) return false;
        if (!(partial && !x[k].subscripts) && !same_value(x[k].subscripts, t[k].subscripts)) return false;
    }
    return true;
}

// True when the analysed expression x references the ATOMIC variable t.
bool references_target(const void* x, const std::vector<Part>& t) {
    if (!x) return false;
    std::vector<Part> parts;
    if (designator_parts(x, parts) && covers(parts, t, true)) return true;
    switch (scan::record_kind(x)) {
    case kDsbKind: {
        const auto* b = static_cast<const Dsb*>(x);
        return references_target(b->subscripts, t) || references_target(b->substring, t);
    }
    case kDseKind:
        for (const Dse* p = static_cast<const Dse*>(x); p; p = p->next)
            if (references_target(p->subscripts, t) || references_target(p->substring, t)) return true;
        return false;
    case kDsuKind: {
        const auto* u = static_cast<const Dsu*>(x);
        for (int i = 0; i < u->count && i < decl::kMaxRank; ++i)
            if (references_target(u->slots[i], t)) return true;
        return false;
    }
    case kDasKind: {
        const auto* s = static_cast<const Das*>(x);
        return references_target(s->lower, t) || references_target(s->upper, t) || references_target(s->stride, t);
    }
    case kDsgKind: {
        const auto* g = static_cast<const Dsg*>(x);
        return references_target(g->start, t) || references_target(g->end, t);
    }
    case kDdyKind: {
        const auto* d = static_cast<const Ddy*>(x);
        if (d->op < op::kUnaryPlus || d->op > op::kEor) return false;
        return references_target(d->left, t) || references_target(d->right, t);
    }
    case scan::kProcedureReferenceKind: {
        const auto* r = static_cast<const scan::ProcedureReference*>(x);
        for (const scan::ActualArgument* a = r->arguments ? r->arguments->first : nullptr; a; a = a->next)
            if (references_target(a->value, t)) return true;
        return false;
    }
    default: return false;
    }
}

// The operands of e's chain of operation o (o associative), or e.
void chain_operands(const void* e, int o, std::vector<const void*>& out) {
    if (scan::record_kind(e) == kDdyKind && static_cast<const Ddy*>(e)->op == o &&
        static_cast<const Ddy*>(e)->right) {
        chain_operands(static_cast<const Ddy*>(e)->left, o, out);
        chain_operands(static_cast<const Ddy*>(e)->right, o, out);
        return;
    }
    out.push_back(e);
}

// True when the operand is the ATOMIC variable x: the same entity; for a
// component chain one of the same parts, part by part; for a subscripted
// reference one of the same array (subscripts are not compared).
bool atomic_operand_is(const void* operand, const void* x) {
    if (!operand || scan::record_kind(operand) != scan::record_kind(x)) return false;
    switch (scan::record_kind(x)) {
    case il::kind::kVar: return operand == x;
    case kDsbKind: return static_cast<const Dsb*>(operand)->entity == static_cast<const Dsb*>(x)->entity;
    case kDseKind: {
        const auto* a = static_cast<const Dse*>(operand);
        const auto* b = static_cast<const Dse*>(x);
        for (; a && b; a = a->next, b = b->next)
            if (a->component != b->component) return false;
        return !a && !b;
    }
    default: return false;
    }
}

// The forms of an ATOMIC update of x: x = x op e or x = e op x (op +, -, *,
// /, .AND., .OR., .EQV., .NEQV.; the operands of a chain of +, * or a
// logical operation in any order), x = f(x, e...) or f(e..., x) (f MAX,
// MIN, IAND, IOR, IEOR). For an entity x exactly one operand is x and no
// other references it; for an element or a component one operand is x and
// the others are not searched.
bool atomic_update_form(const void* e, const void* variable) {
    const int kind = scan::record_kind(variable);
    if (kind != il::kind::kVar && kind != kDsbKind && kind != kDseKind) return true;
    const bool entity = kind == il::kind::kVar;
    const std::vector<Part> t{{static_cast<const il::Var*>(variable), nullptr}};
    std::vector<const void*> operands;
    if (scan::record_kind(e) == kDdyKind) {
        const auto* d = static_cast<const Ddy*>(e);
        if (!atomic_operation(d->op) || !d->left || !d->right) return false;
        if (d->op == op::kMinus || d->op == op::kDivide) operands = {d->left, d->right};
        else chain_operands(d, d->op, operands);
    } else if (scan::record_kind(e) == scan::kProcedureReferenceKind) {
        const auto* r = static_cast<const scan::ProcedureReference*>(e);
        if (r->procedure_class != 1 || !atomic_intrinsic(r->intrinsic_code) || !r->arguments) return false;
        for (const scan::ActualArgument* a = r->arguments->first; a; a = a->next) operands.push_back(a->value);
    } else {
        return false;
    }
    int own = 0, others = 0;
    for (const void* x : operands) {
        if (atomic_operand_is(x, variable)) ++own;
        else if (entity && references_target(x, t)) ++others;
    }
    return entity ? own == 1 && others == 0 : own > 0;
}

// Message 2811 at the ATOMIC directive.
void report_atomic_form() {
    Fe2UnitState& u = fe2_unit_state();
    const void* saved = u.fe2_position;
    const auto nesting = u.expression_nesting;
    u.fe2_position = omp_state().atomic_position ? omp_state().atomic_position : saved;
    u.expression_nesting = 0;
    fe2_diagnose_entity(2811, nullptr);
    u.fe2_position = saved;
    u.expression_nesting = nesting;
}

}  // namespace

const void* character_constant_to_logical1(const void* constant) {
    const auto* c = static_cast<const il::Cnt*>(constant);
    const std::uint32_t length = c->char_length();
    const std::uint32_t word = length ? static_cast<std::uint8_t>(c->char_text()[length - 1]) : ' ';
    return front::make_constant(15, 0, &word);
}

void check_intrinsic_assignment(AnalysedAssignment& a) {
    const Positions p{a.target_tokens, a.expression_tokens};
    if (!a.variable_descriptor || !a.expression_descriptor) return;
    if ((fe2_unit_state().fe2_mode_flags & mode::kAfterAtomic) &&
        (a.variable_descriptor->shape || !atomic_update_form(a.expression, a.variable))) {
        report_atomic_form();
        return;
    }
    // The run time keeps ATOMIC locks for numeric and LOGICAL variables only.
    if ((fe2_unit_state().fe2_mode_flags & mode::kAfterAtomic) &&
        !mixing_numeric(a.variable_descriptor->type) && !logical_code(a.variable_descriptor->type)) {
        at(2820, p.variable);
        return;
    }
    if (a.code == scan::code::kPointerAssignment) {
        if (check_pointer_assignment(a)) return;
        store_descriptor(a, false, p);
        return;
    }
    const int vt = a.variable_descriptor->type;
    const int et = a.expression_descriptor->type;
    if (vt == front::kDerived || constructor_type_class(vt) != constructor_type_class(et)) {
        int stop = 0;
        if (resolve_defined_assignment(a, &stop) == 0 || stop || fe2_statement_state().current_statement != &a)
            return;
    }
    if (vt == front::kDerived && et == front::kDerived) {
        const Dco* vd = a.variable_descriptor;
        const Dco* ed = a.expression_descriptor;
        const void* want = vd->derived_type ? vd->derived_type : expression_derived_type(a.variable);
        const void* given = ed->derived_type ? ed->derived_type : expression_derived_type(a.expression);
        if (want && given && want != given && front::trees_equal(want, given) != 0) {
            at(2316, p.variable);
            return;
        }
    }
    const bool array_variable = is_array_variable(a.variable, a.variable_descriptor);
    bool mixing = false;
    int result = 0;
    if (front::operation_result_type(&result, kAssignmentOperator, vt, et) != 0) {
        // An array component (`h%p`) is an array variable as a section is.
        const bool array_target = array_variable || (scan::record_kind(a.variable) == kDseKind &&
                                                     a.variable_descriptor && a.variable_descriptor->shape);
        if (managed_target() || array_target) {
            at(2316, p.variable);
            return;
        }
        if ((vt == 17 && et == 19) || (vt == 19 && et == 17)) {
            at(510, p.variable);
        } else if ((logical_code(vt) && mixing_numeric(et)) || (logical_code(et) && mixing_numeric(vt))) {
            at(511, p.variable);
            mixing = true;
        } else {
            at(2316, p.variable);
            return;
        }
    } else if (et == 17 && is_constant(a.expression) && hollerith_target(vt)) {
        if (array_variable) {
            at(2316, p.variable);
            return;
        }
        at(510, p.variable);
        a.expression = vt == 15 ? character_constant_to_logical1(a.expression)
                                : character_constant_to_type(vt, a.expression);
        a.expression_descriptor = new_value_descriptor(17, vt, nullptr);
    } else if (typeless_code(et)) {
        if (character_code(vt)) {
            at(2316, p.variable);
            return;
        }
        if (is_constant(a.expression) && !front::typeless_bits_fit(static_cast<const il::Cnt*>(a.expression), vt))
            at(kTypelessBitsDropped, p.variable);
        if (is_constant(a.expression))
            if (il::Cnt* c = front::convert_constant(static_cast<const il::Cnt*>(a.expression), vt, 0,
                                                     constant_area(), nullptr, 0))
                a.expression = c;
        a.expression_descriptor = new_value_descriptor(vt, vt, a.expression_descriptor->shape);
    } else if (et == 17 && vt != 17) {
        at(2316, p.variable);
        return;
    } else if ((vt == 17 && et == 17) || (vt == 19 && et == 19)) {
        check_character_overlap(a, p.variable);
    } else if (is_constant(a.expression) && !character_code(et)) {
        const auto* c = static_cast<const il::Cnt*>(a.expression);
        if (et != vt) {
            const int mark = (c->flags & front::fe_cnt_flag::kMarked) ? 1 : 0;
            if (il::Cnt* converted = front::convert_constant(c, vt, 0, constant_area(), nullptr, mark)) {
                a.expression = converted;
                a.expression_descriptor = new_value_descriptor(et, vt, nullptr);
            } else {
                at(2314, p.variable);
            }
        }
    }
    Dys* shape = nullptr;
    conform_operand_shapes(&shape, a.variable, a.expression, 1);
    if (a.variable_descriptor->shape || a.expression_descriptor->shape)
        fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
    if (shape && (shape->flags & kShapeMismatch)) {
        at(2317, p.variable);
        return;
    }
    // A whole array component has its declared extents, not laid out yet.
    if ((scan::record_kind(a.variable) == kDseKind || scan::record_kind(a.expression) == kDseKind) &&
        constant_extents_differ(declared_operand_shape(a.variable), declared_operand_shape(a.expression))) {
        at(2317, p.variable);
        return;
    }
    // Under a WHERE mask the target has the mask's shape (a scalar has none).
    if (fe2_statement_state().where_mask && !array_variable && !a.variable_descriptor->shape) {
        at(2393, p.variable);
        return;
    }
    if (const void* mask = fe2_statement_state().where_mask; mask && array_variable) {
        Dys* masked = conform_operand_shapes(nullptr, mask, a.variable, 1);
        if (masked && (masked->flags & kShapeMismatch)) {
            at(2393, p.variable);
            return;
        }
    }
    store_descriptor(a, mixing, p);
}

}  // namespace rzq::sema
