// The analysis' working state, its reasons and the relation queries on the
// loop's optimization-control list.
#include <cstdio>

#include "il/front_records.h"
#include "il/variables.h"
#include "opt/sfg/sfg.h"

namespace rzq::opt::sfg {

SfgState& sfg_state() {
    static SfgState state;
    return state;
}

void reset_sfg_state() { sfg_state() = SfgState{}; }

const char* dep_value_text(int value, char* buffer) {
    switch (value) {
        case dep::kPlus: return "  +";
        case dep::kZeroPlus: return " 0+";
        case dep::kAny: return "  *";
        case dep::kHash: return "  #";
        case dep::kUnknown: return "  ?";
        case dep::kNone: return " NU";
        case dep::kZeroMinus: return " 0-";
        case dep::kMinus: return "  -";
        default: std::snprintf(buffer, 8, " %2d", value); return buffer;
    }
}

bool is_array_var(const il::Record* r) {
    if (!r || r->kind != il::kind::kVar) return false;
    const auto* v = static_cast<const il::Var*>(r);
    return (v->layout_flags & il::var_layout::kArray) || v->array_descriptor || v->companion ||
           (v->shape_flags & il::kShapeArray);
}

void set_reason(int code, il::Record* a, il::Record* b, il::Record* c) {
    SfgState& s = sfg_state();
    if (s.reason) return;
    s.reason = code;
    s.reason_operands[0] = a;
    s.reason_operands[1] = b;
    s.reason_operands[2] = c;
}

void clear_reason() {
    SfgState& s = sfg_state();
    s.reason = 0;
    for (il::Record*& r : s.reason_operands) r = nullptr;
}

std::uint8_t relation_constant_class(int rel, std::int64_t c) {
    static constexpr std::uint8_t table[7][3] = {
        {0, 0, 0}, {1, 1, 0}, {1, 2, 0}, {1, 3, 5}, {0, 0, 0}, {0, 5, 5}, {0, 4, 5},
    };
    if (rel < 1 || rel > 6) return sign::kUnknown;
    return table[rel][c < 0 ? 0 : c == 0 ? 1 : 2];
}

namespace {

const OclItem* find_item(int specifier, il::Record* first) {
    for (const OclItem* i = sfg_state().loop_ocl; i; i = i->next)
        if (i->specifier == specifier && (!first || i->first == first)) return i;
    return nullptr;
}

// An attribute item of the specifier naming the operand (or every operand).
bool attribute(int specifier, il::Record* operand) {
    const SfgState& s = sfg_state();
    if (!s.has_ocl) return false;
    for (const OclItem* i = s.loop_ocl; i; i = i->next)
        if (i->specifier == specifier && (!i->first || i->first == operand)) return true;
    return false;
}

}  // namespace

std::uint8_t MP_ocl_sign_of_var(il::Record* variable) {
    for (const OclItem* i = sfg_state().loop_ocl; i; i = i->next)
        if (i->specifier == 12 && i->first == variable && i->has_constant) return relation_constant_class(i->relation, i->constant);
    set_reason(reason::kNoSign, variable);
    return sign::kUnknown;
}

std::uint8_t MP_ocl_relation(il::Record* first, il::Record* second) {
    static constexpr std::uint8_t forward[7] = {0, 1, 2, 3, 0, 5, 4};
    static constexpr std::uint8_t backward[7] = {0, 5, 4, 3, 0, 1, 2};
    for (const OclItem* i = sfg_state().loop_ocl; i; i = i->next) {
        if (i->specifier != 11 || i->relation < 1 || i->relation > 6) continue;
        if (i->first == first && i->second == second) return forward[i->relation];
        if (i->first == second && i->second == first) return backward[i->relation];
    }
    set_reason(reason::kNoRelation, first, second);
    return sign::kUnknown;
}

bool MP_ocl_bound_of_var(il::Record* variable, int* rel, il::Record** operand, std::int64_t* constant) {
    const OclItem* i = find_item(12, variable);
    if (!i || !variable) return false;
    *rel = i->relation;
    *operand = i->has_constant ? nullptr : i->second;
    *constant = i->constant;
    return true;
}

bool MP_ocl_noalias(il::Record* operand) { return attribute(84, operand); }
bool MP_ocl_novrec(il::Record* operand) { return attribute(1, operand); }
bool MP_ocl_disjoint(il::Record* operand) { return attribute(67, operand); }
bool MP_ocl_independent_proc(il::Record* operand) { return attribute(92, operand); }

}  // namespace rzq::opt::sfg
