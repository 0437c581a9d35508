// The MPB pre-pass: packed vector operations on constant vectors folded
// into packed constants, single-element vector stores of constants made
// scalar stores, and vector gens without readers removed; and the packed
// constants themselves.
#include <cstdarg>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "il/constant_convert.h"
#include "il/constant_fold.h"
#include "il/unit_records.h"
#include "il/walkers.h"
#include "opt/flow_graph.h"
#include "opt/mpb/mpb_late.h"
#include "opt/mpb/mpb_late_util.h"
#include "opt/mpb/mpb_phase.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Cnt;
using il::Gen;
using il::Oud;
using il::Record;
using namespace mpb_late;

namespace {

constexpr std::uint8_t kPackedFlag = 0x08;  // Cnt::flags
constexpr int kVectorBytes = 16;
namespace vop {
inline constexpr int kVload = 769, kVstore = 770, kVmove = 776, kVadd = 777, kVsub = 778, kVmult = 779,
                     kVdiv = 780, kVmax = 789, kVmin = 790, kVshftll = 800, kVshftrl = 801, kVshftra = 804,
                     kVand = 816, kVor = 817, kVexor = 818, kVunpackhi = 855, kVunpacklow = 856, kVslidell = 857,
                     kVsliderl = 858;
}

bool is_vtemp(const Record* r) { return r && r->kind == il::kind::kVtd; }
bool is_packed(const Record* r) {
    return is_constant(r) && r->type == il::type::kChar && (static_cast<const Cnt*>(r)->flags & kPackedFlag) &&
           static_cast<const Cnt*>(r)->char_length() == kVectorBytes;
}

void finish(Cnt* c) {
    c->alignment = 16;
    c->flags |= kPackedFlag;
    back::allocate_constant_slot(c);
}

int element_size(int t) {
    switch (t) {
        case il::type::kI4: case il::type::kU4: case il::type::kR4: return 4;
        case il::type::kI8: case il::type::kU8: case il::type::kR8: return 8;
        default: return 0;  // not split
    }
}

Cnt* element_constant(int t, const unsigned char* bytes) {
    if (t == il::type::kR4) return il::make_r4_constant(bytes);
    if (t == il::type::kR8) return il::make_r8_constant(bytes);
    std::uint32_t w[2] = {};
    std::memcpy(w, bytes, static_cast<std::size_t>(element_size(t)));
    return il::make_il_constant(static_cast<il::ValueTypeCode>(t), element_size(t) == 8 ? w[1] : 0, w[0]);
}

// The constant split into elements of the type; false when it cannot be.
bool split(const Cnt* c, int t, std::vector<Cnt*>& out) {
    const int size = element_size(t);
    if (!size) return false;
    const int n = kVectorBytes / size;
    out.clear();
    if (is_packed(c)) {
        const auto* bytes = reinterpret_cast<const unsigned char*>(c->char_text());
        for (int i = 0; i < n; ++i) out.push_back(element_constant(t, bytes + i * size));
        return true;
    }
    if (c->type == il::type::kChar) return false;
    Cnt* e = c->type == t ? const_cast<Cnt*>(c) : il::convert_il_constant(static_cast<il::ValueTypeCode>(t), c);
    if (!e || e->type != t) return false;
    out.assign(static_cast<std::size_t>(n), e);
    return true;
}

struct VInfo {
    Gen* definition = nullptr;
    bool twice = false;
    int uses = 0;
};
using Infos = std::unordered_map<Record*, VInfo>;

void count_round(il::Pud* unit, Infos& info) {
    info.clear();
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode)) continue;
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                Record* r = g->operand(i);
                if (!is_vtemp(r)) continue;
                VInfo& v = info[r];
                if (i == 1 && g->opcode != vop::kVstore) {
                    if (v.definition) v.twice = true;
                    v.definition = g;
                } else {
                    ++v.uses;
                }
            }
        }
    }
}

// The constant a source stands for: a constant, or a vector temporary whose
// nearest definition before the gen in the block is a vmove of a constant
// (following vmoves between vector temporaries) or a vload of a constant.
Cnt* constant_source(Gen* at, Record* r) {
    for (int hops = 0; hops < 16; ++hops) {
        if (is_constant(r)) return static_cast<Cnt*>(r);
        if (!is_vtemp(r)) return nullptr;
        Gen* d = nullptr;
        for (Gen* g = gen_previous(at); g && !il::is_begin_marker(g->opcode); g = gen_previous(g))
            if (!is_marker(g->opcode) && il::operand_count(g->opcode) >= 1 && g->operand(1) == r &&
                g->opcode != vop::kVstore) {
                d = g;
                break;
            }
        if (!d) return nullptr;
        if (d->opcode == vop::kVmove) {
            r = d->operand(2);
            at = d;
            continue;
        }
        if (d->opcode == vop::kVload) {
            Record* ref = d->operand(2);
            if (!ref || ref->kind != il::kind::kAxd) return nullptr;
            auto* l = static_cast<il::Lgs*>(ref);
            if (l->displacement || l->first || l->second || !is_constant(l->link)) return nullptr;
            return static_cast<Cnt*>(l->link);
        }
        return nullptr;
    }
    return nullptr;
}

