// Intrinsic binary and unary operations: the operand-type rules with the
// mixing extensions (logical operands in arithmetic, character constants
// compared with numbers, national and default character mixed, typeless
// constants), shape conformance, and the operation nodes with their
// precision marks and left-leaning concatenation chains.
#include <cstring>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fold.h"
#include "front/const/intrinsic_eval.h"
#include "front/const/literals.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/intrinsic_references.h"

namespace rzq::sema {

namespace {

int operator_class(int op) {
    if (op >= 3 && op <= 7) return 1;
    if (op >= 8 && op <= 13) return 2;
    if ((op >= 15 && op <= 19) || op == 34) return 3;
    if (op == 20) return 4;
    return 0;
}

int operator_mixing_class(int op) {
    if (op >= 3 && op <= 6) return 1;
    if (op == 7) return 2;
    if (op == 8 || op == 9) return 3;
    if (op >= 10 && op <= 13) return 4;
    return 0;
}

int mixing_row(int t) {
    switch (t) {
    case 15: return 1;
    case 16: return 2;
    case 2: return 3;
    case 3: return 4;
    case 9: return 5;
    case 10: return 6;
    case 11: return 7;
    case 12: return 8;
    case 13: return 9;
    case 14: return 10;
    case 4: return 11;
    case 25: return 12;
    case 26: return 13;
    case 1: return 14;
    default: return 0;
    }
}

constexpr std::uint8_t kRuleLogical[14] = {1, 1, 1, 1, 1, 1, 1, 4, 4, 4, 1, 1, 1, 1};
constexpr std::uint8_t kRuleLogical4[14] = {2, 2, 2, 2, 2, 2, 2, 3, 3, 3, 2, 2, 2, 2};
constexpr std::uint8_t kRuleNumber[14] = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0};
constexpr std::uint8_t kRuleComplex[14] = {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 3, 0};

int mixing_rule(int row, int column) {
    if (row == 0 || column == 0) return 0;
    const std::uint8_t* r = nullptr;
    switch (row) {
    case 1: case 12: case 13: r = kRuleLogical; break;
    case 2: r = kRuleLogical4; break;
    case 8: case 9: case 10: r = kRuleComplex; break;
    default: r = kRuleNumber; break;
    }
    return r[column - 1];
}

constexpr std::uint8_t kMixingResult[15][14] = {
    {0},
    {15, 3, 2, 3, 9, 10, 11, 12, 13, 14, 4, 2, 4, 1},
    {3, 3, 3, 3, 9, 10, 11, 12, 13, 14, 4, 3, 4, 3},
    {2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 0},
    {3, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 0},
    {9, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 0},
    {10, 10, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, 10, 0},
    {11, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 11, 11, 0},
    {12, 12, 0, 0, 0, 0, 0, 0, 0, 0, 0, 12, 12, 0},
    {13, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0, 13, 13, 0},
    {14, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 14, 14, 0},
    {4, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 0},
    {2, 3, 2, 3, 9, 10, 11, 12, 13, 14, 4, 2, 4, 2},
    {4, 4, 4, 4, 9, 10, 11, 12, 13, 14, 4, 4, 4, 4},
    {1, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 4, 0},
};

bool mixing_allowed(int v, int m) {
    switch (v) {
    case 1: return m != 2;
    case 2: return true;
    case 3: return m != 4;
    case 4: return m != 2 && m != 4;
    default: return false;
    }
}

bool character_comparable(int t) {
    return (t >= 1 && t <= 4) || (t >= 9 && t <= 12) || t == 15 || t == 16 || t == 25 || t == 26;
}
bool logical_type(int t) { return t == 15 || t == 16 || t == 25 || t == 26; }
bool typeless(int t) { return t >= 20 && t <= 22; }

int operand_class(int t) {
    switch (t) {
    case 1: return 0;
    case 2: return 1;
    case 3: return 2;
    case 4: return 3;
    case 9: return 4;
    case 10: return 5;
    case 11: return 6;
    case 12: return 7;
    case 13: return 8;
    case 14: return 9;
    case 15: case 16: case 25: case 26: return 40;
    case 17: return 60;
    case 19: return 80;
    case 18: return 100;
    case 20: return 120;
    case 21: return 140;
    case 22: return 150;
    default: return 255;
    }
}

int operator_check_class(int op) {
    if (op >= 1 && op <= 7) return 1;
    if (op >= 8 && op <= 13) return 2;
    if ((op >= 14 && op <= 19) || op == 34) return 3;
    if (op == 20) return 4;
    return 0;
}

int unary_operand_class(int t) {
    if (t >= 1 && t <= 14) return 0;
    if (logical_type(t)) return 1;
    return 2;
}

bool is_constant(const void* x) { return scan::record_kind(x) == il::kind::kCnt; }

// The replacement of a named-constant operand by its value.
const void* constant_value(const void* x) {
    if (is_named_constant_operand(x)) return named_constant_value(*static_cast<const il::Var*>(x));
    return x;
}

// The constant a numeric inquiry reference (DIGITS, HUGE, ...) of the
// operand's type stands for, else the operand.
const void* inquiry_value(const void* x, int type) {
    if (scan::record_kind(x) != scan::kProcedureReferenceKind) return x;
    const auto& r = *static_cast<const scan::ProcedureReference*>(x);
    if (r.procedure_class != 1 || !(r.flags & kDfrInquiry) || !r.arguments || !r.arguments->first) return x;
    const auto* d = static_cast<const Dco*>(r.arguments->first->descriptor);
    const il::Cnt* c = d ? front::numeric_inquiry_value(r.intrinsic_code, d->type) : nullptr;
    return c && c->type == type ? c : x;
}

std::uint32_t type_bytes(int t) {
    switch (t) {
    case 1: case 5: case 15: return 1;
    case 2: case 6: case 25: return 2;
    case 3: case 7: case 9: case 16: return 4;
    case 4: case 8: case 10: case 12: case 26: return 8;
    case 11: case 13: return 16;
    case 14: return 32;
    default: return 0;
    }
}

// A character constant as a value of the type: INTEGER(1) and INTEGER(2)
// from its first characters, sign-extended; LOGICAL(1) and LOGICAL(2) with
// them in the high bytes; every other type with its first characters as
// the value's bytes, blank-padded to the type's size (a COMPLEX(8) value
// likewise, its text read no further than its length).
}  // namespace

