// Operator nodes: the chain walk, arithmetic with exponentiation, and the
// relational, logical and concatenation operators.
#include "lower/constant_objects.h"
#include "lower/operators.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/developer_options.h"
#include "driver/base/option_block.h"
#include "front/const/constant_nodes.h"
#include "front/const/convert.h"
#include "front/const/data_designators.h"
#include "front/const/fold.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "il/constant_fold.h"
#include "lower/array_temporaries.h"
#include "lower/call_services.h"
#include "lower/character_operands.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

bool is_logical(int x) { return x == t::kL1 || x == t::kL2 || x == t::kL4 || x == t::kL8; }
bool is_character(int x) { return x == t::kChar || x == t::kNchar; }
bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
bool is_operand_record(const Record* r) { return r && il::is_lgs_kind(r->kind); }
Record* as_record(const void* p) { return static_cast<Record*>(const_cast<void*>(p)); }


// An integer constant of the type.
Cnt* integer_constant(int type, std::int64_t v) {
    std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    if (type == t::kI8) return make_typed_constant(type, 0, w);
    return front::make_constant(type, 0, w);
}

// The constant 1 of a numeric or LOGICAL type.
Cnt* one_of(int type) {
    if (il::is_integer_type(type)) return integer_constant(type, 1);
    if (is_logical(type)) {
        std::uint32_t w[2] = {1, 0};
        return front::make_constant(type, 0, w);
    }
    return convert_constant_node(lowering_state().int4.one ? lowering_state().int4.one : integer_constant(t::kI4, 1),
                                 type, 0, nullptr, 0, 0);
}

}  // namespace

int logical_result_type() {
    LoweringState& s = lowering_state();
    if (s.logical8_default) return t::kL8;
    return s.managed_target ? t::kL1 : t::kL4;
}

namespace {

int result_type_of(const Ddy* node) {
    if (!node->descriptor) lowering_error(fe3_error::kNodeKind);
    return node->descriptor->type;
}

bool address_integer(int type) {
    return type == t::kI2 || type == t::kI4 || (type == t::kI8 && lowering_state().addr64);
}

}  // namespace

Record* emit_il_operation(int opcode, int vector, Record* result, Record* left, Record* right) {
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(vector ? opcode + opc::kVector : opcode);
    if (!result && !opcode_has_value_result(tpl.opcode)) {
        // Comparisons give the LOGICAL result type, the logical operations their operands' type.
        bool comparison = (opcode >= 56 && opcode <= 61) || (opcode >= 65 && opcode <= 70);
        int type = comparison ? logical_result_type() : value_type_of(left);
        new_node_of_kind(&result, vector ? il::kind::kVtd : il::kind::kStd, type);
    }
    tpl.operand[0] = result;
    tpl.operand[1] = left;
    tpl.operand[2] = right;
    return emit_il(tpl);
}

namespace {

// Converted in the form of the value: element by element for a vector value.
Record* convert(Record* value, int type) {
    const Record* part = value && value->kind == fe3_kind::kComplexPair ? static_cast<ComplexPair*>(value)->real : value;
    const int vector = part && (part->kind == il::kind::kVtd || part->kind == il::kind::kVct) ? 1 : 0;
    return convert_operand(value, type, 0, vector, nullptr, nullptr, nullptr);
}

// The plain scalar variable the last node of a chain may write straight into.
Record* direct_target(const Ddy* node, LoweringRequest& r, int result_type) {
    LoweringState& s = lowering_state();
    if (node->next || !r.target || r.shape || s.store_precision) return nullptr;
    if (r.target->kind != il::kind::kVar) return nullptr;
    auto* v = static_cast<Var*>(r.target);
    if ((v->flags1 & kVar1StaticArrayCopy) || is_character(v->type) || v->type == t::kStruct) return nullptr;
    Record* target = nullptr;
    int type = 0;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, &type, &array, r.target, &r, nullptr, 0);
    if (array || !target || target->kind != il::kind::kVar || type != result_type) return nullptr;
    return target;
}

// Lowering's value of a LOGICAL operation placed into the request's target,
// into a new value temporary, or converted into the target.
Record* place_logical_result(const Ddy* node, LoweringRequest& r, int opcode, int vector, Record* left,
                             Record* right, int result_type) {
    LoweringState& s = lowering_state();
    if (s.rhs_overlaps_target || node->next || !r.target || r.shape)
        return emit_il_operation(opcode, vector, nullptr, left, right);
    Record* target = nullptr;
    int type = 0;
    std::uint8_t array = 0;
    lower_reference_descriptor(&target, &type, &array, r.target, &r, nullptr, 0);
    if (array) lowering_error(fe3_error::kNotBuilt);
    if (!is_logical(type)) return emit_il_operation(opcode, vector, nullptr, left, right);
    if (type == result_type && !is_operand_record(target)) {
        Record* result = emit_il_operation(opcode, vector, target, left, right);
        r.work[0] = result;
        return result;
    }
    Record* value = emit_il_operation(opcode, vector, nullptr, left, right);
    Record* stored = type == result_type ? emit_il_store(0, target, value, nullptr)
                                         : convert_operand(value, type, 0, 0, nullptr, target, nullptr);
    r.work[0] = stored;
    return stored;
}

// ---- exponentiation ------------------------------------------------------------------

bool integral(double v) { return std::trunc(v) == v; }

// The INTEGER(4) value of an exponent that power_may_be_inlined accepted.
std::int32_t exponent_value(const Cnt* c) {
    if (il::is_real_type(c->type)) return static_cast<std::int32_t>(c->real_value());
    return static_cast<std::int32_t>(front::integer_value(c));
}

}  // namespace

bool developer_digit(int digit) { return driver::developer_switches.no_inline[digit - 1] != 0; }