int fold_code_of(int op) {
    switch (op) {
        case vop::kVadd: return il::fold_code::kAdd;
        case vop::kVsub: return il::fold_code::kSubtract;
        case vop::kVmult: return il::fold_code::kMultiply;
        case vop::kVdiv: return il::fold_code::kDivide;
        case vop::kVand: return il::fold_code::kAnd;
        case vop::kVor: return il::fold_code::kOr;
        case vop::kVexor: return il::fold_code::kXor;
        case vop::kVshftll: return il::fold_code::kShiftLeft;
        case vop::kVshftrl: return il::fold_code::kShiftRightLogical;
        case vop::kVshftra: return il::fold_code::kShiftRightArithmetic;
        default: return 0;
    }
}

Cnt* pack(std::vector<Cnt*>& elements) { return make_packed_constant(16, kVectorBytes, static_cast<int>(elements.size()), elements.data()); }

Cnt* fold_vector(Gen* g, Cnt* a, Cnt* b) {
    const int t = g->type;
    const int op = g->opcode;
    if (op == vop::kVslidell || op == vop::kVsliderl) {
        std::int64_t n = 0;
        if (!small_int_value(b, n) || n < 0 || n > kVectorBytes) return nullptr;
        if (op == vop::kVsliderl && !is_packed(a) && is_constant(a) && il::type_property_table[a->type].size == n) return a;
        if (!is_packed(a)) return nullptr;
        const auto* src = reinterpret_cast<const unsigned char*>(a->char_text());
        unsigned char out[kVectorBytes] = {};
        if (op == vop::kVslidell) std::memcpy(out + n, src, static_cast<std::size_t>(kVectorBytes - n));
        else std::memcpy(out, src + n, static_cast<std::size_t>(kVectorBytes - n));
        return make_raw_packed_constant(16, kVectorBytes, out);
    }
    std::vector<Cnt*> x, y, r;
    if (!split(a, t, x)) return nullptr;
    if (op == vop::kVshftll || op == vop::kVshftrl || op == vop::kVshftra) {
        if (t == il::type::kR4 || t == il::type::kR8) return nullptr;
        std::int64_t count = 0;
        if (is_packed(b)) {
            std::int64_t w;
            std::memcpy(&w, b->char_text(), 8);
            count = w;
        } else if (!small_int_value(b, count) || (b->type != il::type::kI4 && b->type != il::type::kU4)) {
            return nullptr;
        }
        const int bits = 8 * element_size(t);
        if (count < 0 || count > bits - 1) {
            if (op != vop::kVshftra) {
                unsigned char zero[kVectorBytes] = {};
                return make_raw_packed_constant(16, kVectorBytes, zero);
            }
            for (Cnt* e : x) r.push_back(il::constant_is_negative(e) ? il::make_il_constant(static_cast<il::ValueTypeCode>(t), bits == 64 ? 0xffffffffu : 0, 0xffffffffu)
                                                                    : il::make_il_constant(static_cast<il::ValueTypeCode>(t), 0, 0));
            return pack(r);
        }
        Cnt* c = il::make_il_constant(il::type::kI4, 0, static_cast<std::uint32_t>(count));
        for (Cnt* e : x) {
            Cnt* f = il::fold_il_operation(fold_code_of(op), e, c);
            if (!f || il::fold_status) return nullptr;
            f = f->type == t ? f : il::convert_il_constant(static_cast<il::ValueTypeCode>(t), f);
            if (!f) return nullptr;
            r.push_back(f);
        }
        return pack(r);
    }
    if (!split(b, t, y) || x.size() != y.size()) return nullptr;
    if (op == vop::kVunpackhi || op == vop::kVunpacklow) {
        const bool hi = op == vop::kVunpackhi;
        if (element_size(t) == 4) r = hi ? std::vector<Cnt*>{x[2], y[2], x[3], y[3]} : std::vector<Cnt*>{x[0], y[0], x[1], y[1]};
        else if (t == il::type::kR8) r = hi ? std::vector<Cnt*>{x[1], y[1]} : std::vector<Cnt*>{x[0], y[0]};
        else return nullptr;
        return pack(r);
    }
    for (std::size_t i = 0; i < x.size(); ++i) {
        Cnt* f = nullptr;
        if (op == vop::kVmax || op == vop::kVmin) {
            Cnt* test = il::compare_il_constants(op == vop::kVmax ? il::fold_code::kGreater : il::fold_code::kLess, x[i], y[i]);
            if (!test) return nullptr;
            f = il::is_nonzero_constant(test) ? x[i] : y[i];
        } else {
            const int code = fold_code_of(op);
            if (!code) return nullptr;
            il::fold_status = 0;
            f = il::fold_il_operation(code, x[i], y[i]);
            if (!f || il::fold_status) return nullptr;
            if (f->type != t) f = il::convert_il_constant(static_cast<il::ValueTypeCode>(t), f);
            if (!f || f->type != t) return nullptr;
        }
        r.push_back(f);
    }
    return pack(r);
}