const void* character_constant_to_type(int type, const void* x) {
    const auto* c = static_cast<const il::Cnt*>(x);
    const std::uint32_t length = c->char_length();
    const auto at = [&](std::uint32_t i) -> std::uint8_t {
        return i < length ? static_cast<std::uint8_t>(c->char_text()[i]) : ' ';
    };
    unsigned char bytes[32] = {};
    std::uint32_t word = 0;
    switch (type) {
    case 1: word = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int8_t>(at(0)))); break;
    case 2: {
        const auto half = static_cast<std::uint16_t>(at(0) | (at(1) << 8));
        word = static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<std::int16_t>(half)));
        break;
    }
    case 15: word = static_cast<std::uint32_t>(at(0)) << 24; break;
    case 25: word = (static_cast<std::uint32_t>(at(0)) << 16) | (static_cast<std::uint32_t>(at(1)) << 24); break;
    default: {
        const std::uint32_t n = type_bytes(type);
        if (!n) return x;
        for (std::uint32_t i = 0; i < n; ++i) bytes[i] = at(i);
        return front::make_constant(type, 0, bytes);
    }
    }
    std::memcpy(bytes, &word, sizeof word);
    return front::make_constant(type, 0, bytes);
}

namespace {

// A character constant's last four characters as a logical value; a
// LOGICAL(1) compares them reversed.
const void* reinterpret_constant(const void* x, int type) {
    const auto* c = static_cast<const il::Cnt*>(x);
    if (type == 3) {
        const std::uint32_t w = c->word(0);
        return front::make_constant(3, 0, &w);
    }
    unsigned char bytes[4] = {0, 0, 0, 0};
    const std::uint32_t length = c->char_length();
    const std::uint32_t n = length < 4 ? length : 4;
    std::memcpy(bytes + (4 - n), c->char_text() + (length - n), n);
    if (type == 15) {
        std::swap(bytes[0], bytes[3]);
        std::swap(bytes[1], bytes[2]);
    }
    return front::make_constant(managed_target() ? 15 : 16, 0, bytes);
}

const void* retype_constant(const void* x, int type) {
    const auto* c = static_cast<const il::Cnt*>(x);
    const std::uint32_t words[2] = {c->word(0), c->word(1)};
    return front::make_constant(type, 0, words);
}

const void* convert_typeless(const void* x, int type) {
    if (!is_constant(x)) return x;
    if (il::Cnt* c = front::convert_constant(static_cast<const il::Cnt*>(x), type, 0, constant_area(), nullptr, 0))
        return c;
    return x;
}

int relational_result_type() { return managed_target() ? 15 : front::comparison_result_type(); }

void replace_top(const void* value) {
    Fe2StatementState& s = fe2_statement_state();
    s.operands[s.operand_top] = value;
}

Dco* operation_descriptor(int type, int second, Dys* shape) {
    Dco* d = new_value_descriptor(type, second, shape);
    if (shape && (shape->flags & kShapeNotConstant)) {
        d->flags |= kDcoShapeNotConstant;
        fe2_statement_state().expression_flags |= kDcoShapeNotConstant;
    }
    return d;
}

}  // namespace