namespace {

bool equals_converted(const Cnt* base, std::int32_t n) {
    Cnt* k = convert_constant_node(integer_constant(t::kI4, n), base->type, 0, nullptr, 0, 0);
    std::size_t bytes = base->type == t::kR4 ? 4 : base->type == t::kR8 ? 8 : 16;
    return k == base || std::memcmp(k->value(), base->value(), bytes) == 0;
}

// A COMPLEX operand in storage, for passing by reference.
Record* stored_complex(Record* value) {
    if (!value || value->kind != fe3_kind::kComplexPair) return value;
    auto* p = static_cast<ComplexPair*>(value);
    // A whole variable or a constant is passed as it is; a dummy (or a
    // result reached through the hidden address) is reached through its
    // address slot, so its value goes through a temporary, as does an
    // array's element.
    if (p->source && (p->source->kind == il::kind::kCnt ||
                      (p->source->kind == il::kind::kVar &&
                       static_cast<const Var*>(p->source)->storage_class != il::storage_class::kDummy &&
                       !front::is_array_variable(static_cast<const Var*>(p->source)))))
        return p->source;
    Var* temporary = nullptr;
    front::make_temporary(&temporary, p->type, 0, 1, nullptr, front::kVarRecordSize, 0);
    Record* parts = lower_expression(temporary, nullptr, nullptr, nullptr, 0);
    auto* q = static_cast<ComplexPair*>(parts);
    emit_il_store(0, q->real, p->real, nullptr);
    emit_il_store(0, q->imaginary, p->imaginary, nullptr);
    return temporary;
}


// ---- arithmetic ----------------------------------------------------------------------

constexpr int kArithmeticOpcode[8] = {0, 0, opc::kSub, opc::kAdd, opc::kSub, opc::kMult, 12, 0};

// left - right; from a REAL constant zero it is 0 + (-right): the IL's
// subtraction from zero is the negation, whose value for +0 is -0, while
// `0.0 - x` is +0 there.
bool real_plus_zero(const Record* r) {
    if (!is_cnt(r)) return false;
    const auto* c = static_cast<const Cnt*>(r);
    const std::uint8_t size = il::type_property_table[c->type].size;
    for (std::uint8_t i = 0; i < size; ++i)
        if (c->value()[i]) return false;
    return true;
}

Record* difference(int vector, Record* target, Record* left, Record* right, int type) {
    if ((type == t::kR4 || type == t::kR8 || type == t::kR16) && real_plus_zero(left)) {
        Record* negated = emit_il_operation(opc::kSub, vector, nullptr, left, right);
        return emit_il_operation(opc::kAdd, vector, target, left, negated);
    }
    return emit_il_operation(opc::kSub, vector, target, left, right);
}

Record* complex_arithmetic(int op, int vector, ComplexPair* a, ComplexPair* b, int type) {
    Record* real = nullptr;
    Record* imaginary = nullptr;
    if (op == 5) {
        Record* ac = emit_il_operation(opc::kMult, vector, nullptr, a->real, b->real);
        Record* bd = emit_il_operation(opc::kMult, vector, nullptr, a->imaginary, b->imaginary);
        real = emit_il_operation(opc::kSub, vector, nullptr, ac, bd);
        Record* ad = emit_il_operation(opc::kMult, vector, nullptr, a->real, b->imaginary);
        Record* bc = emit_il_operation(opc::kMult, vector, nullptr, a->imaginary, b->real);
        imaginary = emit_il_operation(opc::kAdd, vector, nullptr, ad, bc);
    } else if (op == 4) {
        real = difference(vector, nullptr, a->real, b->real, type - 3);
        imaginary = difference(vector, nullptr, a->imaginary, b->imaginary, type - 3);
    } else {
        int opcode = kArithmeticOpcode[op];
        real = emit_il_operation(opcode, vector, nullptr, a->real, b->real);
        imaginary = emit_il_operation(opcode, vector, nullptr, a->imaginary, b->imaginary);
    }
    return new_complex_pair(type, nullptr, real, imaginary);
}

ComplexPair* as_pair(Record* value) {
    if (!value || value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
    return static_cast<ComplexPair*>(value);
}

// The constant parts of an address computation; null when the ordinary
// path is taken.
Record* fold_address_terms(int op, Record* left, Record* right) {
    LoweringState& s = lowering_state();
    if (is_cnt(left) && is_cnt(right)) {
        std::int64_t a = front::integer_value(static_cast<Cnt*>(left));
        std::int64_t b = front::integer_value(static_cast<Cnt*>(right));
        std::int64_t v = op == 3 ? a + b : a - b;
        s.index_value = static_cast<std::int32_t>(v);
        s.index_operand = nullptr;
        return integer_constant(s.address_type, v);
    }
    if (is_cnt(left)) {
        int rt = value_type_of(right);
        if (!address_integer(rt)) {
            s.index_value = 0;
            return nullptr;
        }
        s.index_value = static_cast<std::int32_t>(front::integer_value(static_cast<Cnt*>(left)));
        Record* term = right;
        if (op != 3) {
            Cnt* zero = rt == t::kI2 ? integer_constant(t::kI2, 0) : rt == t::kI8 ? s.int8.zero : s.int4.zero;
            if (!zero) zero = integer_constant(rt, 0);
            term = emit_il_operation(opc::kSub, 0, nullptr, zero, right);
        }
        s.index_operand = term;
        return term;
    }
    std::int64_t b = front::integer_value(static_cast<Cnt*>(right));
    s.index_value = static_cast<std::int32_t>(op == 3 ? b : -b);
    s.index_operand = left;
    return left;
}

}  // namespace

il::Aad* helper_argument_list(Record* const* values, int count, int type) {
    Pud* unit = lowering_unit();
    il::Aad* list = il::new_perm_record<il::Aad>(fe3_kind::kArgumentList);
    il::Aae* last = nullptr;
    for (int i = 0; i < count; ++i) {
        auto* item = il::new_perm_record<il::Aae>(fe3_kind::kArgumentItem);
        item->value = values[i];
        item->position = static_cast<std::uint16_t>(i + 1);
        item->use = 1;
        item->type = static_cast<std::uint8_t>(type);
        if (last) last->link = item;
        else list->words[0] = item;
        last = item;
    }
    list->count = static_cast<std::uint16_t>(count);
    add_argument_list(list);
    if (unit) unit->flags |= 0x10;
    return list;
}

// ---- operands ------------------------------------------------------------------------

Record* lower_expression_operand(Record** out_value, int* out_type, std::uint8_t* vector, Record* expression,
                                 LoweringRequest* r) {
    int mode = r && (r->flags & request_flag::kMode3) ? 3 : r && (r->flags & request_flag::kMode4) ? 4 : 1;
    std::uint8_t array = 0;
    std::int32_t shape_flag = 0;
    Record* value = lower_expression(expression, r, &array, &shape_flag, mode);
    if (array && vector) *vector = 1;
    int type = value_type_of(value);
    if (mode == 1) {
        bool v = vector && *vector == 1;
        if (v) open_array_region(r ? r->shape : nullptr);
        Record* strides = r ? r->strides : nullptr;
        if (value && value->kind == fe3_kind::kComplexPair) {
            auto* p = static_cast<ComplexPair*>(value);
            Record* real = p->real;
            Record* imaginary = p->imaginary;
            if (is_operand_record(real)) real = emit_il_load(v ? 1 : 0, nullptr, real, strides);
            if (is_operand_record(imaginary)) imaginary = emit_il_load(v ? 1 : 0, nullptr, imaginary, strides);
            if (real != p->real || imaginary != p->imaginary) value = new_complex_pair(p->type, p->source, real, imaginary);
        } else if (is_character(type)) {
            // Left as it is.
        } else if (is_operand_record(value)) {
            value = emit_il_load(v ? 1 : 0, nullptr, value, strides);
        } else if (v && value && value->kind != il::kind::kVtd) {
            value = emit_il_move(1, nullptr, value);
        }
    }
    if (out_value) *out_value = value;
    if (out_type) *out_type = type;
    return value;
}

// ---- exponentiation ------------------------------------------------------------------

int power_may_be_inlined(int exponent_type, const Cnt* c) {
    bool yes = false;
    constexpr double kInt4Min = static_cast<double>(std::numeric_limits<std::int32_t>::min());
    switch (exponent_type) {
        case t::kI1: case t::kI2: case t::kI4: {
            std::int64_t v = front::integer_value(c);
            yes = v != 0 && v <= 32;
            break;
        }
        case t::kI8: {
            // Only in the INTEGER(4) range: the expansion works on that conversion.
            std::int64_t v = front::integer_value(c);
            yes = v != 0 && v <= 5 && v >= std::numeric_limits<std::int32_t>::min();
            break;
        }
        case t::kR4: case t::kR8: {
            double v = c->real_value();
            yes = integral(v) && v != 0 && v <= 32.0 && v >= kInt4Min;
            break;
        }
        default:
            break;
    }
    if (yes && developer_digit(5) && driver::g_context) {
        LoweringState& s = lowering_state();
        std::FILE* out = driver::ctx().message_stream ? driver::ctx().message_stream : stdout;
        std::fprintf(out, "Power is inline  line %d\n", static_cast<int>(s.current_position));
    }
    return yes ? 1 : 0;
}

Record* expand_power_inline(int vector_offset, Record* base, std::int32_t n, int result_type) {
    int vector = vector_offset ? 1 : 0;
    base = convert(base, result_type);
    if (n == 1) return base;
    Cnt* one = one_of(result_type);
    if (n == -1) return emit_il_operation(12, vector, nullptr, one, base);
    std::uint32_t m = n < 0 ? 0u - static_cast<std::uint32_t>(n) : static_cast<std::uint32_t>(n);
    int top = 31;
    while (top > 0 && !(m & (1u << top))) --top;
    Record* running = base;
    for (int bit = top - 1; bit >= 0; --bit) {
        running = emit_il_operation(opc::kMult, vector, nullptr, running, running);
        if (m & (1u << bit)) running = emit_il_operation(opc::kMult, vector, nullptr, running, base);
    }
    if (n < -1) running = emit_il_operation(12, vector, nullptr, one, running);
    return running;
}

int power_routine_code(int base, int exponent) {
    auto column = [](int x) {
        switch (x) {
            case t::kI1: case t::kI2: case t::kI4: return 0;
            case t::kI8: return 1;
            case t::kR4: return 2;
            case t::kR8: return 3;
            case t::kR16: return 4;
            case t::kC8: return 5;
            case t::kC16: return 6;
            case t::kC32: return 7;
            default: return -1;
        }
    };
    static constexpr int kCodes[8][8] = {
        {303, 304, 315, 316, 317, 318, 319, 320}, {304, 304, 315, 316, 317, 318, 319, 320},
        {305, 330, 315, 316, 317, 318, 319, 320}, {306, 307, 316, 316, 317, 319, 319, 320},
        {308, 309, 317, 317, 317, 320, 320, 320}, {310, 331, 318, 319, 320, 318, 319, 320},
        {311, 312, 319, 319, 320, 319, 319, 320}, {313, 314, 320, 320, 320, 320, 320, 320},
    };
    int row = column(base), col = column(exponent);
    if (row < 0 || col < 0) return 0;
    return kCodes[row][col];
}

Record* emit_arithmetic_helper_call(int vector, int code, int type, Record* left, Record* right) {
    Record* values[2];
    int count = 0;
    if (code < 297 || code > 302) values[count++] = stored_complex(left);
    values[count++] = stored_complex(right);
    il::Aad* list = helper_argument_list(values, count, type);
    Record* result = nullptr;
    if (il::is_complex_type(type)) new_node_of_kind(&result, vector ? il::kind::kVct : il::kind::kCtd, type);
    else new_node_of_kind(&result, vector ? il::kind::kVtd : il::kind::kStd, type);
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(vector ? opc::kVcalli : opc::kCalli);
    tpl.type = static_cast<std::uint8_t>(type);
    tpl.operand[0] = result;
    tpl.operand[1] = front::note_helper_routine(code, type);
    tpl.operand[2] = list;
    // The COMPLEX divisions (323-325) and the powers.
    check_runtime_entry(tpl.operand[1], code >= 323 && code <= 325 ? "/" : "**");
    emit_il(tpl);
    if (result->kind == il::kind::kCtd) {
        auto* c = static_cast<il::Ctd*>(result);
        return new_complex_pair(type, nullptr, c->first, c->second);
    }
    if (result->kind == il::kind::kVct) {
        auto* c = static_cast<il::Vtd*>(result);
        return new_complex_pair(type, nullptr, c->words[0], c->words[2]);
    }
    return result;
}

Record* emit_power_call(int op, int result_type, int vector, Record* base, Record* exponent) {
    LoweringState& s = lowering_state();
    int bt = value_type_of(base), et = value_type_of(exponent);
    int code = 0;
    if (op == 6) {
        if (!il::is_complex_type(result_type)) lowering_error(fe3_error::kOperatorClass);
        code = 323 + (result_type - t::kC8);
    } else {
        code = power_routine_code(bt, et);
        if (!code) lowering_error(fe3_error::kOperatorClass);
    }
    if (s.direct_do_parameters) {
        if (code == 330) code = 307;
        else if (code == 331) code = 312;
        else if (result_type == t::kC16 && code == 318) code = 319;
        else if (result_type == t::kR8 && code == 315) code = 316;
    }
    if (op == 7 && code >= 315 && code <= 317 && is_cnt(base) && il::is_real_type(bt)) {
        auto* c = static_cast<Cnt*>(base);
        if (equals_converted(c, 2)) code -= 18;
        else if (equals_converted(c, 10)) code -= 15;
    }
    int call_type = result_type;
    bool real_or_complex = il::is_real_type(bt) || il::is_complex_type(bt);
    if (op == 7 && real_or_complex && (et == t::kI1 || et == t::kI2 || et == t::kI4)) {
        exponent = convert(exponent, t::kI4);
        call_type = bt;
    } else if (op == 7 && real_or_complex && et == t::kI8) {
        call_type = bt;
        if (s.direct_do_parameters && (bt == t::kR4 || bt == t::kC8)) {
            call_type = bt + 1;
            base = convert(base, call_type);
        }
    } else if (result_type == t::kI1 || result_type == t::kI2) {
        base = convert(base, t::kI4);
        exponent = convert(exponent, t::kI4);
        call_type = t::kI4;
    } else {
        base = convert(base, result_type);
        exponent = convert(exponent, result_type);
    }
    Record* result = emit_arithmetic_helper_call(vector, code, call_type, base, exponent);
    return call_type == result_type ? result : convert(result, result_type);
}

// ---- arithmetic ----------------------------------------------------------------------

Record* lower_arithmetic_operator(Ddy* node, LoweringRequest& r) {
    LoweringState& s = lowering_state();
    const int op = node->op;
    int type = result_type_of(node);
    // Two LOGICAL(1) operands computed as integers keep a LOGICAL result type;
    // the operation is evaluated in the integer type beside it.
    if (is_logical(type) && (node->flags & kDdyLogicalAsInteger)) type = node->descriptor->second_type;
    const bool last = node->next == nullptr;
    Record* left = nullptr;
    Record* right = nullptr;
    int lt = 0, rt = 0;
    std::uint8_t lv = 0, rv = 0;
    lower_expression_operand(&left, &lt, &lv, as_record(node->left), &r);
    if (op == 2) {
        right = left;
        rt = lt;
        rv = lv;
        if (il::is_complex_type(rt)) {
            // Each part is subtracted from its REAL zero, the IL's negation
            // (-0 for +0), as the folding negates them.
            Cnt* zero = real_zero_of(rt - 3);
            left = new_complex_pair(rt, nullptr, zero, zero);
        } else {
            left = convert(s.int4.zero ? s.int4.zero : integer_constant(t::kI4, 0), rt);
        }
        lt = rt;
    } else {
        lower_expression_operand(&right, &rt, &rv, as_record(node->right), &r);
    }
    const bool address = last && (r.flags & request_flag::kIndex) && address_integer(type);
    auto done = [&](Record* result) {
        if (address) {
            s.index_value = 0;
            s.index_operand = result;
        }
        held_value(node) = result;
        return result;
    };
    // Constant parts of an address computation.
    if (address && op >= 2 && op <= 4 && (is_cnt(left) || is_cnt(right))) {
        if (Record* term = fold_address_terms(op, left, right)) {
            // A term without its constant is not the node's value: a node
            // lowered again (an actual a statement function names twice)
            // is folded again.
            if (!s.index_operand) held_value(node) = term;
            return term;
        }
    }
    if (op != 7) {
        left = convert(left, type);
        right = convert(right, type);
    }
    const int vector = lv || rv ? 1 : 0;
    const int vector_offset = vector ? opc::kVector : 0;
    // Inline exponentiation by a constant.
    bool inline_power = false;
    if (op == 7 && is_cnt(right) && (type == t::kR4 || type == t::kR8) && !s.optimize_none) {
        const auto* base_node = static_cast<const Record*>(node->left);
        bool negation = base_node && base_node->kind == kDdyKind && static_cast<const Ddy*>(node->left)->op == 2;
        const driver::OptionBlock* o = driver::g_context ? driver::ctx().current_options : nullptr;
        bool eval = o && o->eval && o->optimization_level != 0;
        if (eval && !negation && (!developer_digit(6) || !developer_digit(4)) &&
            power_may_be_inlined(rt, static_cast<Cnt*>(right)))
            inline_power = true;
    }
    // Run-time calls.
    if ((op == 6 && il::is_complex_type(type)) ||
        (op == 7 && !inline_power && (il::is_complex_type(lt) || is_logical(lt) || !(rt == t::kI2 || rt == t::kI4)))) {
        // Logical operands are computed as integers: LOGICAL(8) as INTEGER(8).
        if (is_logical(lt)) left = convert(left, lt == t::kL8 ? t::kI8 : t::kI4);
        if (is_logical(rt)) right = convert(right, rt == t::kL8 ? t::kI8 : t::kI4);
        return done(emit_power_call(op, type, vector, left, right));
    }
    if (il::is_complex_type(type)) return done(complex_arithmetic(op, vector, as_pair(left), as_pair(right), type));
    Record* target = direct_target(node, r, type);
    Record* result = nullptr;
    if (inline_power) {
        Record* value = expand_power_inline(vector_offset, left, exponent_value(static_cast<Cnt*>(right)), type);
        result = emit_il_move(vector, target, value);
    } else if (op == 7) {
        std::int64_t n = is_cnt(right) ? front::integer_value(static_cast<Cnt*>(right)) : 0;
        if (n >= 1 && n <= 3) {
            Record* base = convert(left, type);
            if (n == 1) {
                result = target ? emit_il_move(vector, target, base) : base;
            } else if (n == 2) {
                result = emit_il_operation(opc::kMult, vector, target, base, base);
            } else {
                Record* square = emit_il_operation(opc::kMult, vector, nullptr, base, base);
                result = emit_il_operation(opc::kMult, vector, target, square, base);
            }
        } else {
            return done(emit_power_call(op, type, vector, left, right));
        }
    } else if (op == 4) {
        result = difference(vector, target, left, right, type);
    } else {
        result = emit_il_operation(kArithmeticOpcode[op], vector, target, left, right);
    }
    if (target && result == target) r.work[0] = result;
    return done(result);
}

// ---- relational and logical ----------------------------------------------------------

namespace {

int relational_index(int op) { return op - 8; }
constexpr int kNumericValue[6] = {58, 61, 56, 57, 60, 59};
constexpr int kCharacterValue[6] = {67, 70, 65, 66, 69, 68};

}  // namespace

int character_relation_opcode(int relation) { return kCharacterValue[relational_index(relation)]; }

Record* new_condition_marker() {
    auto* m = il::new_perm_record<Record>(kConditionMarkerKind);
    m->type = static_cast<std::uint8_t>(logical_result_type());
    return m;
}

void pad_character_constant(Record** left, Record** right) {
    auto constant_length = [](const Record* r, std::int64_t* n) {
        if (!is_operand_record(r)) return false;
        auto* l = static_cast<const il::Lgs*>(r);
        if (!(l->flags & operand_flag::kHasLength) || !is_cnt(l->fourth.operand)) return false;
        *n = front::integer_value(static_cast<const Cnt*>(l->fourth.operand));
        return true;
    };
    auto plain_constant = [](const Record* r) {
        auto* l = static_cast<const il::Lgs*>(r);
        return l->link && l->link->kind == il::kind::kCnt && l->link->type == t::kChar && l->displacement == 0 &&
               !l->first;
    };
    std::int64_t a = 0, b = 0;
    if (!constant_length(*left, &a) || !constant_length(*right, &b)) return;
    Record** shorter = nullptr;
    std::int64_t longer = 0;
    if (plain_constant(*left) && a < b) shorter = left, longer = b;
    else if (plain_constant(*right) && b < a) shorter = right, longer = a;
    if (!shorter || longer > 254) return;
    auto* l = static_cast<il::Lgs*>(*shorter);
    // Made in the constant lists, so that the storage layout places it.
    Cnt* padded = front::convert_constant(static_cast<Cnt*>(l->link), t::kChar, static_cast<std::uint32_t>(longer),
                                          driver::ctx().areas[front::kGeneralArea], nullptr, 0);
    if (!padded) return;
    il::Lgs* operand = nullptr;
    make_operand(&operand, il::kind::kAxd, padded);
    *shorter = operand;
}

int condition_sense(int flag) {
    LoweringState& s = lowering_state();
    return flag == 1 ? s.branch_on_true : s.condition_junction == 15;
}

int chain_rest_is_condition_only(const Ddy* node) {
    const Ddy* next = node->next;
    if (!next) return 1;
    auto marker = [](const void* x) {
        Record* held = x ? held_value(x) : nullptr;
        return held && held->kind == kConditionMarkerKind;
    };
    if (!next->next && next->right == node && marker(next->left)) return 1;
    auto between = [&](const void* x) {
        for (const Ddy* n = node; n; n = n->next)
            if (n == x) return true;
        return false;
    };
    for (const Ddy* later = next; later; later = later->next) {
        for (const void* x : {later->left, later->right}) {
            if (!x) continue;
            const auto* r = static_cast<const Record*>(x);
            if (r->kind != kDdyKind) return 0;
            bool branched = marker(x) && static_cast<const Ddy*>(x)->op != 80;
            if (!branched && !between(x)) return 0;
        }
    }
    return 1;
}

namespace {

constexpr int kNumericBranch[6] = {162, 165, 160, 161, 164, 163};

// The stride list an array operand's LengthItem keeps with its length (an
// array concatenation already lowered keeps its temporary's in one).
Record* length_item_strides(const Record* x) {
    if (x && x->kind == kDdyKind) x = held_value(x);
    return x && x->kind == kLengthItemKind ? static_cast<const LengthItem*>(x)->strides : nullptr;
}
constexpr int kCharacterBranch[6] = {170, 173, 168, 169, 172, 171};

int negated_relation(int op) {
    switch (op) {
        case 8: return 9;
        case 9: return 8;
        case 10: return 13;
        case 13: return 10;
        case 11: return 12;
        default: return 11;
    }
}

// BLT, BLE, BGE, BGT of a negated REAL comparison: BNGE, BNGT, BNLT, BNLE.
int unordered_form(int opcode) {
    switch (opcode) {
        case 160: return 166;
        case 161: return 167;
        case 163: return 158;
        case 164: return 159;
        default: return opcode;
    }
}

void emit_branch(int opcode, Oud* target, Record* left, Record* right, int type) {
    IlTemplate tpl{};
    tpl.opcode = static_cast<std::uint16_t>(opcode);
    tpl.type = static_cast<std::uint8_t>(type);
    tpl.operand[0] = target;
    tpl.operand[1] = left;
    tpl.operand[2] = right;
    emit_il(tpl);
}

// One comparison branched on: to the true target or, with the relation
// negated, to the false target. True when the sense came from branch_on_true.
bool branch_on_comparison(const Ddy* node, int op, bool unordered, bool complex, Record* left, Record* right,
                          int compare) {
    LoweringState& s = lowering_state();
    bool from_flag = !complex && chain_rest_is_condition_only(node);
    bool to_true = condition_sense(from_flag ? 1 : 0) != 0;
    if (!to_true) {
        op = negated_relation(op);
        unordered = !unordered;
    }
    Oud* target = to_true ? s.true_target : s.false_target;
    if (!target) lowering_error(fe3_error::kNodeKind);
    if (s.pending_releases && !s.forall_nest_head) {
        if (is_character(compare)) {
            // The comparison's value outlives the released temporaries.
            Record* value = emit_il_operation(character_relation_opcode(op), 0, nullptr, left, right);
            fe3_free_pending_temporaries(2);
            emit_branch(165, target, value, integer_constant(t::kI4, 0), t::kI4);
            return from_flag;
        }
        fe3_free_pending_temporaries(2);
    }
    s.entity_actions = nullptr;
    int opcode = is_character(compare) ? kCharacterBranch[relational_index(op)] : kNumericBranch[relational_index(op)];
    if (unordered && il::is_real_type(compare)) opcode = unordered_form(opcode);
    emit_branch(opcode, target, left, right, compare);
    return from_flag;
}

}  // namespace

Record* lower_relational_operator(Ddy* node, LoweringRequest& r) {
    const int op = node->op;
    const int compare = node->descriptor ? node->descriptor->second_type : 0;
    Record* left = nullptr;
    Record* right = nullptr;
    int lt = 0, rt = 0;
    std::uint8_t lv = 0, rv = 0;
    lower_expression_operand(&left, &lt, &lv, as_record(node->left), &r);
    // An array operand's stride list, kept with it or left in the request.
    auto strides_of = [&r](std::uint8_t array, const void* operand) -> Record* {
        if (!array) return nullptr;
        Record* kept = length_item_strides(as_record(operand));
        return kept ? kept : r.strides;
    };
    Record* left_strides = strides_of(lv, node->left);
    lower_expression_operand(&right, &rt, &rv, as_record(node->right), &r);
    Record* right_strides = strides_of(rv, node->right);
    const int vector = lv || rv ? 1 : 0;
    const int result_type = logical_result_type();
    Record* result = nullptr;
    if (node->flags & kDdyBranchForm) {
        if (vector) lowering_error(fe3_error::kNotBuilt);
        LoweringState& s = lowering_state();
        const bool unordered = (node->flags & kDdyNegatedUnordered) != 0;
        bool from_flag = false;
        if (is_character(compare) || is_character(lt)) {
            pad_character_constant(&left, &right);
            from_flag = branch_on_comparison(node, op, unordered, false, left, right, is_character(compare) ? compare : lt);
        } else {
            if (lt != compare) left = convert(left, compare);
            if (rt != compare) right = convert(right, compare);
            if (il::is_complex_type(compare)) {
                if (op != 8 && op != 9) lowering_error(fe3_error::kOperatorClass);
                if (s.condition_junction == 0) s.condition_junction = op == 8 ? 16 : 15;
                ComplexPair* a = as_pair(left);
                ComplexPair* b = as_pair(right);
                int part = compare - 3;
                branch_on_comparison(node, op, unordered, true, a->real, b->real, part);
                fe3_start_block();
                // The second branch's sense is decided as for other types.
                from_flag = branch_on_comparison(node, op, unordered, false, a->imaginary, b->imaginary, part);
            } else {
                from_flag = branch_on_comparison(node, op, unordered, false, left, right, compare);
            }
        }
        if (!from_flag) fe3_start_block();
        result = new_condition_marker();
        held_value(node) = result;
        return result;
    }
    if (is_character(compare) || is_character(lt)) {
        pad_character_constant(&left, &right);
        if (vector) {
            // Element by element: the operands' stride lists go with them
            // (operands 5 and 6); their lengths are in the operand records.
            IlTemplate tpl{};
            tpl.opcode = static_cast<std::uint16_t>(kCharacterValue[relational_index(op)] + opc::kVector);
            tpl.operand[1] = left;
            tpl.operand[2] = right;
            tpl.operand[4] = left_strides;
            tpl.operand[5] = right_strides;
            new_node_of_kind(&tpl.operand[0], il::kind::kVtd, result_type);
            result = emit_il(tpl);
        } else {
            result = place_logical_result(node, r, kCharacterValue[relational_index(op)], 0, left, right, result_type);
        }
    } else {
        if (lt != compare) left = convert(left, compare);
        if (rt != compare) right = convert(right, compare);
        if (il::is_complex_type(compare)) {
            if (op != 8 && op != 9) lowering_error(fe3_error::kOperatorClass);
            ComplexPair* a = as_pair(left);
            ComplexPair* b = as_pair(right);
            int opcode = kNumericValue[relational_index(op)];
            Record* real = emit_il_operation(opcode, vector, nullptr, a->real, b->real);
            Record* imaginary = emit_il_operation(opcode, vector, nullptr, a->imaginary, b->imaginary);
            result = place_logical_result(node, r, op == 8 ? 48 : 49, vector, real, imaginary, result_type);
        } else {
            result = place_logical_result(node, r, kNumericValue[relational_index(op)], vector, left, right,
                                          result_type);
        }
    }
    held_value(node) = result;
    return result;
}

Record* lower_logical_operator(Ddy* node, LoweringRequest& r) {
    // Branch form: the operands are branched on by the condition lowering.
    if (node->flags & kDdyBranchForm) {
        if (node->op == 80) lowering_error(3048);
        lowering_error(fe3_error::kNotBuilt);
    }
    if (node->op == 80) {
        Record* marker = new_condition_marker();
        held_value(node) = marker;
        return marker;
    }
    const int op = node->op;
    int type = node->descriptor ? node->descriptor->type : logical_result_type();
    if (!type) type = logical_result_type();
    Record* left = nullptr;
    Record* right = nullptr;
    int lt = 0, rt = 0;
    std::uint8_t lv = 0, rv = 0;
    lower_expression_operand(&left, &lt, &lv, as_record(node->left), &r);
    left = convert(left, type);
    if (op == 14) {
        right = one_of(type);
    } else {
        lower_expression_operand(&right, &rt, &rv, as_record(node->right), &r);
        right = convert(right, type);
    }
    const int vector = lv || rv ? 1 : 0;
    int opcode = op == 15 ? 49 : op == 16 ? 48 : 50;
    Record* result = nullptr;
    if (op == 17) {
        Record* exor = emit_il_operation(50, vector, nullptr, left, right);
        result = place_logical_result(node, r, 50, vector, exor, one_of(type), type);
    } else {
        result = place_logical_result(node, r, opcode, vector, left, right, type);
    }
    held_value(node) = result;
    return result;
}

// ---- concatenation -------------------------------------------------------------------

Record* emit_length_operation(int opcode, Record* a, Record* b) {
    LoweringState& s = lowering_state();
    if (is_cnt(a) && is_cnt(b)) {
        std::int64_t x = front::integer_value(static_cast<Cnt*>(a));
        std::int64_t y = front::integer_value(static_cast<Cnt*>(b));
        std::int64_t v = opcode == opc::kAdd ? x + y : opcode == opc::kSub ? x - y : (x < y ? x : y);
        return integer_constant(s.address_type, v);
    }
    if (opcode != opc::kMin) {
        if (is_cnt(b) && front::integer_value(static_cast<Cnt*>(b)) == 0) return a;
        if (opcode == opc::kAdd && is_cnt(a) && front::integer_value(static_cast<Cnt*>(a)) == 0) return b;
    }
    return emit_il_operation(opcode, 0, nullptr, a, b);
}

Record* operand_length(const Record* operand) {
    if (!is_operand_record(operand)) lowering_error(fe3_error::kConstantArray);
    auto* l = static_cast<const il::Lgs*>(operand);
    if (!(l->flags & operand_flag::kHasLength) || !l->fourth.operand) lowering_error(fe3_error::kConstantArray);
    return l->fourth.operand;
}

namespace {

// A piece of a CHARACTER operand: offset characters on, length long.
il::Lgs* character_piece(const Record* whole, Record* offset, Record* length) {
    il::Lgs* piece = copy_operand(static_cast<const il::Lgs*>(whole));
    if (is_cnt(offset)) {
        piece->displacement += static_cast<std::int32_t>(front::integer_value(static_cast<Cnt*>(offset)));
    } else {
        piece->first = piece->first ? emit_length_operation(opc::kAdd, piece->first, offset) : offset;
        piece->alignment = 1;
    }
    piece->flags |= operand_flag::kHasLength;
    piece->fourth.operand = length;
    return piece;
}

}  // namespace

Record* lower_concatenation(Ddy* node, LoweringRequest& r) {
    LoweringState& s = lowering_state();
    // The operands of the run of concatenations, in order.
    std::vector<Record*> operands;
    std::vector<Ddy*> run;
    auto collect = [&](auto& self, Record* x) -> void {
        if (x && x->kind == kDdyKind && reinterpret_cast<Ddy*>(x)->op == 20 && !held_value(x)) {
            auto* n = reinterpret_cast<Ddy*>(x);
            run.push_back(n);
            self(self, as_record(n->left));
            self(self, as_record(n->right));
        } else {
            operands.push_back(x);
        }
    };
    collect(collect, reinterpret_cast<Record*>(node));
    Record* target = nullptr;
    int target_type = 0;
    std::uint8_t array = 0;
    bool direct = false;
    if (r.target && !node->next) {
        lower_reference_descriptor(&target, &target_type, &array, r.target, &r, nullptr, r.rank != 0 ? 1 : 0);
        if (is_character(target_type) && is_operand_record(target)) {
            direct = !(s.rhs_overlap_deep && s.constructor_depth == 0 &&
                       (array || s.language_level == '9' || s.char_overlap_check));
        } else {
            target = nullptr;
        }
    }
    Record* result = nullptr;
    LengthItem* operand_item = nullptr;
    if (direct) {
        Record* remaining = operand_length(target);
        Record* offset = integer_constant(s.address_type, 0);
        Record* target_strides = array ? length_item_strides(r.target) : nullptr;
        if (array && !target_strides) lowering_error(fe3_error::kOperandForm);
        for (std::size_t i = 0; i < operands.size(); ++i) {
            Record* value = nullptr;
            int type = 0;
            std::uint8_t vector = 0;
            lower_expression_operand(&value, &type, &vector, operands[i], &r);
            if ((vector && !array) || !is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
            bool final_operand = i + 1 == operands.size();
            Record* length =
                final_operand ? remaining : emit_length_operation(opc::kMin, operand_length(value), remaining);
            il::Lgs* piece = character_piece(target, offset, length);
            emit_il_cmove(array ? 1 : 0, piece, value, target_strides, vector ? length_item_strides(operands[i]) : nullptr);
            if (final_operand) break;
            remaining = emit_length_operation(opc::kSub, remaining, length);
            offset = emit_length_operation(opc::kAdd, offset, length);
            if (is_cnt(remaining) && front::integer_value(static_cast<Cnt*>(remaining)) < 1) break;
        }
        if (array) close_array_region(1);
        result = target;
    } else {
        // Built in a temporary of the total length, then moved into the target.
        std::vector<Record*> values;
        std::vector<Record*> lengths;
        std::vector<Record*> strides;
        bool any_vector = false;
        int type = node->descriptor && node->descriptor->type ? node->descriptor->type : t::kChar;
        for (Record* operand : operands) {
            Record* value = nullptr;
            int operand_type = 0;
            std::uint8_t vector = 0;
            lower_expression_operand(&value, &operand_type, &vector, operand, &r);
            if (!is_operand_record(value)) lowering_error(fe3_error::kNotBuilt);
            values.push_back(value);
            lengths.push_back(operand_length(value));
            Record* kept = length_item_strides(operand);
            strides.push_back(vector ? (kept ? kept : r.strides) : nullptr);
            any_vector = any_vector || vector;
        }
        // An array of the request's shape for a vector concatenation.
        const bool vector_form = array || (any_vector && target);
        if (any_vector && !vector_form && !r.shape) lowering_error(fe3_error::kConstantArray);
        const bool in_vector = vector_form || any_vector;
        Record* total = nullptr;
        if (!operands.empty() && operands[0] && operands[0]->kind == kLengthItemKind)
            total = static_cast<LengthItem*>(operands[0])->total_length;
        if (!total) total = total_of_lengths(lengths);
        if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
        il::Lgs* whole = nullptr;
        ArrayTemporary elements;
        if (in_vector) {
            auto* shape = reinterpret_cast<front::Szd*>(r.shape);
            if (!shape || shape->rank < 1) lowering_error(fe3_error::kOperandForm);
            elements = make_array_temporary(nullptr, shape->rank, get_type_record(type, total, type == t::kNchar ? 2 : 1),
                                            shape, nullptr, 0);
            whole = array_temporary_operand(elements);
        } else if (is_cnt(total)) {
            Var* temporary = nullptr;
            front::make_temporary(&temporary, type, 0, 1, static_cast<Cnt*>(total), front::kVarRecordSize, 0);
            make_operand(&whole, il::kind::kAxd, temporary);
        } else {
            // A length known only at run time: storage allocated for the
            // statement, the length kept in a variable, which loops later in
            // the statement leave intact.
            if (total->kind == il::kind::kStd) {
                Var* kept = new_address_temporary();
                emit_il_move(0, kept, total);
                total = kept;
            }
            Record* address = nullptr;
            Var* temporary =
                make_allocated_temporary(get_type_record(type, total, type == t::kNchar ? 2 : 1), 0, &address);
            make_operand(&whole, il::kind::kExd, temporary);
            whole->second = address;
        }
        whole->flags |= operand_flag::kHasLength;
        whole->fourth.operand = total;
        Record* element_strides = in_vector ? reinterpret_cast<Record*>(elements.strides) : nullptr;
        Record* offset = integer_constant(s.address_type, 0);
        // With a target the temporary has the target's length: the pieces
        // stop at its end, and the last one blank-fills the rest.
        const bool clamp = r.target != nullptr;
        Record* remaining = total;
        for (std::size_t i = 0; i < values.size(); ++i) {
            Record* length = lengths[i];
            const bool final_operand = i + 1 == values.size();
            if (clamp) length = final_operand ? remaining : emit_length_operation(opc::kMin, length, remaining);
            emit_il_cmove(in_vector ? 1 : 0, character_piece(whole, offset, length), values[i], element_strides,
                          strides[i]);
            if (final_operand) break;
            offset = emit_length_operation(opc::kAdd, offset, length);
            if (clamp) {
                remaining = emit_length_operation(opc::kSub, remaining, length);
                if (is_cnt(remaining) && front::integer_value(static_cast<Cnt*>(remaining)) < 1) break;
            }
        }
        result = whole;
        if (in_vector && !target && node->next) {
            // An operand of a later operator: its elements are read in the
            // region, with the temporary's strides.
            operand_item = static_cast<LengthItem*>(statement_scratch_alloc(sizeof(LengthItem)));
            *operand_item = LengthItem{};
            operand_item->kind = kLengthItemKind;
            operand_item->type = static_cast<std::uint8_t>(type);
            operand_item->value = whole;
            operand_item->vector = 1;
            operand_item->strides = element_strides;
            operand_item->total_length = total;
        }
        if (in_vector && !target && !node->next) {
            // The whole value is the temporary: its strides go to the request.
            close_array_region(0);
            r.strides = element_strides;
        }
        if (target) {
            if (vector_form) {
                // Every element is built before the target is written.
                Record* target_strides = length_item_strides(r.target);
                if (!target_strides) lowering_error(fe3_error::kOperandForm);
                // A target addressed through vector subscripts read them in
                // the region closed here.
                if (indexed_by_vector(target)) lowering_error(fe3_error::kNotBuilt);
                close_array_region(0);
                open_array_region(reinterpret_cast<Record*>(elements.shape));
                emit_il_cmove(1, target, whole, target_strides, element_strides);
                close_array_region(1);
            } else {
                emit_il_cmove(0, target, whole, nullptr, nullptr);
            }
            result = target;
        }
    }
    if (target && result == target) r.work[0] = target;
    if (operand_item) result = operand_item;
    for (Ddy* n : run) held_value(n) = result;
    return result;
}

// ---- the chain -----------------------------------------------------------------------

Record* lower_operator_node(Ddy* node, LoweringRequest& r) {
    if (Record* held = held_value(node)) return held;
    int code = node->op == 80 ? 14 : node->op;
    if (code >= 2 && code <= 7) return lower_arithmetic_operator(node, r);
    if (code >= 8 && code <= 13) return lower_relational_operator(node, r);
    if (code >= 14 && code <= 19) return lower_logical_operator(node, r);
    if (code == 20) return lower_concatenation(node, r);
    lowering_error(fe3_error::kOperatorClass);
}

Record* lower_operator_chain_value(LoweringRequest& r) {
    // The last node of the chain is the root of the expression's tree.
    auto* node = reinterpret_cast<Ddy*>(r.source);
    while (node->next) node = node->next;
    return lower_operator_node(node, r);
}

}  // namespace rzq::lower
