// Inline complex division: a call of the complex division routines in a loop
// becomes real arithmetic on the parts of its operands.
#include <cmath>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "il/internal_error.h"
#include "opt/copy_propagation.h"
#include "opt/gen_utils.h"
#include "opt/loop/scalar_passes.h"
#include "opt/opt_messages.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Ctd;
using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kComplx = 44, kCallpe = 96;

Gen* as_gen(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

Scr* current_region() {
    MpaWorkArea* w = work_area();
    return w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
}

int part_type_of(int complex_type) {
    switch (complex_type) {
        case il::type::kC8: return il::type::kR4;
        case il::type::kC16: return il::type::kR8;
        case il::type::kC32: return il::type::kR16;
        default: return 0;
    }
}

bool is_complex(const Record* r) { return r && il::is_complex_type(r->type); }

// The run-time entry code of a call's callee, 0 when it names none.
std::uint32_t entry_code(Gen* call) {
    Record* callee = call->operand(2);
    return is(callee, il::kind::kInd) ? static_cast<il::Ind*>(callee)->key : 0;
}

// The argument slots of a call's list (an AAD's entries or an ESD's); false
// when there are not exactly two.
bool argument_slots(Gen* call, Record** slots[2]) {
    Record* list = call->operand(3);
    int n = 0;
    if (is(list, il::kind::kAad)) {
        for (Record* e = static_cast<il::Aad*>(list)->words[0]; e; e = e->link) {
            if (!is(e, il::kind::kAae) || n == 2) return false;
            slots[n++] = &static_cast<il::Aae*>(e)->value;
        }
    } else if (is(list, il::kind::kEsd)) {
        auto* esd = static_cast<il::Esd*>(list);
        if ((esd->flags & 0x08) || esd->argument_count != 2) return false;
        for (int i = 0; i < 2; ++i) slots[n++] = &esd->entries()[i].operand;
    }
    return n == 2;
}

// The two gens before `call` in its block that store the parts of the
// temporary `t` (real part at its start, imaginary part after it), with no
// gen between them and the call that could change `t`; their stored values
// go to `parts`.
bool stored_parts(Gen* call, il::Var* t, Record* parts[2]) {
    const int part_size = il::type_property_table[part_type_of(t->type)].size;
    parts[0] = parts[1] = nullptr;
    for (Gen* g = gen_previous(call); g && !il::is_begin_marker(g->opcode); g = gen_previous(g)) {
        if (MP_is_call_gen(g)) return false;
        if (g->opcode == kStore && is(g->operand(1), il::kind::kAxd)) {
            auto* l = static_cast<il::Lgs*>(g->operand(1));
            if (l->base() == t) {
                if (l->first || l->second || is(l->third, il::kind::kStd) || is(l->third, il::kind::kVar) ||
                    is(l->third, il::kind::kPrg) || l->type != part_type_of(t->type))
                    return false;
                int which = l->displacement == 0 ? 0 : l->displacement == part_size ? 1 : -1;
                if (which < 0 || parts[which]) return false;
                if (!is(g->operand(2), il::kind::kStd)) return false;
                parts[which] = g->operand(2);
                if (parts[0] && parts[1]) return true;
                continue;
            }
        }
        // Anything else that names the temporary ends the search.
        for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
            Record* o = g->operand(i);
            if (o == t || (o && il::is_lgs_kind(o->kind) && static_cast<il::Lgs*>(o)->base() == t)) return false;
        }
    }
    return false;
}

// The STDs written between `from` (exclusive) and `to` (exclusive) must
// not include the part values: they are read after the call.
bool part_value(Record* r) { return is(r, il::kind::kStd) || is(r, il::kind::kCnt); }

// A constant the expansion puts into the IL: it gets a place in memory
// (a REAL(16) operand is passed to its routines by address).
Cnt* placed(Cnt* c) {
    if (c) c->flags |= il::cnt_flag::kMemory;
    return c;
}

