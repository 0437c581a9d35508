#include "front/const/init_expression.h"

#include <cstring>
#include <vector>

#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "front/const/convert.h"
#include "front/const/diagnostic_api.h"
#include "front/const/fold.h"
#include "front/const/intrinsic_eval.h"
#include "front/const/literals.h"
#include "front/const/declaration_records.h"
#include "front/const/expression_copy.h"

namespace rzq::front {

namespace {

// Classes of the precedence machine.
int operator_class(int code, bool on_stack) {
    switch (code) {
        case 1: case 2: case 67: case 68: case 69: case 70: case 71: return 0;
        case 3: case 4: return 1;
        case 5: case 6: return 2;
        case 7: return 3;
        case 8: case 9: case 10: case 11: case 12: case 13: return 4;
        case 14: return 5;
        case 15: case 19: case 34: return 6;
        case 16: return 7;
        case 17: case 18: return 8;
        case 20: return 9;
        case init_op::kLeftParen: case init_op::kParenOpen: return 10;
        case init_op::kRightParen: case init_op::kImpliedEnd: case init_op::kClose66: return 11;
        case init_op::kBottom: return on_stack ? 11 : 13;
        case init_op::kComma: case init_op::kColon: case init_op::kArrayOpen: case init_op::kArrayClose:
        case init_op::kEnd:
            return 12;
        default: return 13;
    }
}

// S push, R reduce, L reduce and replace, P close, A accept, X 1439, U 1034,
// E an operator sequence the parser does not make.
constexpr const char* kActions[12] = {
    "ERSSRERRRXSRRX", "ELSSRERRRXSRRX", "ERLSRERRRXSRRX", "ERRSRERRRXSRRX",
    "SSSSXERRRSSRRX", "SSSSSSRRRSSRRX", "SSSSSSLSRSSRRX", "SSSSSSRLRSSRRX",
    "SSSSSSSSLSSRRX", "SXXXRERRRRSRRX", "SSSSSSSSSSSPUX", "SSSSSSSSSSSAAX",
};

bool is_unary(int op) { return op == 1 || op == 2 || op == 14 || (op >= 67 && op <= 71); }
bool is_relational(int op) { return op >= kOpEq && op <= kOpGe; }
bool is_logical_op(int op) { return (op >= kOpNot && op <= kOpXor) || op == kOpEor; }
bool is_integer_type(int t) { return t >= kInteger1 && t <= kUnsigned8; }
bool is_typeless_type(int t) { return t >= kBinary && t <= kHexadecimal; }
bool is_logical_type(int t) { return t == kLogical1 || t == kLogical2 || t == kLogical4 || t == kLogical8; }
bool is_real_type(int t) { return t >= kReal4 && t <= kReal16; }

Cnt* as_constant(const void* p) {
    return p && static_cast<const il::Record*>(p)->kind == il::kind::kCnt ? static_cast<Cnt*>(const_cast<void*>(p))
                                                                          : nullptr;
}

// The character operand's leading bytes, blank-padded, as an integer of the
// size of the type (logical kinds as the integer of their size).
Cnt* character_as_bits(const Cnt* c, int type) {
    int target = type;
    if (is_logical_type(type)) target = type == kLogical8 ? kInteger8 : kInteger4;
    if (is_real_type(type) || (type >= kComplex4 && type <= kComplex16)) target = type;
    const std::uint32_t size = type_byte_size(target);
    unsigned char be[32];
    for (std::uint32_t i = 0; i < size; ++i)
        be[i] = i < c->char_length() ? static_cast<unsigned char>(c->char_text()[i]) : ' ';
    unsigned char value[40] = {};
    std::memcpy(value, &size, 4);
    std::memcpy(value + 4, be, size);
    Cnt* bits = make_constant(kHexadecimal, 0, value);
    return convert_constant(bits, target, 0, driver::ctx().areas[kGeneralArea], nullptr, 0);
}

}  // namespace

void character_operand_as_bits(Cnt** operand, Cnt** other, int type) {
    if (*operand && (*operand)->type == kCharacter) *operand = character_as_bits(*operand, type);
    if (is_logical_type(type) && *other && is_logical_type((*other)->type))
        *other = convert_constant(*other, type == kLogical8 ? kInteger8 : kInteger4, 0,
                                  driver::ctx().areas[kGeneralArea], nullptr, 0);
}

namespace {

// One operation on scalar constants; 1 on failure (message issued).
int scalar_apply(int op, Cnt* left, Cnt* right, bool elementwise, const void* position, Cnt** out) {
    *out = nullptr;
    driver::WorkArea* area = driver::ctx().areas[kGeneralArea];
    if (!right) {
        init_message(1183, position);
        return 1;
    }
    if (op >= 67 && op <= 71) op = 1;
    if (is_unary(op)) {
        int t = 0;
        if (operation_result_type(&t, op, 0, right->type)) {
            init_message(1439, position);
            return 1;
        }
        if (t != right->type && !(right = convert_constant(right, t, 0, area, position, 0))) return 1;
        if (op == 1) {
            *out = right;
            return 0;
        }
        if (op == 2) return fold_operation(out, right, nullptr, kOpUnaryMinus, position, 0);
        fold_logical_operation(out, right, nullptr, kOpNot);
        return 0;
    }
    if (!left) {
        init_message(1183, position);
        return 1;
    }
    int t = 0;
    if (operation_result_type(&t, op, left->type, right->type)) {
        init_message(1439, position);
        return 1;
    }
    if (op == kOpPower) {
        if (!is_integer_type(right->type)) {
            init_message(1439, position);
            return 1;
        }
        // An 8-byte integer base takes an INTEGER(8) exponent.
        const int base = t;
        int exponent = static_cast<int>(kInteger4);
        if (base == kInteger8 || base == kUnsigned8) exponent = kInteger8;
        else if (right->type == kInteger8) exponent = kInteger8;
        if (right->type != exponent && !(right = convert_constant(right, exponent, 0, area, position, 0))) return 1;
        if (left->type != t && !(left = convert_constant(left, t, 0, area, position, 0))) return 1;
        return fold_operation(out, left, right, kOpPower, position, 0);
    }
    const bool character_meets_other = (left->type == kCharacter) != (right->type == kCharacter) &&
                                       (is_integer_type(t) || is_real_type(t) || is_logical_type(t));
    if (character_meets_other) {
        if (elementwise) {
            init_message(1439, position);
            return 1;
        }
        init_message(510, position);
        Cnt*& ch = left->type == kCharacter ? left : right;
        Cnt*& other = left->type == kCharacter ? right : left;
        character_operand_as_bits(&ch, &other, t);
        if (!ch || !other) return 1;
        if (is_logical_type(t)) t = ch->type;
    }
    if (op != kOpConcat) {
        if (left->type != t && !(left = convert_constant(left, t, 0, area, position, 0))) return 1;
        if (right->type != t && !(right = convert_constant(right, t, 0, area, position, 0))) return 1;
    }
    if (op >= kOpAdd && op <= kOpDivide) return fold_operation(out, left, right, op, position, 0);
    if (is_relational(op)) {
        compare_constants(out, left, right, op);
        return 0;
    }
    if (is_logical_op(op)) {
        fold_logical_operation(out, left, right, op);
        return 0;
    }
    if (op == kOpConcat) {
        fold_concatenation(out, left, right, position);
        return 0;
    }
    driver::report_fatal_error(101, 1999);
}

}  // namespace

void init_message(int number, const void* position, const il::Spl* name) {
    if (!position) return;
    if (name)
        issue_diagnostic(number, position, nullptr, 0, 0, 1, kInsert1Name, name, nullptr, nullptr);
    else
        issue_diagnostic_at(number, nullptr, static_cast<const StatementPosition*>(position));
}

void init_message_text(int number, const void* position, const char* text) {
    if (position) issue_diagnostic_at(number, text, static_cast<const StatementPosition*>(position));
}

bool is_constant_object(const void* value) {
    const auto* r = static_cast<const il::Record*>(value);
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(value);
    return v->storage_class == il::storage_class::kStatic && (v->flag_byte & 0x02) && (v->flags & kTemporaryNumbered);
}

bool is_array_object(const void* value) { return is_constant_object(value) && array_of(static_cast<const il::Var*>(value)); }

std::int64_t element_count(const il::Var* object) {
    const Ard* a = array_of(object);
    if (!a) return 1;
    return integer_value(static_cast<const Cnt*>(a->szd->count));
}

void* named_constant_value(il::Var* entity) {
    if (!(entity->flags2 & scan::kVar2NamedConstant)) return nullptr;
    scan::Attributes* dpd = scan::attributes_of(entity);
    if (!dpd || !dpd->value) return nullptr;
    dpd->attributes |= scan::kAttrReferenced;
    return const_cast<void*>(dpd->value->value);
}

const il::Spl* record_name(const void* record) {
    if (!record) return nullptr;
    switch (scan::record_kind(record)) {
        case il::kind::kVar: {
            const auto* v = static_cast<const il::Var*>(record);
            return (v->flags & il::var_flag::kNumbered) ? nullptr : v->name.spelling;
        }
        case il::kind::kSpl: return static_cast<const il::Spl*>(record);
        case scan::kReferenceNodeKind: return static_cast<const scan::ReferenceNode*>(record)->name;
        case scan::kProcedureReferenceKind:
            return record_name(static_cast<const scan::ProcedureReference*>(record)->callee);
        case decl::kStatementFunctionKind: return static_cast<const decl::StatementFunction*>(record)->name;
        default: return nullptr;
    }
}

int extents_equal(const Cnt* a, const Cnt* b) {
    if (!a || !b || a->kind != il::kind::kCnt || b->kind != il::kind::kCnt) return 0;
    if (a->type != b->type) return integer_value(a) == integer_value(b);
    Cnt* r = nullptr;
    compare_constants(&r, a, b, kOpEq);
    return r->word(0) == 1;
}

int check_shape_conformance(const void* left, const void* right, int op, const void* position) {
    if (!left || as_constant(left) || as_constant(right)) return 0;
    const Ard* a = array_of(static_cast<const il::Var*>(left));
    const Ard* b = right ? array_of(static_cast<const il::Var*>(right)) : nullptr;
    bool mismatch = false;
    if (op == kOpAssign) {
        if (!a) mismatch = b != nullptr;
    }
    if (!mismatch) {
        if (!a || !b) return 0;
        if (a->rank != b->rank) {
            mismatch = true;
        } else {
            for (int i = 0; i < a->rank && !mismatch; ++i)
                mismatch = !extents_equal(static_cast<const Cnt*>(a->szd->extents[i]),
                                          static_cast<const Cnt*>(b->szd->extents[i]));
        }
    }
    if (!mismatch) return 0;
    init_message(op == kOpAssign ? 2317 : 2105, position);
    return 1;
}

// ---- element walks and run lists ----------------------------------------------------

void start_elements(ElementCursor& c, const void* operand) {
    c.operand = operand;
    c.run = nullptr;
    c.left = 0;
    if (is_array_object(operand))
        c.run = reinterpret_cast<const ValueItem*>(static_cast<const il::Var*>(operand)->value_list);
}

const void* next_array_element(ElementCursor& c) {
    if (!is_array_object(c.operand)) {
        if (is_constant_object(c.operand)) {
            const auto* v = static_cast<const il::Var*>(c.operand);
            const auto* run = reinterpret_cast<const ValueItem*>(v->value_list);
            return run ? run->value : nullptr;
        }
        return c.operand;
    }
    while (c.run && c.left == 0) {
        c.left = integer_value(static_cast<const Cnt*>(c.run->repeat));
        if (c.left > 0) break;
        c.run = c.run->next;
    }
    if (!c.run) return nullptr;
    const void* value = c.run->value;
    if (--c.left == 0) c.run = c.run->next;
    return value;
}

void RunBuilder::add(const void* value, std::int64_t count) {
    if (count <= 0) return;
    total += count;
    if (last && last->value == value) {
        last_count += count;
        return;
    }
    if (last) last->repeat = bound_constant(last_count);
    ValueItem* r = make_value_run(nullptr, value);
    if (last) last->next = r;
    else first = r;
    last = r;
    last_count = count;
}

ValueItem* RunBuilder::finish() {
    if (last) last->repeat = bound_constant(last_count);
    return first;
}

il::Var* make_shaped_object(int type, std::uint32_t length, const il::Record* attributes, int rank,
                       const Cnt* const* lower, const Cnt* const* extents, const void* position) {
    Cnt* element = type_size_constant(type, length);
    const bool sized = type == kCharacter || type == kNational || type == kDerived;
    il::Var* object = make_constant_object(type, rank, sized ? element : nullptr, 0, attributes);
    Ard* a = array_of(object);
    const Cnt* one = bound_constant(1);
    Cnt* count = bound_constant(1);
    Cnt* multiplier = element->type == bound_type() ? element : bound_constant(integer_value(element));
    for (int i = 0; i < rank; ++i) {
        const Cnt* lo = lower ? lower[i] : one;
        if (lo->type != bound_type()) lo = bound_constant(integer_value(lo));
        const Cnt* extent = extents[i];
        if (extent->type != bound_type()) extent = bound_constant(integer_value(extent));
        Cnt* up = nullptr;
        Cnt* high = nullptr;
        if (fold_operation(&up, lo, extent, kOpAdd, nullptr, 0) ||
            fold_operation(&high, up, one, kOpSubtract, nullptr, 0)) {
            init_message(520, position);
            return nullptr;
        }
        a->uld->bounds[i][0] = const_cast<Cnt*>(lo);
        a->uld->bounds[i][1] = high;
        a->szd->extents[i] = const_cast<Cnt*>(extent);
        a->sfd->multipliers[i] = multiplier;
        Cnt* next_count = nullptr;
        Cnt* next_multiplier = nullptr;
        if (fold_operation(&next_count, count, extent, kOpMultiply, nullptr, 0) ||
            fold_operation(&next_multiplier, multiplier, extent, kOpMultiply, nullptr, 0)) {
            init_message(520, position);
            return nullptr;
        }
        count = next_count;
        multiplier = next_multiplier;
    }
    if (integer_value(count) > kConstantElementLimit) {
        init_message(520, position);
        return nullptr;
    }
    a->szd->count = count;
    a->total_size = multiplier;
    return object;
}

il::Var* make_array_result(const il::Var* array, const void* other, int op, const void* position) {
    int type = array->type;
    std::uint32_t length = character_length_of(array);
    const il::Record* attributes = nullptr;
    if (op == init_op::kBottom) {
        if (type == kDerived && array->attributes) {
            auto* dpd = static_cast<scan::Attributes*>(alloc_general(static_cast<std::uint32_t>(sizeof(scan::Attributes))));
            dpd->kind = scan::kAttributesKind;
            dpd->derived_type = static_cast<const scan::Attributes*>(array->attributes)->derived_type;
            attributes = dpd;
        }
    } else if (is_relational(op)) {
        type = comparison_result_type();
        length = 0;
    } else if (op == kOpConcat) {
        const std::uint64_t sum = std::uint64_t{length} + character_length_of(other);
        length = static_cast<std::uint32_t>(sum > 65000 ? 65000 : sum);
    } else {
        int t = 0;
        const int left = is_unary(op) ? 0 : type;
        const int right = is_unary(op) ? type : type_of(other);
        if (!operation_result_type(&t, op, left, right)) type = t;
    }
    const Ard* a = array_of(array);
    const Cnt* lower[kMaxRank];
    const Cnt* extents[kMaxRank];
    for (int i = 0; i < a->rank; ++i) {
        lower[i] = static_cast<const Cnt*>(a->uld->bounds[i][0]);
        extents[i] = static_cast<const Cnt*>(a->szd->extents[i]);
    }
    return make_shaped_object(type, length, attributes, a->rank, op == init_op::kBottom ? nullptr : lower, extents, position);
}

il::Var* make_array_constant(int type, std::uint32_t length, const il::Record* attributes, std::int64_t count,
                             ValueItem* runs, bool converted, const void* position) {
    if (bound_type() == kInteger4 && count > INT32_MAX) {
        init_message(520, position);
        return nullptr;
    }
    const Cnt* extent = bound_constant(count);
    il::Var* object = make_shaped_object(type, length, attributes, 1, nullptr, &extent, position);
    if (!object) return nullptr;
    bool note = converted;
    const bool character = type == kCharacter || type == kNational;
    ValueItem* first = nullptr;
    ValueItem* last = nullptr;
    for (ValueItem* r = runs; r; r = r->next) {
        if (!r->repeat || integer_value(static_cast<const Cnt*>(r->repeat)) == 0) continue;
        const void* value = r->value;
        if (const Cnt* c = as_constant(value)) {
            if (c->type != type || (character && c->char_length() != length)) {
                if (c->type != type && !(c->type >= kBinary && c->type <= kHexadecimal)) note = true;
                value = convert_to_type(const_cast<Cnt*>(c), type, length, position, 0);
                if (!value) return nullptr;
            }
        }
        ValueItem* copy = make_value_run(static_cast<const Cnt*>(r->repeat), value);
        if (last) last->next = copy;
        else first = copy;
        last = copy;
    }
    if (note && converted == false) init_message(2123, position);
    object->value_list = reinterpret_cast<il::Record*>(first);
    return object;
}

Cnt* substring_of(const Cnt* constant, std::uint32_t start, std::uint32_t length) {
    const std::uint32_t unit = constant->type == kNational ? 2 : 1;
    std::vector<unsigned char> value(4 + length * unit + 4);
    const std::uint32_t bytes = length * unit;
    std::memcpy(value.data(), &bytes, 4);
    if (bytes) std::memcpy(value.data() + 4, constant->char_text() + (start - 1) * unit, bytes);
    return make_constant(constant->type, 0, value.data());
}


// ---- operator application -----------------------------------------------------------

int apply_init_operator(Dex* stack, Dex* current, const void* position) {
    const int op = stack->op;
    void* left = is_unary(op) ? nullptr : stack->operand;
    void* right = current->operand;
    const bool left_array = is_array_object(left), right_array = is_array_object(right);
    if (!left_array && !right_array) {
        Cnt* l = left ? as_constant(left) : nullptr;
        Cnt* r = as_constant(right);
        if ((left && !l) || (right && !r)) {
            // A scalar constant object stands for its one value.
            ElementCursor c;
            if (left && !l) {
                start_elements(c, left);
                l = as_constant(next_array_element(c));
            }
            if (right && !r) {
                start_elements(c, right);
                r = as_constant(next_array_element(c));
            }
            if ((left && !l) || (right && !r)) {
                init_message(1439, position);
                current->operand = nullptr;
                return 1;
            }
        }
        Cnt* out = nullptr;
        const int status = scalar_apply(op, l, r, false, position, &out);
        current->operand = status ? nullptr : out;
        return status;
    }
    if (left_array && right_array && check_shape_conformance(left, right, op, position)) {
        current->operand = nullptr;
        return 1;
    }
    const il::Var* shape = static_cast<const il::Var*>(left_array ? left : right);
    il::Var* result = make_array_result(shape, left_array ? right : left, op, position);
    if (!result) {
        current->operand = nullptr;
        return 1;
    }
    ElementCursor lc, rc;
    if (left) start_elements(lc, left);
    start_elements(rc, right);
    RunBuilder runs;
    const std::int64_t n = element_count(result);
    for (std::int64_t i = 0; i < n; ++i) {
        Cnt* l = left ? as_constant(next_array_element(lc)) : nullptr;
        Cnt* r = as_constant(next_array_element(rc));
        Cnt* out = nullptr;
        if (scalar_apply(op, l, r, true, position, &out)) {
            current->operand = nullptr;
            return 1;
        }
        runs.add(out);
    }
    result->value_list = reinterpret_cast<il::Record*>(runs.finish());
    current->operand = result;
    return 0;
}

// ---- operands -----------------------------------------------------------------------

namespace {

void* unit_lower_bounds(il::Var* array, const void* position) {
    const Ard* a = array_of(array);
    bool all_one = true;
    for (int i = 0; i < a->rank; ++i)
        if (integer_value(static_cast<const Cnt*>(a->uld->bounds[i][0])) != 1) all_one = false;
    if (all_one) return array;
    il::Var* copy = make_array_result(array, nullptr, init_op::kBottom, position);
    if (!copy) return nullptr;
    copy->value_list = array->value_list;
    return copy;
}

// Evaluates the node's operand to a constant (form 0); 1 on failure.
int evaluate_operand(Dex* node, const void* position) {
    switch (node->form) {
        case dex_form::kOperand: {
            void* operand = node->operand;
            const std::uint8_t kind = scan::record_kind(operand);
            if (kind == il::kind::kCnt) return 0;
            if (kind == il::kind::kVar) {
                auto* v = static_cast<il::Var*>(operand);
                if (is_constant_object(v)) return 0;
                if (void* value = named_constant_value(v)) {
                    node->operand = value;
                    return 0;
                }
            }
            init_message(1185, position, record_name(operand));
            return 1;
        }
        case dex_form::kElement:
        case dex_form::kComponents:
            return eval_constant_designator(node, position);
        case dex_form::kProcedure: return evaluate_intrinsic_reference(node, position);
        case dex_form::kStatementFunction: {
            const Dex* head = static_cast<const Dex*>(node->operand);
            init_message(1184, position, head ? record_name(head->operand) : nullptr);
            return 1;
        }
        case dex_form::kParenthesised: {
            Dex* head = static_cast<Dex*>(node->operand);
            if (head && head->operand) return eval_constant_designator(node, position);
            Dex* next = nullptr;
            void* value = nullptr;
            int terminator = 0;
            if (!head || eval_init_expression(head->next, &next, &value, &terminator, position)) return 1;
            if (terminator != init_op::kRightParen) {
                init_message(1034, position);
                return 1;
            }
            if (is_typeless_type(type_of(value)) && as_constant(value)) {
                init_message(1439, position);
                return 1;
            }
            if (is_array_object(value) && !(value = unit_lower_bounds(static_cast<il::Var*>(value), position))) return 1;
            node->form = dex_form::kOperand;
            node->operand = value;
            return 0;
        }
        case dex_form::kArrayConstructor: return eval_array_constructor(node, position);
        case dex_form::kStructureConstructor: return eval_structure_constructor(node, position);
        case dex_form::kImpliedDo: return eval_implied_do(node, position);
        default: init_message(1439, position); return 1;
    }
}

}  // namespace

int eval_init_expression(Dex* first, Dex** next, void** result, int* terminator, const void* position) {
    *next = nullptr;
    *result = nullptr;
    *terminator = init_op::kBottom;
    Dex bottom{};
    bottom.kind = kExpressionKind;
    bottom.op = init_op::kBottom;
    std::vector<Dex*> stack{&bottom};
    auto failed = [&]() {
        *next = nullptr;
        *result = nullptr;
        *terminator = init_op::kBottom;
        return 1;
    };
    bool seen = false;
    for (Dex* node = first;;) {
        if (!node) {
            init_message(1183, position);
            return failed();
        }
        if (node->form != dex_form::kOperand || node->operand) {
            if (evaluate_operand(node, position)) return failed();
            seen = true;
        }
        for (bool again = true; again;) {
            again = false;
            Dex* top = stack.back();
            const int row = operator_class(top->op, true);
            const int column = operator_class(node->op, false);
            const char action = row > 11 ? 'X' : kActions[row][column];
            switch (action) {
                case 'S':
                    stack.push_back(node);
                    node = node->next;
                    break;
                case 'R':
                    if (apply_init_operator(top, node, position)) return failed();
                    stack.pop_back();
                    again = true;
                    break;
                case 'L':
                    if (apply_init_operator(top, node, position)) return failed();
                    stack.pop_back();
                    stack.push_back(node);
                    node = node->next;
                    break;
                case 'P':
                    if (is_typeless_type(type_of(node->operand))) {
                        init_message(1439, position);
                        return failed();
                    }
                    stack.pop_back();
                    stack.push_back(node);
                    node = node->next;
                    break;
                case 'A':
                    if (!seen || !node->operand) {
                        init_message(1183, position);
                        return failed();
                    }
                    *result = node->operand;
                    *next = node->next;
                    *terminator = node->op;
                    return 0;
                case 'U':
                    init_message(1034, position);
                    return failed();
                default:
                    init_message(1439, position);
                    return failed();
            }
        }
    }
}

// ---- copies -------------------------------------------------------------------------

namespace {

Dex* copy_node(const Dex* n, const void* replace, void* value);

// A whole sub-chain (a group's own chain).
Dex* copy_chain(const Dex* first, const void* replace, void* value) {
    Dex* head = nullptr;
    Dex* tail = nullptr;
    for (const Dex* n = first; n; n = n->next) {
        Dex* c = copy_node(n, replace, value);
        if (tail) tail->next = c;
        else head = c;
        tail = c;
    }
    return head;
}

Dex* copy_node(const Dex* n, const void* replace, void* value) {
    auto* c = static_cast<Dex*>(alloc_general(static_cast<std::uint32_t>(sizeof(Dex))));
    *c = *n;
    c->next = nullptr;
    if (n->form != dex_form::kOperand) {
        c->operand = copy_chain(static_cast<const Dex*>(n->operand), replace, value);
    } else if (replace && n->operand == replace) {
        c->operand = value;
    } else if (scan::record_kind(n->operand) == scan::kImpliedDoControlKind) {
        const auto* control = static_cast<const scan::ImpliedDoControl*>(n->operand);
        auto* copy = static_cast<scan::ImpliedDoControl*>(
            alloc_general(static_cast<std::uint32_t>(sizeof(scan::ImpliedDoControl))));
        *copy = *control;
        copy->start = copy_chain(control->start, replace, value);
        copy->end = copy_chain(control->end, replace, value);
        copy->step = copy_chain(control->step, replace, value);
        c->operand = copy;
    }
    return c;
}

}  // namespace

Dex* substring_group_after(const Dex* node) {
    if (node->op != init_op::kParenOpen ||
        (node->form != dex_form::kElement && node->form != dex_form::kComponents))
        return nullptr;
    Dex* g = node->next;
    if (!g || g->form != dex_form::kParenthesised) return nullptr;
    const auto* head = static_cast<const Dex*>(g->operand);
    return head && head->op == init_op::kParenOpen && !head->operand ? g : nullptr;
}

Dex* copy_expression_list(Dex* first, Dex** next, const void* replace, void* value) {
    Dex* head = nullptr;
    Dex* tail = nullptr;
    int depth = 0;
    const Dex* n = first;
    for (; n; n = n->next) {
        Dex* c = copy_node(n, replace, value);
        if (tail) tail->next = c;
        else head = c;
        tail = c;
        const int op = n->op;
        // An element's substring group is one node of its own: no depth.
        if (substring_group_after(n)) continue;
        if ((op >= 29 && op <= 33) || op == 39 || op == 63 || op == 65 || op == init_op::kArrayOpen) {
            ++depth;
            continue;
        }
        if (op == init_op::kRightParen || op == init_op::kImpliedEnd || op == init_op::kClose66 ||
            op == init_op::kArrayClose) {
            if (depth == 0) break;
            --depth;
            continue;
        }
        if (op == init_op::kEnd || ((op == init_op::kComma || op == init_op::kColon) && depth == 0)) break;
    }
    if (next) *next = n ? n->next : nullptr;
    return head;
}

}  // namespace rzq::front