int operands_fit_intrinsic_operator(int op, int lt, int rt) {
    const bool unary = lt == 0;
    const int cl = operand_class(lt), cr = operand_class(rt);
    switch (operator_check_class(op)) {
    case 1:
        if ((!unary && cl > 9) || cr > 9) return 1;
        break;
    case 2: {
        if (cl == 40 || cl >= 100 || cr == 40 || cr >= 120) return 1;
        const bool complex = (cl >= 7 && cl <= 9) || (cr >= 7 && cr <= 9);
        if (complex && op != 8 && op != 9) return 1;
        break;
    }
    case 3:
        if (unary) {
            if (!(op == 14 && cr == 40)) return 1;
        } else if (cl != 40 && cr != 40) {
            return 1;
        }
        break;
    case 4:
        if (!((cl == 60 || cl == 80) && (cr == 60 || cr == 80))) return 1;
        break;
    default: return 1;
    }
    if (op == 19 || op == 34) return 1;
    if (unary || lt == rt) return 0;
    const int d = cl > cr ? cl - cr : cr - cl;
    return d >= 20 ? 1 : 0;
}

int unary_operand_fits(int op, int t) {
    const int c = unary_operand_class(t);
    if (c == 1 && op == 14) return 0;
    if (c == 0 && op != 14) return 0;
    return 1;
}

int operand_precision_mark(const void* x) {
    switch (scan::record_kind(x)) {
    case il::kind::kCnt: return (static_cast<const il::Cnt*>(x)->flags & front::fe_cnt_flag::kMarked) ? 1 : 0;
    case il::kind::kVar: return (static_cast<const il::Var*>(x)->flags2 & scan::kVar2Promoted) ? 1 : 0;
    case kDdyKind: case kDsbKind: {
        const Dco* d = descriptor_of(x);
        return d && (d->flags & kDcoPrecision) ? 1 : 0;
    }
    default: return 0;
    }
}

int operation_keeps_precision_mark(const void* left, const void* right, int t, int l, int r) {
    const int ml = operand_precision_mark(left), mr = operand_precision_mark(right);
    if (l != t && r != t)
        return ((l == 10 && r == 12 && ml) || (l == 11 && (r == 12 || r == 13) && ml) ||
                (l == 12 && (r == 10 || r == 11) && mr) || (l == 13 && r == 11 && mr))
                   ? 1
                   : 0;
    if (l == t && r == t) return ml && mr ? 1 : 0;
    if (l == t) {
        if (!(l == 10 || l == 11 || l == 13 || l == 14) || !ml) return 0;
        return (l == 14 && r == 11) ? mr : 1;
    }
    if (!(r == 10 || r == 11 || r == 13 || r == 14) || !mr) return 0;
    return (l == 11 && r == 14) ? ml : 1;
}

int regroup_concatenation(Dco* d, Ddy* n, const void* r) {
    if (!(d->type == 17 || d->type == 19) || scan::record_kind(r) != kDdyKind) return 0;
    auto* right = const_cast<Ddy*>(static_cast<const Ddy*>(r));
    const void* former_second = right->right;
    const void* a = right->left;
    if (scan::record_kind(a) == kDdyKind) {
        if (regroup_concatenation(d, n, a)) return 1;
        right->left = n->left;
        right->right = n->right;
    } else {
        right->right = a;
        right->left = n->left;
    }
    n->right = former_second;
    n->left = right;
    if (right->descriptor->shape == d->shape) return 0;
    Dys* s = nullptr;
    conform_operand_shapes(&s, right->left, right->right, 1);
    if (s && (s->flags & kShapeMismatch)) {
        diagnose_at_expression(2105, nullptr);
        return 1;
    }
    right->descriptor->shape = s;
    if (s && (s->flags & kShapeNotConstant)) right->descriptor->flags |= kDcoShapeNotConstant;
    conform_operand_shapes(&s, n->left, n->right, 1);
    if (s) {
        d->shape = s;
        if (s->flags & kShapeNotConstant) d->flags |= kDcoShapeNotConstant;
    }
    return 0;
}

