// Fusion of neighbouring regions by element dependences: two outermost
// regions of one block, of one shape, with nothing but statement markers
// between them, become one region when every element either touches
// in the second region is the element of the same iteration that the first
// touched, or another array. A variable of COMMON, EQUIVALENCE, a POINTER
// or a TARGET may overlap any other such variable: a pair that writes one
// and touches another keeps its regions apart.
#include <unordered_map>
#include <vector>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/internal_error.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/gen_utils.h"
#include "opt/mpv/mpv.h"
#include "opt/mpv/mpv_fusion.h"
#include "opt/mpv/mpv_internal.h"
#include "opt/mpv/mpv_sets.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Pud;
using il::Record;
using il::Var;

// Dependence values of a pair.
constexpr std::int8_t kNoDependence = 106;   // "NU": nothing in the way
constexpr std::int8_t kUnknown = 105;        // "?": nothing proved
constexpr std::int8_t kNotAnalysed = 0;

// The pending pair (work-area slot 0); its first word is the list of
// dependences the reference-pair method stores.
struct VcrPair {
    Record* dependences = nullptr;
    Vcr* first = nullptr;
    Vcr* second = nullptr;
    std::int8_t value = kNotAnalysed;
};


struct FusionCursor {
    Vcr* region = nullptr;  // the first region of the next pair tried
    int members = 1;        // regions fused into it so far
    int group = 0;          // the last fusion id given
};
std::unordered_map<Pud*, FusionCursor>& cursors() {
    static std::unordered_map<Pud*, FusionCursor> c;
    return c;
}

VcrPair*& pending() { return *reinterpret_cast<VcrPair**>(&work_area()->slots[slot::kVcrPair].pointer); }

// Gens strictly between the two gens of one block.
bool only_markers_between(Gen* from, Gen* to) {
    for (Gen* g = mpv_as_gen(from->link); g && g != to; g = mpv_as_gen(g->link))
        if (g->opcode != il::op::kSid && g->opcode != mpv_op::kCont) return false;
    return true;
}

bool same_extent(const Record* a, const Record* b) {
    if (a == b) return true;
    return mpv_is_kind(a, il::kind::kCnt) && mpv_is_kind(b, il::kind::kCnt) && a->type == b->type &&
           static_cast<const il::Cnt*>(a)->word_pair() == static_cast<const il::Cnt*>(b)->word_pair();
}

const Record* shape_of(const Vcr* r) {
    Gen* shape = gen_previous(r->top_gen);
    return shape && shape->opcode == mpv_op::kVshape ? shape->operand(2) : nullptr;
}

bool same_shape(const Vcr* f, const Vcr* g) {
    const Record* a = shape_of(f);
    const Record* b = shape_of(g);
    if (!a || !b) return false;
    if (!mpv_is_kind(a, il::kind::kSzd) || !mpv_is_kind(b, il::kind::kSzd)) return same_extent(a, b);
    const auto* x = reinterpret_cast<const front::Szd*>(a);
    const auto* y = reinterpret_cast<const front::Szd*>(b);
    if (x->rank != y->rank) return false;
    for (int k = 0; k < x->rank; ++k)
        if (!same_extent(x->extents[k], y->extents[k])) return false;
    return true;
}

// A candidate pair: two outermost neighbours in one block.
bool candidate(const Vcr* f) {
    const Vcr* g = static_cast<const Vcr*>(f->link);
    if (!g || f->first_child || g->first_child) return false;
    if (f->top_block != f->last_block || g->top_block != g->last_block || f->last_block != g->top_block) return false;
    Gen* shape = gen_previous(g->top_gen);
    if (!shape || shape->opcode != mpv_op::kVshape || !only_markers_between(f->last_gen, shape)) return false;
    return same_shape(f, g);
}

// One memory operand of a region's element code.
struct Access {
    il::Lgs* reference;
    const Record* factors;
    bool write;
};

// A scalar computation of an index inside a region: a MOVE, ADD, SUB,
// MULT, DIV or CONV into a temporary from scalars.
bool index_arithmetic(Gen* g, std::vector<const Record*>& reads) {
    switch (g->opcode) {
        case 8: case 9: case 10: case 11: case 12: case 43:
            break;
        default:
            return false;
    }
    if (!mpv_is_kind(g->operand(1), il::kind::kStd)) return false;
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        const Record* r = g->operand(i);
        if (!r) continue;
        switch (r->kind) {
            case il::kind::kVar: case il::kind::kPrg:
                reads.push_back(r);
                break;
            case il::kind::kCnt: case il::kind::kStd:
                break;
            default:
                return false;
        }
    }
    return true;
}

// The region's accesses and the scalars its index arithmetic reads; false
// when it holds code fusion does not look into.
bool accesses(const Vcr* r, std::vector<Access>& out, std::vector<const Record*>& scalar_reads) {
    for (Gen* g = mpv_as_gen(r->top_gen->link); g && g != r->last_gen; g = mpv_as_gen(g->link)) {
        const int c = g->opcode;
        if (c == il::op::kSid || c == mpv_op::kCont) continue;
        if (c < mpv_op::kFirstVector || c > mpv_op::kLastVector) {
            if (index_arithmetic(g, scalar_reads)) continue;
            return false;
        }
        auto add = [&](int slot, int factor_slot, bool write) {
            Record* o = g->operand(slot);
            if (o && il::is_lgs_kind(o->kind)) out.push_back({static_cast<il::Lgs*>(o), g->operand(factor_slot), write});
        };
        switch (c) {
            case 257: add(2, 3, false); break;               // vload
            case 258: case 259: add(1, 3, true); break;      // vstore, vstrpr
            case 299: case 320: add(1, 5, true); add(2, 6, false); break;  // vconv, vcmove
            case 264: case 265: case 266: case 267: case 268: case 272: case 277: case 278: case 286:
            case 304: case 305: case 306: case 307: case 312: case 313: case 314: case 315: case 316: case 317:
                for (int i = 1; i <= il::operand_count(c); ++i)
                    if (g->operand(i) && il::is_lgs_kind(g->operand(i)->kind)) return false;
                break;
            default:
                return false;
        }
    }
    return true;
}

