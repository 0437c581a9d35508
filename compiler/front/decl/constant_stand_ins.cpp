#include "front/decl/constant_stand_ins.h"

#include <cstring>

#include "driver/diagnostics.h"
#include "front/const/constant_nodes.h"
#include "front/const/literals.h"
#include "front/scan/expression_copy.h"
#include "front/scan/lexer.h"
#include "front/scan/type_records.h"

namespace rzq::decl {

namespace {

bool integer_type(int type) { return type >= front::kInteger1 && type <= front::kInteger8; }

bool fits(int type, std::int64_t v) {
    switch (type) {
    case front::kInteger1: return v >= -128 && v <= 127;
    case front::kInteger2: return v >= -32768 && v <= 32767;
    case front::kInteger4: return v >= INT32_MIN && v <= INT32_MAX;
    case front::kInteger8: return true;
    default: return false;
    }
}

const il::Cnt* as_constant(const void* node) {
    return node && scan::record_kind(node) == il::kind::kCnt ? static_cast<const il::Cnt*>(node) : nullptr;
}

il::Cnt* logical_constant(bool value) {
    if (!scan::constants_available()) return nullptr;
    const std::uint32_t v = value ? 1 : 0;
    return front::make_constant(front::kLogical4, 0, &v);
}

}  // namespace

int integer_constant_value(const void* node, std::int64_t* value) {
    const il::Cnt* c = as_constant(node);
    if (!c || !integer_type(c->type)) return 0;
    std::int64_t v = 0;
    switch (c->type) {
    case front::kInteger1: { std::int8_t x; std::memcpy(&x, c->value(), 1); v = x; break; }
    case front::kInteger2: { std::int16_t x; std::memcpy(&x, c->value(), 2); v = x; break; }
    case front::kInteger4: { std::int32_t x; std::memcpy(&x, c->value(), 4); v = x; break; }
    default: std::memcpy(&v, c->value(), 8); break;
    }
    if (value) *value = v;
    return 1;
}

il::Cnt* make_integer_constant(int type, std::int64_t value) {
    if (!integer_type(type) || !fits(type, value) || !scan::constants_available()) return nullptr;
    unsigned char bytes[8];
    const auto u = static_cast<std::uint64_t>(value);
    for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(u >> (8 * i));
    return front::make_constant(type, 0, bytes);
}

int fold_operation(il::Cnt** out, const void* left, const void* right, int op) {
    std::int64_t a = 0, b = 0;
    if (!integer_constant_value(left, &a) || !integer_constant_value(right, &b)) {
        if (as_constant(left) && as_constant(right)) driver::report_fatal_error(101, 999);
        return 1;
    }
    const int lt = as_constant(left)->type, rt = as_constant(right)->type;
    const int type = lt > rt ? lt : rt;
    std::int64_t r = 0;
    bool relation = false, truth = false;
    switch (op) {
    case front::kOpAdd: if (__builtin_add_overflow(a, b, &r)) return 1; break;
    case front::kOpSubtract: if (__builtin_sub_overflow(a, b, &r)) return 1; break;
    case front::kOpMultiply: if (__builtin_mul_overflow(a, b, &r)) return 1; break;
    case front::kOpEq: relation = true; truth = a == b; break;
    case front::kOpNe: relation = true; truth = a != b; break;
    case front::kOpLt: relation = true; truth = a < b; break;
    case front::kOpLe: relation = true; truth = a <= b; break;
    case front::kOpGt: relation = true; truth = a > b; break;
    case front::kOpGe: relation = true; truth = a >= b; break;
    default: driver::report_fatal_error(101, 999);
    }
    il::Cnt* result = relation ? logical_constant(truth) : make_integer_constant(type, r);
    if (!result) return 1;
    if (out) *out = result;
    return 0;
}

il::Cnt* compare_constants(const void* left, const void* right, int op) {
    il::Cnt* result = nullptr;
    return fold_operation(&result, left, right, op) == 0 ? result : nullptr;
}

il::Cnt* convert_constant(const void* constant, int type) {
    std::int64_t v = 0;
    if (!integer_constant_value(constant, &v) || !integer_type(type)) driver::report_fatal_error(101, 999);
    return make_integer_constant(type, v);
}

int evaluate_constant_expression(scan::Dex* first, void** result, const void* position) {
    scan::Dex* node = first;
    int sign = 0;
    if (node && !node->operand && node->form == 0 && node->next &&
        (node->op == front::kOpUnaryMinus || node->op == front::kOpUnaryPlus || node->op == scan::opc::kMinus ||
         node->op == scan::opc::kPlus)) {
        sign = node->op == front::kOpUnaryMinus || node->op == scan::opc::kMinus ? -1 : 1;
        node = node->next;
    }
    const void* value = nullptr;
    if (node && !node->next && node->form == 0 && node->operand) {
        const void* operand = node->operand;
        if (scan::record_kind(operand) == il::kind::kCnt) {
            value = operand;
        } else if (scan::record_kind(operand) == il::kind::kVar) {
            const auto* v = static_cast<const il::Var*>(operand);
            const scan::Attributes* d = scan::attributes_of(v);
            if ((v->flags2 & scan::kVar2NamedConstant) && d && d->value) value = d->value->value;
        }
    }
    if (value && sign) {
        std::int64_t v = 0;
        if (!integer_constant_value(value, &v)) {
            value = nullptr;
        } else if (sign < 0) {
            value = v == INT64_MIN ? nullptr : make_integer_constant(static_cast<const il::Cnt*>(value)->type, -v);
        }
    }
    if (value && (scan::record_kind(value) == il::kind::kCnt || scan::record_kind(value) == il::kind::kInd)) {
        if (result) *result = const_cast<void*>(value);
        return 0;
    }
    if (position) driver::report_fatal_error(101, 999);
    return 1;
}

}  // namespace rzq::decl