int make_operation_node(int code, const void* first, const void* other, Dco* d) {
    Fe2StatementState& s = fe2_statement_state();
    auto* n = fe2_arena().make<Ddy>(kDdyKind);
    n->op = static_cast<std::uint8_t>(code);
    n->descriptor = d;
    if (first) {
        n->left = first;
        n->right = other;
    } else {
        n->left = other;
    }
    if (!s.chain_head) s.chain_head = n;
    else s.chain_tail->next = n;
    s.chain_tail = n;
    if (regroup_concatenation(d, n, first ? other : nullptr)) return 1;
    replace_top(n);
    return 0;
}

namespace {

// NULL() as an operand: 2551.
bool null_operand(const void* x) {
    if (scan::record_kind(x) != scan::kProcedureReferenceKind) return false;
    const auto* f = static_cast<const scan::ProcedureReference*>(x);
    if (f->procedure_class != 1 || !(f->flags & kDfrNullMark)) return false;
    diagnose_at_expression(2551, nullptr);
    return true;
}

}  // namespace

int analyse_binary_operation(int code, const void* left, const void* right) {
    if (!left) return analyse_unary_operation(op::kDefinedUnary, right);
    if (null_operand(left) || null_operand(right)) return 1;
    int lt = operand_type(left), rt = operand_type(right);
    if (code == op::kDefinedBinary) {
        Fe2StatementState& s = fe2_statement_state();
        const int r = resolve_defined_operation(left, right, s.defined_operators[s.operator_top], 0);
        if (r == 2) return 0;
        if (r == 1) return 1;
        // No specific of the defined operator takes these operands.
        diagnose_at_expression(2104, nullptr);
        return 1;
    }
    if (operands_fit_intrinsic_operator(code, lt, rt)) {
        const int r = resolve_defined_operation(left, right, nullptr, code);
        if (r == 2) return 0;
        if (r == 1) return 1;
    }
    Dys* shape = nullptr;
    conform_operand_shapes(&shape, left, right, 0);
    if (shape && (shape->flags & kShapeMismatch)) {
        const int r = resolve_defined_operation(left, right, nullptr, code);
        if (r == 2) return 0;
        if (r == 1) return 1;
    }
    if (code == op::kEor) code = op::kXor;
    if (code == op::kXor) diagnose_at_expression(1040, nullptr);
    conform_operand_shapes(&shape, left, right, 1);
    if (shape) {
        fe2_unit_state().fe2_message_gate |= phase::kArrayOperand;
        fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
        if (shape->flags & kShapeMismatch) {
            diagnose_at_expression(2105, nullptr);
            return 1;
        }
    }
    const int cls = operator_class(code);
    int result = 0;
    bool logical_operands = false, national_mix = false, right_converted = false;
    if (front::operation_result_type(&result, code, lt, rt) == 0) {
        if (rt >= 5 && rt <= 8 && code == op::kPower)
            if (const auto* st = fe2_statement_state().current_statement)
                front::issue_diagnostic_at(9999, "UINTEGER type of operation", &st->statement->position);
        if (typeless(rt)) {
            right = convert_typeless(right, lt);
            rt = lt;
        }
        if (typeless(lt)) {
            left = convert_typeless(left, rt);
            lt = rt;
        }
        if (cls == 2 && result == lt && character_comparable(lt) && rt == 17 &&
            (is_constant(right) || is_named_constant_operand(right))) {
            diagnose_at_expression(510, nullptr);
            right = constant_value(right);
            if (logical_type(lt)) logical_operands = true;
            if (lt != 15 && lt != 25) {
                right = character_constant_to_type(result, right);
                rt = lt;
            } else {
                result = managed_target() ? 15 : 16;
                right = reinterpret_constant(right, lt);
                rt = managed_target() ? 15 : 16;
            }
            right_converted = true;
        }
        left = constant_value(left);
        right = constant_value(right);
        // Numeric inquiry results fold with constants, range checks and all.
        if (const void *l = inquiry_value(left, lt), *g = inquiry_value(right, rt); is_constant(l) && is_constant(g)) {
            left = l;
            right = g;
        }
        const std::uint32_t phase_flags = fe2_unit_state().fe2_message_gate;
        if (is_constant(left) && is_constant(right) && !(phase_flags & phase::kNoFolding) && code != op::kPower) {
            bool foldable = true;
            if (code == op::kConcat && lt == 17 && rt == 17) {
                il::Cnt* trial = nullptr;
                foldable = front::fold_concatenation(&trial, static_cast<const il::Cnt*>(left),
                                                     static_cast<const il::Cnt*>(right), nullptr) != 1;
            }
            if (foldable) {
                if (logical_operands) {
                    const int integer = result == 26 ? 4 : 3;
                    left = integer == 4 ? retype_constant(left, 4) : reinterpret_constant(left, 3);
                    right = integer == 4 ? retype_constant(right, 4) : reinterpret_constant(right, 3);
                    result = lt = rt = integer;
                }
                if (fold_binary_operation(code, result, lt, rt, left, right) == 0) {
                    fe2_unit_state().fe2_message_gate &= ~phase::kFoldFailed;
                    return 0;
                }
                fe2_unit_state().fe2_message_gate |= phase::kFoldFailed;
            }
        }
    } else {
        const int m = operator_mixing_class(code);
        const int v = m > 0 ? mixing_rule(mixing_row(lt), mixing_row(rt)) : 0;
        if (m > 0 && mixing_allowed(v, m)) {
            if (managed_target()) {
                diagnose_at_expression(2104, nullptr);
                return 1;
            }
            diagnose_at_expression(511, nullptr);
            right = constant_value(right);
            left = constant_value(left);
            result = (m == 3 || m == 4) ? 16 : kMixingResult[mixing_row(lt)][mixing_row(rt) - 1];
            logical_operands = true;
        } else if ((cls == 2 || cls == 4) && ((lt == 19 && rt == 17) || (lt == 17 && rt == 19))) {
            diagnose_at_expression(510, nullptr);
            right = constant_value(right);
            left = constant_value(left);
            result = cls == 2 ? relational_result_type() : 17;
            national_mix = true;
            right_converted = true;
        } else {
            diagnose_at_expression(2104, nullptr);
            return 1;
        }
    }
    // Building the node.
    if (cls == 2 && result == lt && character_comparable(lt) && rt == 17 && !right_converted) {
        right = constant_value(right);
        if (!is_constant(right)) {
            diagnose_at_expression(2104, nullptr);
            return 1;
        }
        diagnose_at_expression(510, nullptr);
        if (lt != 15 && lt != 25) {
            right = character_constant_to_type(result, right);
            rt = lt;
        } else {
            right = reinterpret_constant(right, lt);
            lt = rt = managed_target() ? 15 : 16;
        }
    }
    int first_type = result, second_type = result;
    if (cls == 2) {
        first_type = relational_result_type();
        if (!(lt == 15 || lt == 16 || lt == 17 || lt == 19)) {
            int common = 0;
            if (front::operation_result_type(&common, op::kPlus, lt, rt) == 0) second_type = common;
            else second_type = logical_operands ? lt : result;
        } else if (logical_operands) {
            second_type = logical_type(lt) && logical_type(rt) ? 3 : rt;
        } else {
            second_type = national_mix ? 17 : lt;
        }
    } else if (logical_operands && logical_type(lt) && logical_type(rt)) {
        if (lt == 26 || rt == 26) second_type = 4;
        else if ((lt == 25 || lt == 15) && (rt == 25 || rt == 15) && (lt == 25 || rt == 25)) second_type = 2;
        else second_type = 3;
    }
    Dco* d = operation_descriptor(first_type, second_type, shape);
    auto widen = [](const void* x) {
        if (scan::record_kind(x) == kDdyKind) const_cast<Ddy*>(static_cast<const Ddy*>(x))->flags |= kDdyWidened;
    };
    if ((lt == 9 && (rt == 10 || rt == 13)) || (lt == 12 && (rt == 10 || rt == 13))) widen(left);
    if ((lt == 10 && (rt == 9 || rt == 12)) || (lt == 13 && (rt == 9 || rt == 12))) widen(right);
    if (operation_keeps_precision_mark(left, right, result, lt, rt)) {
        d->flags |= kDcoPrecision;
        fe2_statement_state().expression_flags |= kDcoPrecision;
    }
    if (make_operation_node(code, left, right, d)) return 1;
    if (logical_operands) fe2_statement_state().chain_tail->flags |= kDdyLogicalAsInteger;
    return 0;
}