// A part of a complex constant as a constant of the part type.
Record* part_constant(il::ValueTypeCode pt, Cnt* part) {
    return placed(pt == il::type::kR4   ? il::make_r4_constant(part->value())
                  : pt == il::type::kR8 ? il::make_r8_constant(part->value())
                                        : il::make_r16_constant(part->value()));
}

}  // namespace

int& MP_complex_division_count() {
    static int count = 0;
    return count;
}

Cnt* MP_constant_magnitude(Cnt* k) {
    if (!k || !il::type_in_class(k->type, il::type_class::kReal)) return nullptr;
    const double v = k->real_value();
    if (std::isnan(v)) return nullptr;
    if (v >= 0) return k;
    return MP_fold(6, k->type, static_cast<Cnt*>(il::zero_constant(k->type)), k);
}

int MP_divisor_magnitude_order(Record* c, Record* d) {
    // Temporaries that hold constants stand for them.
    auto constant_of = [](Record* r) {
        if (!is(r, il::kind::kStd)) return r;
        Gen* g = static_cast<il::Std*>(r)->definition();
        return g && g->kind == il::kind::kGen && g->opcode == kMove && is(g->operand(2), il::kind::kCnt)
                   ? g->operand(2)
                   : r;
    };
    c = constant_of(c);
    d = constant_of(d);
    if (!is(c, il::kind::kCnt) || !is(d, il::kind::kCnt) || c->type != d->type) return 0;
    Cnt* mc = MP_constant_magnitude(static_cast<Cnt*>(c));
    Cnt* md = MP_constant_magnitude(static_cast<Cnt*>(d));
    if (!mc || !md) return 0;
    if (c->type == il::type::kR16) return 0;
    return mc->real_value() >= md->real_value() ? 1 : 2;
}

Gen* MP_insert_arith_gen(int opcode, int type, Gen* after, Record* result, Record* op1, Record* op2) {
    const int n = il::operand_count(opcode);
    if (n < 2 || n > 3) il::backend_internal_error(0x420000);
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), after, result, op1, n == 3 ? op2 : nullptr);
    if (is(result, il::kind::kStd)) result->link = g;
    if (is(result, il::kind::kCtd)) {
        auto* c = static_cast<Ctd*>(result);
        c->link = g;
        for (Record* p : {c->first, c->second})
            if (is(p, il::kind::kStd)) p->link = g;
    }
    if (result && op1 && !is(result, il::kind::kCtd)) result->type = op1->type;
    MP_adjust_use_counts(g, 1);
    return g;
}

