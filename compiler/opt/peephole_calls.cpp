// The call peephole: helper calls of ABS, SQRT, SQRT of EXP and IBITS
// become gens, double-precision helpers of single-precision values become
// their single-precision partners ("fmath"), and CHARACTER moves and
// one-character comparisons of constant lengths are simplified.
#include <cstdint>
#include <cstdio>

#include "il/constants.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/oct.h"
#include "opt/peephole.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;

namespace {

namespace opc {
inline constexpr int kLoad = 1, kMove = 8, kMult = 11, kAbs = 16, kSqrt = 30, kShftrl = 33, kConv = 43,
                     kAnd = 48, kLt = 56, kCmove = 64, kClt = 65, kCne = 70, kCset = 71, kCallpe = 96;
}

// Helper routine numbers.
namespace routine {
inline constexpr std::uint32_t kAbsFirst = 21, kAbsLast = 23, kSqrtFirst = 138, kSqrtLast = 140, kExp4 = 111,
                               kExp8 = 112, kIbitsFirst = 217, kIbitsLast = 220;
}

// mpa_skip_mask bits read here.
namespace skip {
inline constexpr std::uint32_t kSqrtCalls = 0x1, kAbsCalls = 0x80000, kSqrtOfExp = 0x100000;
}

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_cnt(const Record* r) { return is_kind(r, il::kind::kCnt); }
bool is_std(const Record* r) { return is_kind(r, il::kind::kStd); }
il::Std* as_std(Record* r) { return static_cast<il::Std*>(r); }
bool in_range(std::uint32_t n, std::uint32_t first, std::uint32_t last) { return n >= first && n <= last; }

// The single-precision partner of a double-precision helper, or 0.
std::uint32_t single_partner(std::uint32_t n) {
    switch (n) {
        case 23: return 21;
        case 73: return 72;
        case 79: return 78;
        case 112: return 111;
        case 125: return 123;
        case 132: return 130;
        case 139: return 138;
        default: return 0;
    }
}

// A helper call: its routine number and up to three arguments.
struct HelperCall {
    std::uint32_t number = 0;
    int count = 0;
    il::Aae* args[3] = {};
};

bool helper_call(Gen* g, HelperCall& c) {
    if (g->opcode != opc::kCallpe || !is_kind(g->operand(2), il::kind::kInd)) return false;
    Record* list = g->operand(3);
    c = HelperCall{};
    c.number = static_cast<il::Ind*>(g->operand(2))->key;
    if (!is_kind(list, il::kind::kAad)) return true;
    for (Record* a = static_cast<il::Aad*>(list)->words[0]; a; a = a->link) {
        if (a->kind != il::kind::kAae || c.count == 3) {
            c.count = -1;
            return true;
        }
        c.args[c.count++] = static_cast<il::Aae*>(a);
    }
    return true;
}

// A value a gen can take as a source: a storage reference or a scalar value.
bool gen_operand(const Record* r) {
    if (!r) return false;
    if (il::is_lgs_kind(r->kind)) return true;
    return is_std(r) || is_cnt(r) || is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg);
}

// The argument's value as a gen source: a storage reference is loaded into
// a new STD before `place` first. The reads of the reference move to the load.
Record* source_of(il::Aae* a, Gen* place) {
    Record* v = a->value;
    if (!il::is_lgs_kind(v->kind)) return v;
    il::Std* t = il::new_std(v->type);
    MP_make_gen_from_template(opc::kLoad, v->type, t, v, nullptr, place, kBefore);
    return t;
}

// The call is replaced by the gens made before it: their reads count, the call's go.
void drop_call(Gen* call, Gen* first_new) {
    for (Gen* g = first_new; g && g != call; g = static_cast<Gen*>(g->link)) MP_adjust_use_counts(g, +1);
    MP_delete_gen(call, nullptr, 1);
}

