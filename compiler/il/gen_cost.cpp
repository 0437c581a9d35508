#include "il/gen_cost.h"

#include <algorithm>
#include <array>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/variables.h"

namespace rzq::il {

namespace {

constexpr std::array<std::int32_t, 256> make_cost_table() {
    std::array<std::int32_t, 256> t{};
    auto set = [&t](std::initializer_list<int> opcodes, std::int32_t cost) {
        for (int o : opcodes) t[static_cast<std::size_t>(o)] = cost;
    };
    set({1, 2, 3, 4}, 3);
    set({5, 7}, 2);
    set({8, 9, 10, 11}, 1);
    set({12, 13}, 3);
    set({16, 17, 18, 19, 20}, 1);
    set({24, 44}, 3);
    set({26, 27, 28, 29, 56, 57, 58, 59, 60, 61}, 4);
    set({30, 32, 33, 36, 46, 48, 49, 50, 51}, 1);
    set({65, 66, 67, 68, 69, 70, 71}, 8);
    set({74, 75, 76}, 3);
    set({112, 113, 114, 115, 117, 119, 121, 136, 137, 139, 142}, 3);
    set({138, 152, 155}, 1);
    set({153}, 3);
    set({154}, 6);
    set({160, 161, 162, 163, 164, 165}, 2);
    set({168, 169, 170, 171, 172, 173}, 6);
    set({174}, 3);
    set({218}, 1);
    set({237}, 8);
    set({238, 239, 240, 241, 242, 243, 250, 251, 252, 253}, 4);
    return t;
}

constexpr std::array<std::int32_t, 256> kCostTable = make_cost_table();

constexpr std::uint8_t kEsdContinues = 0x08;

// The integer value of a constant operand; false for anything else.
bool integer_value(const Record* r, std::int32_t& value) {
    if (!r || r->kind != kind::kCnt) return false;
    const auto* c = static_cast<const Cnt*>(r);
    const auto low = static_cast<std::int32_t>(c->word(0));
    switch (c->type) {
        case type::kI1: case type::kI2: case type::kI4: case type::kU1: case type::kU2: case type::kU4:
        case type::kL1: case type::kL2: case type::kL4:
            value = low;
            return true;
        case type::kI8: {
            std::uint32_t high = c->word(1);
            if ((high == 0 && low >= 0) || (high == 0xffffffffu && low < 0)) {
                value = low;
                return true;
            }
            return false;
        }
        case type::kU8: case type::kL8:
            if (c->word(1) != 0) return false;
            value = low;
            return true;
        default: return false;
    }
}

// The length (size) operand of a storage reference, or null.
const Record* length_operand(const Record* r) {
    if (!r || !is_lgs_kind(r->kind)) return nullptr;
    return static_cast<const Lgs*>(r)->fourth_operand();
}

bool integer_type(int t) { return type_in_class(t, type_class::kInteger); }
bool real_type(int t) { return type_in_class(t, type_class::kReal); }

std::int32_t call_cost(Gen* g) {
    std::int32_t cost = g->operand(1) ? 1 : 0;
    Record* list = g->operand(3);
    if (list && list->kind == kind::kAad) return cost + static_cast<Aad*>(list)->count;
    if (!list || list->kind != kind::kEsd) backend_internal_error(kIeCostArgumentList);
    for (auto* e = static_cast<Esd*>(list); e && e->kind == kind::kEsd; e = static_cast<Esd*>(e->link)) {
        if (e->list_kind != 2 && e->list_kind != 8) break;
        cost += e->argument_count;
        if (!(e->flags & kEsdContinues)) break;
    }
    return cost;
}

}  // namespace

std::int32_t gen_cost(Pud*, Gen* g) {
    const int op = g->opcode;
    if (op < 0 || op > 255) return 0;
    std::int32_t cost = kCostTable[static_cast<std::size_t>(op)];
    switch (op) {
        case 21: case 22:  // max, min
            cost += g->operand(1) && (g->operand(1) == g->operand(2) || g->operand(1) == g->operand(3)) ? 5 : 8;
            break;
        case 43: {  // conv
            const int to = g->operand(1) ? g->operand(1)->type : g->type;
            const int from = g->operand(2) ? g->operand(2)->type : type::kNone;
            const bool across = (integer_type(to) && real_type(from)) || (real_type(to) && integer_type(from));
            cost += across ? 8 : 3;
            break;
        }
        case 64: {  // cmove
            std::int32_t a = 0, b = 0;
            if (integer_value(length_operand(g->operand(1)), a) && integer_value(length_operand(g->operand(2)), b))
                cost += 2 * std::max(a, b);
            else
                cost += 4;
            break;
        }
        case 71: {  // cset
            std::int32_t n = 0;
            cost += integer_value(length_operand(g->operand(1)), n) ? n : 4;
            break;
        }
        case 96: cost += call_cost(g); break;  // callpe
        default: break;
    }
    return cost;
}

int negated_compare_opcode(const Gen* g) {
    const Record* first = operand_count(g->opcode) >= 2 ? g->operands()[1] : nullptr;
    const bool floating = first && real_type(first->type);
    switch (g->opcode) {
        case 26: return 56;
        case 27: return 57;
        case 28: return 59;
        case 29: return 60;
        case 56: return floating ? 26 : 59;
        case 57: return floating ? 27 : 60;
        case 58: return 61;
        case 59: return floating ? 28 : 56;
        case 60: return floating ? 29 : 57;
        case 61: return 58;
        case 65: return 68;
        case 66: return 69;
        case 67: return 70;
        case 68: return 65;
        case 69: return 66;
        case 70: return 67;
        case 609: return 612;
        case 610: return 613;
        case 611: return 614;
        case 612: return 609;
        case 613: return 610;
        case 614: return 611;
        default: return 0;
    }
}

namespace {

int select_comparison(int opcode) {
    switch (opcode) {
        case 238: return 60;
        case 239: return 59;
        case 240: return 57;
        case 241: return 56;
        case 242: return 61;
        case 243: return 58;
        case 250: return 29;
        case 251: return 28;
        case 252: return 27;
        case 253: return 26;
        default: return 0;
    }
}

const Cnt* non_real_constant(const Record* r) {
    if (!r || r->kind != kind::kCnt) return nullptr;
    if (type_in_class(r->type, type_class::kReal | type_class::kComplex)) return nullptr;
    return static_cast<const Cnt*>(r);
}

}  // namespace

bool select_to_compare(Gen* g) {
    const int compare = select_comparison(g->opcode);
    if (!compare) return false;
    const Cnt* a = non_real_constant(g->operand(2));
    const Cnt* b = non_real_constant(g->operand(3));
    if (!a || !b) return false;
    bool negate;
    if (constant_equals_one(a) && constant_equals_zero(b))
        negate = false;
    else if (constant_equals_zero(a) && constant_equals_one(b))
        negate = true;
    else
        return false;
    g->opcode = static_cast<std::int16_t>(compare);
    g->type = g->operand(4) ? g->operand(4)->type : g->type;
    g->operand(2) = g->operand(4);
    g->operand(3) = g->operand(5);
    g->operand(4) = nullptr;
    g->operand(5) = nullptr;
    if (negate) g->opcode = static_cast<std::int16_t>(negated_compare_opcode(g));
    return true;
}

bool expand_int_abs(Gen* g) {
    constexpr int kAbs = 16, kSub = 10, kShiftRightArithmetic = 36, kExor = 50;
    if (g->opcode != kAbs || g->type != type::kI4) return false;
    Record* r = g->operand(1);
    Record* q = g->operand(2);
    if (q && q->kind == kind::kStd) {
        Gen* d = static_cast<Std*>(q)->definition();
        if (d && d->kind == kind::kGen && d->opcode == kSub) return false;
    }
    const ValueTypeCode p = pointer_type();
    Cnt* c = make_il_constant(p, 0, static_cast<std::uint32_t>(type_property_table[p].size * 8 - 1));
    Std* t = new_std(type::kI4);
    Std* s = new_std(type::kI4);
    t->use_count = 2;
    s->use_count = 1;
    ListPosition at(g->previous);
    unlink_gen(g);
    Gen* shift = new_gen(kShiftRightArithmetic, type::kI4, at, t, q, c);
    t->link = shift;
    Gen* exor = new_gen(kExor, type::kI4, shift, s, t, q);
    s->link = exor;
    if (q && q->kind == kind::kStd) ++static_cast<Std*>(q)->use_count;
    Gen* sub = new_gen(kSub, type::kI4, exor, r, s, t);
    if (r && r->kind == kind::kStd) r->link = sub;
    return true;
}

}  // namespace rzq::il
