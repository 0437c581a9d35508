#include "opt/inline/complex_power.h"

#include <cstdio>

#include "il/constant_fold.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "il/unit_records.h"
#include "opt/copy_propagation.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/inline/power_calls.h"
#include "opt/opt_messages.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;

namespace {

constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kComplx = 44;
constexpr int kPowerMessage = 8213;

bool is_kind(const Record* r, std::uint8_t k) { return r && r->kind == k; }


bool untracked_variable(const Record* r) {
    if (is_kind(r, il::kind::kVar)) return static_cast<const il::Var*>(r)->coordinate_id == -1;
    if (is_kind(r, il::kind::kPrg)) return static_cast<const il::Prg*>(r)->coordinate_id == -1;
    return false;
}

// The `complx` gen that defines both STD parts of a CTD, or null.
Gen* complx_former(Record* r) {
    if (!is_kind(r, il::kind::kCtd)) return nullptr;
    auto* c = static_cast<il::Ctd*>(r);
    if (!is_kind(c->first, il::kind::kStd) || !is_kind(c->second, il::kind::kStd)) return nullptr;
    Gen* a = static_cast<il::Std*>(c->first)->definition();
    Gen* b = static_cast<il::Std*>(c->second)->definition();
    if (!a || a != b || a->kind != il::kind::kGen || a->opcode != kComplx) return nullptr;
    return a;
}

bool real_constant_kind(int t) {
    return ((t >= 1 && t <= 4) || (t >= 9 && t <= 11) || t == 28) &&
           il::type_in_class(t, il::type_class::kArithmetic);
}

// The real part when both parts are numeric constants and the imaginary
// part is zero.
Cnt* zero_imaginary_real(Record* re, Record* im) {
    if (!is_kind(re, il::kind::kCnt) || !is_kind(im, il::kind::kCnt)) return nullptr;
    auto* r = static_cast<Cnt*>(re);
    auto* i = static_cast<Cnt*>(im);
    if (!il::type_in_class(r->type, il::type_class::kArithmetic) ||
        !il::type_in_class(i->type, il::type_class::kArithmetic))
        return nullptr;
    return il::constant_equals_zero(i) ? r : nullptr;
}

// The parts of the base: those of the `complx` gen that forms it (the gen
// goes to `former`), or, for a compiler temporary passed in memory, the
// STDs that the two stores just before the call put into it (the first of
// them goes to `position`).
bool base_parts(Record* x, Gen* call, Record** c, Record** d, Gen** former, Gen** position) {
    *former = complx_former(x);
    if (*former) {
        if (!il::is_complex_type(x->type)) return false;
        *c = (*former)->operand(2);
        *d = (*former)->operand(3);
        *position = *former;
        return true;
    }
    if (!is_kind(x, il::kind::kVar) || !il::is_complex_type(x->type)) return false;
    const int part = il::type_property_table[x->type].size / 2;
    Gen* s[2] = {};
    int found = 0;
    for (Gen* g = MP_prev_real_gen(call); g && found < 2; g = MP_prev_real_gen(g)) {
        if (g->opcode != kStore || !il::is_lgs_kind(g->operand(1)->kind)) return false;
        auto* ref = static_cast<il::Lgs*>(g->operand(1));
        if (ref->base() != x || ref->first || ref->second) return false;
        const int slot = ref->displacement == 0 ? 0 : ref->displacement == part ? 1 : -1;
        if (slot < 0 || s[slot] || !is_kind(g->operand(2), il::kind::kStd)) return false;
        s[slot] = g;
        ++found;
    }
    if (found != 2) return false;
    *c = s[0]->operand(2);
    *d = s[1]->operand(2);
    *position = call;
    return true;
}

void emit(int opcode, Record* result, Record* a, Record* b, Gen* position) {
    Gen* g = MP_make_gen_from_template(opcode, result->type, result, a, b, position, kBefore);
    MP_adjust_use_counts(g, +1);
}

// No gen of the unit but `except` reads the record.
bool unread(const Record* r, Gen* except) {
    for (Oud* o = current_pud()->first_block; o; o = next_block(o))
        for (Gen* h = MP_first_real_gen(o); h; h = MP_next_real_gen(h))
            if (h != except && MP_count_operand_reads(h, r) > 0) return false;
    return true;
}

// Deletes the `complx` gen and what only fed it when its value is dead: a
// complex value is dead when neither it nor its parts are read.
void drop_when_dead(Gen* g, Oud* block) {
    if (!g || g->kind != il::kind::kGen || !g->previous) return;
    int dead = 0;
    MP_reds(g, block, &dead);
    if (!dead && is_kind(g->operand(1), il::kind::kCtd)) {
        auto* c = static_cast<il::Ctd*>(g->operand(1));
        dead = unread(c, g) && unread(c->first, g) && unread(c->second, g);
    }
    if (dead) MP_delete_gen_tree(g, block, 0);
}

}  // namespace

bool MP_power_is_inline_code(std::uint32_t code) {
    return (code >= 310 && code <= 314) || (code >= 318 && code <= 320) || code == 331;
}

il::Std* MP_power_new_temp(il::ValueTypeCode type) { return il::new_std(type); }

