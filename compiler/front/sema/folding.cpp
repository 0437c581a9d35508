// Compile-time folding of a binary operation on two constants: the operands
// brought to a common type, the constant arithmetic, comparison, logical
// operation or concatenation, and the result (with its precision mark) put
// in place of the operation on the operand stack.
#include <cstring>

#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/fold.h"
#include "front/sema/expression_analysis.h"
#include "front/sema/loop_records.h"

namespace rzq::sema {

namespace {

inline constexpr int kErrorFoldClass = 2925;

int fold_class(int op) {
    if (op >= 3 && op <= 7) return 1;
    if (op >= 8 && op <= 13) return 2;
    if (op >= 15 && op <= 19) return 3;
    if (op == op::kConcat) return 4;
    return 0;
}

const void* statement_position() {
    const scan::StatementItem* st = fe2_statement_state().current_statement;
    return st && st->statement ? &st->statement->position : nullptr;
}

int mark_of(const il::Cnt* c) { return (c->flags & front::fe_cnt_flag::kMarked) ? 1 : 0; }

// The constant converted to the type: keeping its own mark, or unmarked.
const il::Cnt* converted(const il::Cnt* c, int type, bool keep_mark) {
    if (c->type == type) return c;
    return front::convert_constant(c, type, 0, constant_area(), nullptr, keep_mark ? mark_of(c) : 0);
}

// The value bytes of a constant in the layout make_constant takes.
void value_bytes(const il::Cnt* c, unsigned char (&out)[32]) {
    std::memset(out, 0, sizeof out);
    if (const il::Cnt* re = c->real_part()) {
        const std::uint32_t n = c->type == 12 ? 4 : c->type == 13 ? 8 : 16;
        std::memcpy(out, re->value(), n);
        if (const il::Cnt* im = c->imaginary_part()) std::memcpy(out + n, im->value(), n);
        return;
    }
    const std::uint32_t n = front::type_byte_size(c->type);
    std::memcpy(out, c->value(), n < 4 ? 4 : n > 32 ? 32 : n);
}

// The constant remade with the mark (words: 1 or 2 value words of a
// logical result; 0 the whole value of its type).
const il::Cnt* remade(const il::Cnt* c, int mark, int words = 0) {
    if (mark_of(c) == (mark ? 1 : 0) && words == 0) return c;
    unsigned char bytes[32];
    value_bytes(c, bytes);
    if (words == 1) std::memset(bytes + 4, 0, sizeof bytes - 4);
    return front::make_constant(c->type, mark, bytes);
}

struct CommonType {
    int type;
    bool keep_left, keep_right;
};

// The common type of two operands neither of which has the result type.
CommonType common_type(int l, int r) {
    if (l == 4) return r == 9 ? CommonType{10, false, false} : CommonType{13, false, true};
    if (l == 9) return {10, false, false};
    if (l == 10) return {13, true, false};
    if (l == 11 || l == 13) return (r == 11 || r == 12) ? CommonType{14, true, false} : CommonType{14, false, true};
    if (l == 12) {
        if (r == 4) return {13, false, false};
        if (r == 10) return {13, false, true};
        if (r == 11) return {14, false, true};
    }
    return {0, false, false};
}

void replace_top_operand(const void* value) {
    Fe2StatementState& s = fe2_statement_state();
    s.operands[s.operand_top] = value;
}

int fold_arithmetic(int op, int t, int lt, int rt, const il::Cnt* left, const il::Cnt* right) {
    const int mark = operation_keeps_precision_mark(left, right, t, lt, rt);
    const il::Cnt* l = left;
    const il::Cnt* r = right;
    if (lt == t || rt == t) {
        l = converted(left, t, true);
        r = converted(right, t, true);
    } else {
        const CommonType c = common_type(lt, rt);
        if (!c.type) return 1;
        l = converted(left, c.type, c.keep_left);
        r = converted(right, c.type, c.keep_right);
    }
    if (!l || !r) return 1;
    il::Cnt* out = nullptr;
    if (front::fold_operation(&out, l, r, op, statement_position(), 0) != 0 || !out) return 1;
    replace_top_operand(remade(out, mark));
    return 0;
}

int fold_relational(int op, int t, int lt, int rt, const il::Cnt* left, const il::Cnt* right) {
    const il::Cnt* l = left;
    const il::Cnt* r = right;
    int left_mark = 0;
    if (lt != t) {
        if (rt != t) r = converted(right, t, true);
        l = converted(left, t, true);
        left_mark = l ? mark_of(l) : 0;
    } else if (rt != t) {
        r = rt == 17 ? static_cast<const il::Cnt*>(character_constant_to_type(t, right)) : converted(right, t, true);
    }
    if (!l || !r) return 1;
    il::Cnt* out = nullptr;
    if (!front::compare_constants(&out, l, r, op)) return 1;
    const bool wide = front::comparison_result_type() == 26;
    replace_top_operand(wide ? remade(out, 0, 2) : remade(out, left_mark, 1));
    return 0;
}

int fold_logical(int op, int t, int lt, int rt, const il::Cnt* left, const il::Cnt* right) {
    const il::Cnt* l = lt != t ? converted(left, t, false) : left;
    const il::Cnt* r = rt != t ? converted(right, t, false) : right;
    if (!l || !r) return 1;
    il::Cnt* out = nullptr;
    if (!front::fold_logical_operation(&out, l, r, op)) return 1;
    replace_top_operand(remade(out, 0, out->type == 26 ? 2 : 1));
    return 0;
}

}  // namespace

int fold_binary_operation(int op, int result_type, int left_type, int right_type, const void* left,
                          const void* right) {
    const int cls = fold_class(op);
    if (!cls) driver::report_fatal_error(101, kErrorFoldClass);
    const auto* l = static_cast<const il::Cnt*>(left);
    const auto* r = static_cast<const il::Cnt*>(right);
    switch (cls) {
    case 1: return fold_arithmetic(op, result_type, left_type, right_type, l, r);
    case 2: return fold_relational(op, result_type, left_type, right_type, l, r);
    case 3: return fold_logical(op, result_type, left_type, right_type, l, r);
    default: {
        il::Cnt* out = nullptr;
        front::fold_concatenation(&out, l, r, statement_position());
        if (!out) return 1;
        replace_top_operand(out);
        return 0;
    }
    }
}

}  // namespace rzq::sema