// SQRT(EXP(a)) with EVAL permission: t = a * 0.5; r = EXP(t).
bool sqrt_of_exp(Pud* unit, Oud* b, Gen* g, const HelperCall& c) {
    if (!in_range(c.number, routine::kSqrtFirst, routine::kSqrtLast) || c.count != 1) return false;
    if (mpa_switches().mpa_skip_mask & skip::kSqrtOfExp) return false;
    Record* t = c.args[0]->value;
    Record* r = g->operand(1);
    if (!is_std(t) || as_std(t)->use_count != 1 || t->type != g->type || !is_std(r)) return false;
    Gen* e = as_std(t)->definition();
    HelperCall ec;
    if (!e || !helper_call(e, ec) || (ec.number != routine::kExp4 && ec.number != routine::kExp8) || ec.count != 1)
        return false;
    Record* a = ec.args[0]->value;
    if (e->type != g->type || ec.args[0]->type != g->type || !gen_operand(a) || a->type != g->type) return false;
    if (!MP_loop_allows_eval(unit, b->region)) return false;
    Cnt* half = g->type == il::type::kR4 ? il::make_r4_ratio_constant(1, 2)
                : g->type == il::type::kR8 ? il::make_r8_ratio_constant(1, 2)
                                           : nullptr;
    if (!half) return false;
    half->flags |= il::cnt_flag::kMemory;
    Record* x = a;
    if (il::is_lgs_kind(a->kind)) {
        x = source_of(ec.args[0], e);
        as_std(x)->use_count = 1;
    }
    // The reads of a and of t move with them: the counts stay.
    MP_make_gen_from_template(opc::kMult, g->type, t, x, half, e, kBefore);
    ec.args[0]->value = t;
    e->operand(1) = r;
    r->link = e;
    MP_delete_gen(g, nullptr, 0);
    return true;
}

// A value SQRT takes without its run-time error: an absolute value, a
// square or an exponential (a NaN stays a NaN either way, with no message
// from the call).
bool non_negative_value(Record* v) {
    Gen* d = is_std(v) ? as_std(v)->definition() : nullptr;
    if (!d) return false;
    if (d->opcode == opc::kAbs) return true;
    if (d->opcode == opc::kMult) return d->operand(2) && d->operand(2) == d->operand(3);
    HelperCall e;
    return helper_call(d, e) && (e.number == routine::kExp4 || e.number == routine::kExp8);
}

// IBITS(i, pos, n) of INTEGER(4) with constants pos and n inside the word:
// SHFTRL(i, pos) .AND. mask. Other positions keep the call, which reports
// a field outside the word at run time.
bool ibits_to_shift(Gen* g, const HelperCall& c) {
    using il::type::kI4;
    if (!in_range(c.number, routine::kIbitsFirst, routine::kIbitsLast) || c.count != 3 || g->type != kI4)
        return false;
    Record* i = c.args[0]->value;
    Record* pos = c.args[1]->value;
    Record* n = c.args[2]->value;
    if (!gen_operand(i) || !gen_operand(pos) || i->type != kI4 || pos->type != kI4 || !is_cnt(n) || n->type != kI4)
        return false;
    const std::int64_t length = MP_signed_constant_value(static_cast<Cnt*>(n));
    if (length < 0 || !is_cnt(pos)) return false;
    const std::int64_t position = MP_signed_constant_value(static_cast<Cnt*>(pos));
    if (position < 0 || position + length > 32) return false;
    const std::uint32_t mask = length >= 32 ? ~std::uint32_t{0} : ~(~std::uint32_t{0} << length);
    Gen* before = gen_previous(g);
    Record* x = source_of(c.args[0], g);
    Record* k = source_of(c.args[1], g);
    il::Std* shifted = il::new_std(kI4);
    MP_make_gen_from_template(opc::kShftrl, kI4, shifted, x, k, g, kBefore);
    MP_make_gen_from_template(opc::kAnd, kI4, g->operand(1), shifted, MP_make_typed_constant(kI4, 0, mask), g,
                              kBefore);
    drop_call(g, static_cast<Gen*>(before->link));
    return true;
}