int MP_emit_complex_quotient(int part_type, Gen* call, Record* a, Record* b, Record* c, Record* d) {
    auto* result = static_cast<Ctd*>(call->operand(1));
    const auto pt = static_cast<il::ValueTypeCode>(part_type);
    int order = 0;
    if (!(mpa_switches().mpa_unit_mask & 0x400)) order = MP_divisor_magnitude_order(c, d);
    if (order < 0 || order > 2) il::backend_internal_error(0x420000);
    // A temporary that holds a constant stands for the constant.
    auto constant_of = [](Record* r) -> Cnt* {
        if (is(r, il::kind::kCnt)) return static_cast<Cnt*>(r);
        if (!is(r, il::kind::kStd)) return nullptr;
        Gen* g = static_cast<il::Std*>(r)->definition();
        return g && g->kind == il::kind::kGen && g->opcode == kMove && is(g->operand(2), il::kind::kCnt)
                   ? static_cast<Cnt*>(g->operand(2))
                   : nullptr;
    };
    Gen* at = call;
    bool dry = true, failed = false;
    // Operations on two constants are folded; the first pass only tries the folds.
    auto op = [&](int opcode, Record* res, Record* x, Record* y) -> Record* {
        Cnt* kx = constant_of(x);
        Cnt* ky = constant_of(y);
        if (kx && ky) {
            const int code = opcode == kAdd ? 5 : opcode == kSub ? 6 : opcode == kMult ? 7 : 8;
            Cnt* k = placed(MP_fold(code, pt, kx, ky));
            if (!k) {
                failed = true;
                return x;
            }
            if (dry || !res) return k;
            at = MP_insert_arith_gen(kMove, part_type, at, res, k, nullptr);
            return res;
        }
        if (dry) return a;
        at = MP_insert_arith_gen(opcode, part_type, at, res ? res : il::new_std(pt), kx ? kx : x, ky ? ky : y);
        return at->operand(1);
    };
    for (int pass = 0; pass < 2; ++pass) {
        Record* re = dry ? nullptr : result->first;
        Record* im = dry ? nullptr : result->second;
        switch (order) {
            case 0: {
                Record* p = op(kMult, nullptr, c, c);
                Record* q = op(kMult, nullptr, d, d);
                Record* r = op(kAdd, nullptr, p, q);
                Record* s = op(kDiv, nullptr, c, r);
                Record* tt = op(kDiv, nullptr, d, r);
                Record* u = op(kMult, nullptr, a, s);
                Record* v = op(kMult, nullptr, b, tt);
                op(kAdd, re, u, v);
                Record* w = op(kMult, nullptr, b, s);
                Record* x = op(kMult, nullptr, a, tt);
                op(kSub, im, w, x);
                break;
            }
            case 1: {
                Record* p = op(kDiv, nullptr, d, c);
                Record* q = op(kMult, nullptr, d, p);
                Record* r = op(kAdd, nullptr, c, q);
                Record* s = op(kMult, nullptr, b, p);
                Record* tt = op(kAdd, nullptr, a, s);
                op(kDiv, re, tt, r);
                Record* u = op(kMult, nullptr, a, p);
                Record* v = op(kSub, nullptr, b, u);
                op(kDiv, im, v, r);
                break;
            }
            default: {
                Record* p = op(kDiv, nullptr, c, d);
                Record* q = op(kMult, nullptr, c, p);
                Record* r = op(kAdd, nullptr, q, d);
                Record* s = op(kMult, nullptr, a, p);
                Record* tt = op(kAdd, nullptr, s, b);
                op(kDiv, re, tt, r);
                Record* u = op(kMult, nullptr, b, p);
                Record* v = op(kSub, nullptr, u, a);
                op(kDiv, im, v, r);
                break;
            }
        }
        if (failed) return 0;
        dry = false;
    }
    result->link = at;
    return 1;
}

void MP_report_complex_division(Gen* call) { MP_issue_opt_message_at_gen(8207, call, nullptr); }

Gen* MP_complex_constant_to_ctd(Cnt* k, Gen* call) {
    if (!k || !is_complex(k) || !k->parts || !k->parts->link) return nullptr;
    auto* re = k->parts;
    auto* im = static_cast<Cnt*>(k->parts->link);
    const auto pt = static_cast<il::ValueTypeCode>(part_type_of(k->type));
    if (re->type != pt || im->type != pt) return nullptr;
    il::Std* s1 = il::new_std(pt);
    il::Std* s2 = il::new_std(pt);
    Ctd* ctd = il::new_ctd(k->type, s1, s2);
    Gen* before = gen_previous(call);
    if (!before) return nullptr;
    Gen* g = il::new_gen(kComplx, k->type, before, ctd, part_constant(pt, re), part_constant(pt, im));
    ctd->link = g;
    s1->link = g;
    s2->link = g;
    s1->use_count = s2->use_count = 1;
    return g;
}