Cnt* MP_power_exponent_constant(Record* y, Gen** former) {
    *former = nullptr;
    if (is_kind(y, il::kind::kCnt)) {
        auto* c = static_cast<Cnt*>(y);
        if (real_constant_kind(c->type)) return c;
        if (il::is_complex_type(c->type) && c->parts)
            return zero_imaginary_real(const_cast<Cnt*>(c->real_part()), const_cast<Cnt*>(c->imaginary_part()));
        return nullptr;
    }
    if (Gen* g = complx_former(y)) {
        Cnt* r = zero_imaginary_real(g->operand(2), g->operand(3));
        if (r) *former = g;
        return r;
    }
    return nullptr;
}

int MP_power_integer_exponent(Cnt* constant, int limit) {
    const il::ValueTypeCode type = constant->type;
    for (int n = 0; n <= limit; ++n) {
        Cnt* candidate = n == 0   ? il::zero_constant(type)
                         : n == 1 ? il::one_constant(type)
                                  : MP_fold_convert(type, MP_make_typed_constant(il::type::kI4, 0,
                                                                                 static_cast<std::uint32_t>(n)));
        if (!candidate) return -1;
        Cnt* equal = MP_fold(il::fold_code::kEqual, type, constant, candidate);
        if (!equal) return -1;
        if (il::is_nonzero_constant(equal)) return n;
    }
    return -1;
}

void MP_power_emit_complex_mult(Gen* position, Record* o_re, Record* o_im, Record* a_re, Record* a_im,
                                Record* b_re, Record* b_im) {
    const il::ValueTypeCode t = o_re->type;
    il::Std* u = MP_power_new_temp(t);
    il::Std* v = MP_power_new_temp(t);
    emit(kMult, u, a_re, b_re, position);
    emit(kMult, v, a_im, b_im, position);
    emit(kSub, o_re, u, v, position);
    il::Std* u2 = MP_power_new_temp(t);
    il::Std* v2 = MP_power_new_temp(t);
    emit(kMult, u2, a_re, b_im, position);
    emit(kMult, v2, a_im, b_re, position);
    emit(kAdd, o_im, u2, v2, position);
}

int MP_power_inline(Gen* call, Oud* block, int limit) {
    Record *x = nullptr, *y = nullptr;
    if (!MP_power_call_args(call, &x, &y) || !x || !y) return 0;
    Gen* exponent_former = nullptr;
    Cnt* e = MP_power_exponent_constant(y, &exponent_former);
    if (!e) return 0;
    const int n = MP_power_integer_exponent(e, limit);
    if (n < 0) return 0;
    Record *c = nullptr, *d = nullptr;
    Gen *former = nullptr, *position = nullptr;
    if (!base_parts(x, call, &c, &d, &former, &position)) return 0;
    auto* result = static_cast<il::Ctd*>(call->operand(1));
    Record* s = result->first;
    Record* t = result->second;
    if (!s || !t || !c || !d) return 0;
    for (Record* r : {c, d, s, t})
        if (untracked_variable(r)) return 0;
    if (is_kind(s, il::kind::kStd) != is_kind(t, il::kind::kStd)) return 0;
    const il::ValueTypeCode pt = s->type;
    if (n == 0) {
        Cnt* one = il::one_constant(pt);
        Cnt* zero = il::zero_constant(t->type);
        if (!one || !zero) return 0;
        emit(kMove, s, one, nullptr, position);
        emit(kMove, t, zero, nullptr, position);
    } else if (n == 1) {
        emit(kMove, s, c, nullptr, position);
        emit(kMove, t, d, nullptr, position);
    } else if (n == 2) {
        MP_power_emit_complex_mult(position, s, t, c, d, c, d);
    } else if (mpa_switches().mpa_pass_mask & power_switch::kLinearChain) {
        Record* p_re = MP_power_new_temp(pt);
        Record* p_im = MP_power_new_temp(pt);
        MP_power_emit_complex_mult(position, p_re, p_im, c, d, c, d);
        for (int i = 3; i <= n; ++i) {
            if (i == n) {
                MP_power_emit_complex_mult(position, s, t, p_re, p_im, c, d);
            } else {
                Record* q_re = MP_power_new_temp(pt);
                Record* q_im = MP_power_new_temp(pt);
                MP_power_emit_complex_mult(position, q_re, q_im, p_re, p_im, c, d);
                p_re = q_re;
                p_im = q_im;
            }
        }
    } else {
        Record* q_re = MP_power_new_temp(pt);
        Record* q_im = MP_power_new_temp(pt);
        MP_power_emit_complex_mult(position, q_re, q_im, c, d, c, d);
        Record* p_re = q_re;
        Record* p_im = q_im;
        for (int i = 4; i <= n; i += 2) {
            if (i == n) {
                MP_power_emit_complex_mult(position, s, t, p_re, p_im, q_re, q_im);
            } else {
                Record* r_re = MP_power_new_temp(pt);
                Record* r_im = MP_power_new_temp(pt);
                MP_power_emit_complex_mult(position, r_re, r_im, p_re, p_im, q_re, q_im);
                p_re = r_re;
                p_im = r_im;
            }
        }
        if (n % 2 == 1) MP_power_emit_complex_mult(position, s, t, p_re, p_im, c, d);
    }
    if (mpa_switches().mpa_pass_mask & power_switch::kInlineTrace)
        std::printf("!opt-msg: mpa: inline power call(0x%x)\n",
                    static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(call)));
    MP_issue_opt_message_near(kPowerMessage, call);
    MP_delete_gen(call, nullptr, 1);
    drop_when_dead(former, block);
    drop_when_dead(exponent_former, block);
    return 1;
}

}  // namespace rzq::opt