bool untracked(const Record* base) { return !mpv_is_kind(base, il::kind::kVar) || mpv_may_overlap(base); }

bool same_factors(const Record* a, const Record* b) {
    if (a == b) return true;
    if (!mpv_is_kind(a, il::kind::kSfd) || !mpv_is_kind(b, il::kind::kSfd)) return false;
    const auto* x = reinterpret_cast<const front::Sfd*>(a);
    const auto* y = reinterpret_cast<const front::Sfd*>(b);
    if (x->rank != y->rank) return false;
    for (std::uint32_t k = 0; k < x->rank; ++k)
        if (!same_extent(x->multipliers[k], y->multipliers[k])) return false;
    return true;
}

// The same element in every iteration.
bool same_element(const Access& a, const Access& b) {
    const il::Lgs* x = a.reference;
    const il::Lgs* y = b.reference;
    return x->kind == y->kind && x->link == y->link && x->displacement == y->displacement && x->first == y->first &&
           x->second == y->second && x->type == y->type && same_factors(a.factors, b.factors);
}

std::int8_t element_dependence(const Vcr* f, const Vcr* g) {
    std::vector<Access> in_f, in_g;
    std::vector<const Record*> read_f, read_g;
    if (!accesses(f, in_f, read_f) || !accesses(g, in_g, read_g)) return kUnknown;
    // A scalar one region's index arithmetic reads that the other writes.
    for (auto [accessed, reads] : {std::pair{&in_f, &read_g}, std::pair{&in_g, &read_f}})
        for (const Access& a : *accessed)
            for (const Record* v : *reads)
                if (a.write && (a.reference->link == v || (untracked(a.reference->link) && untracked(v))))
                    return kUnknown;
    for (const Access& a : in_f)
        for (const Access& b : in_g) {
            if (!a.write && !b.write) continue;
            if (a.reference->link == b.reference->link) {
                if (!same_element(a, b)) return kUnknown;
            } else if (untracked(a.reference->link) && untracked(b.reference->link)) {
                return kUnknown;
            }
        }
    return kNoDependence;
}

// The fusion records of the pair, under bit 8 of the MPV dump mask: the
// two regions' entries, their state from the pair's dependence value,
// their edges and fusion ids, dumped before the fusion.
void record_pair(const VcrPair& p, FusionCursor& c) {
    if (!(mpa_switches().mpv_dump_mask & 0x100)) return;
    Zir* zir = MPV_build_fusion_region(p.first->top_block, gen_previous(p.first->top_gen), p.second, p.first->top_block->region);
    Zix* f = MPV_zix_of_vcr(zir, p.first);
    Zix* g = MPV_zix_of_vcr(zir, p.second);
    const bool fused = p.value == kNoDependence;
    if (f && g && !fused) *MPV_zit_byte(zir, f->index_no, g->index_no) |= fs::kUnknown;
    MPV_build_zid_edges(zir);
    for (Zix* x = zir->zixbase; x; x = x->next)
        if (x->vcr) x->fusion_id = static_cast<std::int16_t>(x == g && fused ? c.group : ++c.group);
    MPV_dump_zir_list(zir);
}

// g's element code joins f's: f's CVCR and g's VSHAPE and OVCR go.
void fuse(Vcr* f, Vcr* g) {
    Gen* shape = gen_previous(g->top_gen);
    MP_delete_gen(f->last_gen, nullptr, 0);
    MP_delete_gen(shape, nullptr, 0);
    MP_delete_gen(g->top_gen, nullptr, 0);
    f->last_gen = g->last_gen;
    f->last_block = g->last_block;
    f->last_statement = g->last_statement;
    f->link = g->link;
}

}  // namespace

int MPV_next_fusion_pair() {
    note_placeholder_call("MPV_next_fusion_pair");
    Pud* unit = current_pud();
    if (!unit || !work_area()) return 0;
    FusionCursor& c = cursors()[unit];
    if (!c.region) {
        c.region = MPV_region_list(unit);
        c.members = 1;
    }
    const int limit = mpa_switches().mpv_exec_gen_limit;
    for (; c.region; c.region = static_cast<Vcr*>(c.region->link), c.members = 1) {
        if (limit > 0 && c.members >= limit) continue;
        if (!candidate(c.region)) continue;
        auto* p = static_cast<VcrPair*>(il::alloc_local(sizeof(VcrPair)));
        *p = VcrPair{};
        p->first = c.region;
        p->second = static_cast<Vcr*>(c.region->link);
        pending() = p;
        return 1;
    }
    cursors().erase(unit);
    pending() = nullptr;
    return 0;
}

void MPV_pair_element_dependences() {
    note_placeholder_call("MPV_pair_element_dependences");
    if (!work_area()) return;
    if (VcrPair* p = pending()) p->value = element_dependence(p->first, p->second);
}

void MPV_fuse_pair_default() {
    note_placeholder_call("MPV_fuse_pair_default");
    if (!work_area()) return;
    VcrPair* p = pending();
    pending() = nullptr;
    if (!p) return;
    FusionCursor& c = cursors()[current_pud()];
    record_pair(*p, c);
    if (p->value == kNoDependence) {
        fuse(p->first, p->second);
        ++c.members;
        return;
    }
    // Not fused: the search goes on from the second region.
    c.region = p->second;
    c.members = 1;
}

}  // namespace rzq::opt