// An ABS or SQRT helper call of one argument of its type becomes the gen;
// answers the gen that now computes the value.
Gen* call_to_gen(Gen* g, const HelperCall& c) {
    if (c.count != 1 || (g->opcode >= 256 && g->opcode < 512) || (g->opcode >= 768 && g->opcode < 1024)) return g;
    const std::uint32_t skips = mpa_switches().mpa_skip_mask;
    int opcode = 0;
    if (in_range(c.number, routine::kAbsFirst, routine::kAbsLast) && !(skips & skip::kAbsCalls) &&
        g->type != il::type::kI8 && g->type != il::type::kU8)
        opcode = opc::kAbs;
    else if (in_range(c.number, routine::kSqrtFirst, routine::kSqrtLast) && !(skips & skip::kSqrtCalls))
        opcode = opc::kSqrt;
    Record* v = c.args[0]->value;
    if (!opcode || !gen_operand(v) || v->type != g->type || c.args[0]->type != g->type) return g;
    // SQRT of a value that may be negative keeps the call and its run-time error.
    if (opcode == opc::kSqrt && !non_negative_value(v)) return g;
    Gen* before = gen_previous(g);
    Record* x = source_of(c.args[0], g);
    Gen* made = MP_make_gen_from_template(opcode, g->type, g->operand(1), x, nullptr, g, kBefore);
    drop_call(g, static_cast<Gen*>(before->link));
    return made;
}

// The next real gen after g in its block, or null.
Gen* next_real_in(Oud* b, Gen* g) {
    for (Record* r = g->link; r && r != b->end && r->kind == il::kind::kGen; r = r->link)
        if (!MP_is_pseudo_gen(static_cast<Gen*>(r))) return static_cast<Gen*>(r);
    return nullptr;
}

void conv_to_single_move(Gen* conv) {
    conv->opcode = opc::kMove;
    conv->type = il::type::kR4;
    conv->operand(3) = nullptr;
}

// REAL(f(DBLE(x))) with x REAL(4) under "fmath": f's single-precision partner.
void double_to_single(Oud* b, Gen* g, std::uint32_t number, il::Aae* arg) {
    using il::type::kR4;
    using il::type::kR8;
    const std::uint32_t partner = single_partner(number);
    if (!partner || g->type != kR8) return;
    const bool call = g->opcode == opc::kCallpe;
    if (call && !arg) return;
    Record* v = call ? arg->value : g->operand(2);
    if (!is_std(v) || v->type != kR8 || (call && arg->type != kR8)) return;
    // The converted value changes type: no other gen may read it.
    if (as_std(v)->use_count != 1) return;
    Gen* widen = as_std(v)->definition();
    if (!widen || widen->opcode != opc::kConv || !widen->operand(2) || widen->operand(2)->type != kR4) return;
    Record* r = g->operand(1);
    if (!is_std(r) || as_std(r)->use_count != 1) return;
    Gen* narrow = next_real_in(b, g);
    if (!narrow || narrow->opcode != opc::kConv || narrow->operand(2) != r || narrow->type != kR4) return;
    if (call) {
        il::Ind* single = il::find_or_add_ind(partner);
        single->type = kR4;
        g->operand(2) = single;
        arg->type = kR4;
        if (g->operand(3)->type == kR8) g->operand(3)->type = kR4;
    }
    g->type = kR4;
    r->type = kR4;
    v->type = kR4;
    conv_to_single_move(widen);
    conv_to_single_move(narrow);
    if (mpa_switches().fmath_msg) std::fprintf(stderr, "line %d: double to single math library\n", MP_gen_line(g));
}