int analyse_unary_operation(int code, const void* x) {
    if (null_operand(x)) return 1;
    const int t = operand_type(x);
    if (scan::record_kind(x) == il::kind::kVar && is_array_entity(static_cast<const il::Var*>(x))) {
        fe2_unit_state().fe2_message_gate |= phase::kArrayOperand;
        fe2_unit_state().fe2_mode_flags |= mode::kArrayStatement;
    }
    if (code == op::kDefinedUnary) {
        Fe2StatementState& s = fe2_statement_state();
        const int r = resolve_defined_operation(x, nullptr, s.defined_operators[s.operator_top], 0);
        if (r == 0) diagnose_at_expression(2106, nullptr);
        return r == 2 ? 0 : 1;
    }
    if (unary_operand_fits(code, t)) {
        const int alternative = code == op::kUnaryPlus ? op::kPlus : code == op::kUnaryMinus ? op::kMinus : op::kNot;
        const int r = resolve_defined_operation(x, nullptr, nullptr, alternative);
        if (r == 2) return 0;
        if (r == 1) return 1;
    }
    const int cls = unary_operand_class(t);
    Dys* shape = operand_shape(nullptr, x);
    auto descriptor = [&](int first, int second) {
        Dco* d = operation_descriptor(first, second, shape);
        if (operand_precision_mark(x)) {
            d->flags |= kDcoPrecision;
            fe2_statement_state().expression_flags |= kDcoPrecision;
        }
        return d;
    };
    // A logical operand of unary + or -, computed as an integer.
    auto logical_as_integer = [&](int node_code) {
        if (managed_target()) {
            diagnose_at_expression(2106, nullptr);
            return 1;
        }
        diagnose_at_expression(511, nullptr);
        x = constant_value(x);
        const int integer = t == 26 ? 4 : 3;
        const void* zero = nullptr;
        if (node_code == op::kPlus) {
            const std::uint64_t z = 0;
            zero = front::make_constant(integer, 0, &z);
        }
        if (make_operation_node(node_code, zero ? x : nullptr, zero ? zero : x, descriptor(integer, integer)))
            return 1;
        fe2_statement_state().chain_tail->flags |= kDdyLogicalAsInteger;
        return 0;
    };
    switch (code) {
    case op::kUnaryPlus:
        if (cls == 0) {
            replace_top(constant_value(x));
            return 0;
        }
        if (cls == 1) return logical_as_integer(op::kPlus);
        diagnose_at_expression(2106, nullptr);
        return 1;
    case op::kNot: {
        if (cls != 1) {
            diagnose_at_expression(2106, nullptr);
            return 1;
        }
        const int type = managed_target() ? 15 : t;
        const void* v = constant_value(x);
        if (is_constant(v)) {
            il::Cnt* out = nullptr;
            if (front::fold_logical_operation(&out, static_cast<const il::Cnt*>(v), nullptr, op::kNot) && out) {
                replace_top(out);
                return 0;
            }
        }
        return make_operation_node(op::kNot, nullptr, x, descriptor(type, type));
    }
    case op::kUnaryMinus: {
        if (cls == 1) return logical_as_integer(op::kUnaryMinus);
        if (cls != 0) {
            diagnose_at_expression(2106, nullptr);
            return 1;
        }
        const int signed_type = t >= 5 && t <= 8 ? t - 4 : t;
        const void* v = inquiry_value(constant_value(x), t);
        if (is_constant(v)) {
            const auto* c = static_cast<const il::Cnt*>(v);
            if (c->flags & front::fe_cnt_flag::kMarked) fe2_statement_state().expression_flags |= kDcoPrecision;
            if (t >= 5 && t <= 8) {
                c = front::convert_constant(c, signed_type, 0, constant_area(), nullptr, 0);
                if (!c) {
                    const std::uint32_t z = 0;
                    c = front::make_constant(3, 0, &z);
                }
            }
            il::Cnt* out = nullptr;
            if (front::fold_operation(&out, c, nullptr, op::kUnaryMinus, nullptr, 0) == 0 && out) {
                replace_top(out);
                return 0;
            }
        }
        return make_operation_node(op::kUnaryMinus, nullptr, x, descriptor(signed_type, signed_type));
    }
    default:
        diagnose_at_expression(2106, nullptr);
        return 1;
    }
}

}  // namespace rzq::sema