int MP_complex_division_from_parts(Gen* call, Ctd* n, Ctd* d, Oud*) {
    // Each operand is made by a COMPLX gen from its real and imaginary part.
    Record* parts[4] = {};
    for (int i = 0; i < 2; ++i) {
        Ctd* c = i == 0 ? n : d;
        Gen* g = is(c->first, il::kind::kStd) ? static_cast<il::Std*>(c->first)->definition() : nullptr;
        if (!g || g->kind != il::kind::kGen || g->opcode != kComplx || g->operand(1) != c) return 0;
        parts[2 * i] = g->operand(2);
        parts[2 * i + 1] = g->operand(3);
    }
    for (Record* p : parts)
        if (!part_value(p)) return 0;
    const int pt = part_type_of(call->type);
    if (!pt) return 0;
    if (!MP_emit_complex_quotient(pt, call, parts[0], parts[1], parts[2], parts[3])) return 0;
    ++MP_complex_division_count();
    MP_report_complex_division(call);
    MP_delete_gen(call, nullptr, 1);
    return 1;
}

int MP_expand_complex_division(Gen* call, Oud* block) {
    il::Pud* unit = current_pud();
    if ((mpa_switches().mpa_unit_mask & 0x100) || !MP_loop_allows_eval(unit, current_region())) return 0;
    if (call->opcode != kCallpe || !is(call->operand(1), il::kind::kCtd)) return 0;
    const std::uint32_t code = entry_code(call);
    if (code < 323 || code > 325) return 0;
    const int pt = part_type_of(call->type);
    if (!pt) return 0;
    Record** slots[2] = {};
    if (!argument_slots(call, slots)) return 0;
    // Each operand's parts: a complex constant's two constants, or the two
    // values just stored into the temporary that carries the operand.
    if (is(*slots[0], il::kind::kCtd) && is(*slots[1], il::kind::kCtd) && (*slots[0])->type == call->type &&
        (*slots[1])->type == call->type)
        return MP_complex_division_from_parts(call, static_cast<Ctd*>(*slots[0]), static_cast<Ctd*>(*slots[1]), block);
    Record* parts[4] = {};
    Record* constants[4] = {};
    for (int i = 0; i < 2; ++i) {
        Record* arg = *slots[i];
        if (!is_complex(arg) || arg->type != call->type) return 0;
        if (is(arg, il::kind::kCnt)) {
            auto* k = static_cast<Cnt*>(arg);
            if (!k->parts || !k->parts->link) return 0;
            for (int j = 0; j < 2; ++j) {
                auto* part = static_cast<Cnt*>(j == 0 ? k->parts : k->parts->link);
                if (part->type != pt) return 0;
                constants[2 * i + j] = part_constant(static_cast<il::ValueTypeCode>(pt), part);
            }
        } else if (is(arg, il::kind::kCtd)) {
            parts[2 * i] = static_cast<Ctd*>(arg)->first;
            parts[2 * i + 1] = static_cast<Ctd*>(arg)->second;
            if (!part_value(parts[2 * i]) || !part_value(parts[2 * i + 1])) return 0;
        } else if (is(arg, il::kind::kVar)) {
            auto* t = static_cast<il::Var*>(arg);
            if (!(t->flag_byte & il::kVarByteFlagMade)) return 0;
            if (!stored_parts(call, t, &parts[2 * i])) return 0;
        } else {
            return 0;
        }
    }
    for (int i = 0; i < 4; ++i)
        if (constants[i]) parts[i] = constants[i];
    if (!MP_emit_complex_quotient(pt, call, parts[0], parts[1], parts[2], parts[3])) return 0;
    ++MP_complex_division_count();
    MP_report_complex_division(call);
    MP_delete_gen(call, nullptr, 1);
    (void)block;
    return 1;
}

void MP_subscript_exchange() {
    note_placeholder_call("MP_subscript_exchange");
    Scr* region = current_region();
    if (!region || !region->parent) return;
    for (Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g = as_gen(b->begin); g && g != b->end;) {
            Gen* next = as_gen(g->link);
            if (g->opcode == kCallpe && is(g->operand(1), il::kind::kCtd)) MP_expand_complex_division(g, b);
            g = next;
        }
}

}  // namespace rzq::opt