void rewrite_helper_call(Pud* unit, Oud* b, Gen* g) {
    HelperCall c;
    if (!g->operand(1) || !helper_call(g, c) || c.count < 0) return;
    if (sqrt_of_exp(unit, b, g, c) || ibits_to_shift(g, c)) return;
    Gen* made = call_to_gen(g, c);
    if (mpa_switches().fmath) double_to_single(b, made, c.number, made == g && c.count == 1 ? c.args[0] : nullptr);
}

// ---- CHARACTER moves and compares ------------------------------------------------

Record* lgs_length(Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return nullptr;
    return static_cast<il::Lgs*>(r)->fourth_operand();
}
bool is_character(const Record* r) { return r && (r->type == il::type::kChar); }

void even_character_move(Gen* g, int level) {
    Record* d = g->operand(1);
    Record* s = g->operand(2);
    if (!is_character(d) || !is_character(s)) return;
    Record* dl = lgs_length(d);
    Record* sl = lgs_length(s);
    if (!is_cnt(dl) || !is_cnt(sl) || dl == sl) return;
    if (il::type_in_class(dl->type, il::type_class::kReal) || il::type_in_class(sl->type, il::type_class::kReal))
        return;
    std::int64_t dn = MP_signed_constant_value(static_cast<Cnt*>(dl));
    std::int64_t sn = MP_signed_constant_value(static_cast<Cnt*>(sl));
    if (dn < 0 || sn < 0 || dn == sn) return;
    if (dn <= sn) {
        static_cast<il::Lgs*>(s)->fourth.operand = dl;
        return;
    }
    if (level < 3 || dl->type != sl->type) return;
    static_cast<il::Lgs*>(d)->fourth.operand = sl;
    il::Lgs* rest = il::copy_lgs(static_cast<il::Lgs*>(d));
    rest->displacement += static_cast<std::int32_t>(sn);
    rest->flags |= il::lgs_flag::kFourthOperand;
    const auto blanks = static_cast<std::uint64_t>(dn - sn);
    rest->fourth.operand = MP_make_typed_constant(dl->type, static_cast<std::uint32_t>(blanks >> 32),
                                                  static_cast<std::uint32_t>(blanks));
    MP_make_gen_from_template(opc::kCset, il::type::kU1, rest, il::make_il_constant(il::type::kU1, 0, 32), nullptr, g,
                              kAfter);
}

bool one_character(Record* r) {
    Record* n = lgs_length(r);
    return is_character(r) && is_cnt(n) && !il::type_in_class(n->type, il::type_class::kReal) &&
           MP_signed_constant_value(static_cast<Cnt*>(n)) == 1;
}

// A comparison of two one-character operands compares their codes.
void one_character_compare(Gen* g) {
    Record* a = g->operand(2);
    Record* c = g->operand(3);
    if (!one_character(a) || !one_character(c) || lgs_length(a)->type != lgs_length(c)->type) return;
    using il::type::kI4;
    for (int i = 2; i <= 3; ++i) {
        il::Std* code = il::new_std(kI4);
        MP_make_gen_from_template(opc::kConv, kI4, code, g->operand(i), il::type_descriptor(kI4), g, kBefore);
        code->use_count = 1;
        g->operand(i) = code;
    }
    g->opcode = static_cast<std::int16_t>(g->opcode - opc::kClt + opc::kLt);
    g->type = kI4;
}

}  // namespace

void MP_peephole_math_calls(Pud* unit) {
    if (!unit) return;
    const int level = effective_level(unit);
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        Record* r = b->begin ? b->begin->link : nullptr;
        while (r && r != b->end && r->kind == il::kind::kGen) {
            auto* g = static_cast<Gen*>(r);
            r = r->link;
            if (g->opcode == opc::kCallpe) rewrite_helper_call(unit, b, g);
            else if (g->opcode == opc::kCmove) even_character_move(g, level);
            else if (g->opcode >= opc::kClt && g->opcode <= opc::kCne && level >= 3) one_character_compare(g);
        }
    }
}

}  // namespace rzq::opt