bool foldable(int op) {
    return fold_code_of(op) || op == vop::kVmax || op == vop::kVmin || op == vop::kVunpackhi ||
           op == vop::kVunpacklow || op == vop::kVslidell || op == vop::kVsliderl;
}

bool fold_round(il::Pud* unit) {
    bool changed = false;
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (is_marker(g->opcode) || il::operand_count(g->opcode) < 2) continue;
            if (g->opcode == vop::kVstore && g->vector_length == 1) {
                Cnt* c = constant_source(g, g->operand(2));
                if (c && g->operand(2) != c) {
                    g->operand(2) = c;
                    changed = true;
                }
                continue;
            }
            if (!foldable(g->opcode)) continue;
            Cnt* a = constant_source(g, g->operand(2));
            Cnt* c = a ? constant_source(g, g->operand(3)) : nullptr;
            if (!a || !c) continue;
            il::fold_status = 0;
            if (Cnt* folded = fold_vector(g, a, c)) {
                g->opcode = vop::kVmove;
                g->operand(2) = folded;
                g->operand(3) = nullptr;
                changed = true;
            }
        }
    }
    return changed;
}

// A single-element vector store of a constant becomes a scalar store of its first element.
void scalar_stores(il::Pud* unit) {
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        for (Gen* g = first_gen(b); g && g != b->end; g = as_gen(g->link)) {
            if (g->opcode != vop::kVstore || g->vector_length != 1 || !is_constant(g->operand(2))) continue;
            std::vector<Cnt*> e;
            if (!split(static_cast<Cnt*>(g->operand(2)), g->type, e) || e.empty()) continue;
            g->opcode = mop::kStore;
            g->operand(2) = e[0];
            g->vector_length = 0;
            back::allocate_constant_slot(e[0]);
        }
    }
}

bool cleanup_round(il::Pud* unit) {
    Infos info;
    count_round(unit, info);
    bool changed = false;
    for (auto& [r, v] : info) {
        Gen* d = v.definition;
        if (!d || v.twice || v.uses || is_marker(d->opcode) || mpb_first_operand_is_source(d->opcode)) continue;
        if (d->opcode == vop::kVload && d->operand(2) && il::is_lgs_kind(d->operand(2)->kind) &&
            (static_cast<il::Lgs*>(d->operand(2))->mode & 0x01))
            continue;
        if (d->opcode < 768 || d->opcode == mop::kVcallpe) continue;
        MPB_make_cont(d);
        changed = true;
    }
    return changed;
}

}  // namespace

Cnt* make_packed_constant(int, int length, int count, Cnt* const* elements) {
    std::vector<unsigned char> buffer(static_cast<std::size_t>(length), 0);
    int at = 0;
    for (int i = 0; i < count; ++i) {
        const Cnt* e = elements[i];
        const bool chars = e->type == il::type::kChar;
        const int size = chars ? static_cast<int>(e->char_length()) : il::type_property_table[e->type].size;
        if (at + size > length) break;
        std::memcpy(buffer.data() + at, chars ? reinterpret_cast<const unsigned char*>(e->char_text()) : e->value(),
                    static_cast<std::size_t>(size));
        at += size;
    }
    Cnt* c = il::make_character_constant(reinterpret_cast<const char*>(buffer.data()), static_cast<std::uint32_t>(length));
    finish(c);
    return c;
}

Cnt* make_packed_constant_va(int reserved, int length, int count, ...) {
    std::vector<Cnt*> elements;
    va_list ap;
    va_start(ap, count);
    for (int i = 0; i < count; ++i) elements.push_back(va_arg(ap, Cnt*));
    va_end(ap);
    return make_packed_constant(reserved, length, count, elements.data());
}

Cnt* make_raw_packed_constant(int, int length, const unsigned char* bytes) {
    Cnt* c = il::new_character_constant(reinterpret_cast<const char*>(bytes), static_cast<std::uint32_t>(length));
    finish(c);
    return c;
}

void MPB_prepass_unit(il::Pud* unit) {
    if (!unit->first_block) return;
    while (fold_round(unit)) {
    }
    scalar_stores(unit);
    while (cleanup_round(unit)) {
    }
}

void MPB_prepass() {
    il::Pud* saved = current_pud();
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        current_pud() = u;
        MPB_prepass_unit(u);
    }
    current_pud() = saved;
}

}  // namespace rzq::opt
