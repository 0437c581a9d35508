// CMCC's search for an earlier equal expression: back through the gen's
// block, then up the chain of dominating blocks, keeping what the gens in
// between may define.
#include <cstdint>

#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;

namespace {

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

constexpr int kFence = 94;
constexpr int kCallpe = 96;

bool real_class(int t) { return il::type_in_class(t, il::type_class::kReal); }

// Whether the ids read (a) may have been defined (b): an untracked vector
// meets everything, and so does a definition of the catch-all id 0.
bool meets(const Bvd* a, const Bvd* b) {
    if ((a->flags & bvd_flag::kUntracked) || (b->flags & bvd_flag::kUntracked) || bv_test(b, 0)) return true;
    const int n = a->words() < b->words() ? a->words() : b->words();
    for (int i = 0; i < n; ++i)
        if (a->bits()[i] & b->bits()[i]) return true;
    return false;
}

bool contained(const Bvd* a, const Bvd* b) {
    if (a->flags & bvd_flag::kUntracked) return false;
    for (int i = 0; i < a->words(); ++i) {
        std::uint32_t w = i < b->words() ? b->bits()[i] : 0;
        if (a->bits()[i] & ~w) return false;
    }
    return true;
}

void or_into(Bvd* dst, const Bvd* src) {
    if (!src) {
        bv_mark(dst, -1);
        return;
    }
    MP_bv_or(dst, src);
    if (src->flags & bvd_flag::kUntracked) dst->flags |= bvd_flag::kUntracked;
}

bool is_store(const Gen* g) { return g->opcode == 2; }

bool helper_call(Gen* g) {
    return g->opcode == kCallpe && is(g->operand(2), il::kind::kInd);
}

bool sine_cosine_call(Gen* g) {
    return g->opcode == kCallpe && MP_cmcc_kind_of(g) == cmcc_kind::kSineCosine;
}

// Whether the gen reads storage through a reference.
bool reads_storage(Gen* g) {
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (g->operand(i) && il::is_lgs_kind(g->operand(i)->kind)) return true;
    return false;
}

// A reference to an element at a constant offset of a base: no index and no
// further parts.
bool plain_element(Record* r, Record*& base, std::int32_t& offset) {
    if (!r || !il::is_lgs_kind(r->kind)) return false;
    auto* l = static_cast<il::Lgs*>(r);
    if (l->first || l->second || l->third || l->fourth_operand()) return false;
    base = l->base();
    offset = l->displacement;
    return base != nullptr;
}

// The definitions of an intervening gen into `into`, with the memory-conflict
// test of a load against a store.
void dflow_checked(Gen* g, Gen* other, Bvd* into) {
    // A call may write any storage that a reference reads.
    if ((il::opcode_property_table[other->opcode].flags & il::opflag::kCall) && !sine_cosine_call(other) &&
        reads_storage(g)) {
        bv_mark(into, -1);
        return;
    }
    if (g->opcode == 1 && is_store(other)) {
        const MpaSwitches& sw = mpa_switches();
        Record* b1 = nullptr;
        Record* b2 = nullptr;
        std::int32_t o1 = 0, o2 = 0;
        if (plain_element(g->operand(2), b1, o1) && plain_element(other->operand(1), b2, o2) && b1 == b2) {
            const int s1 = il::type_property_table[g->type].size;
            const int s2 = il::type_property_table[other->type].size;
            if (s1 > 0 && s2 > 0 && (o1 + s1 <= o2 || o2 + s2 <= o1)) return;
        }
        if ((sw.mpa_pass_mask & 0x40000000u) && coordinate_id_of(g->operand(2)) >= 0) return;
    }
    MP_dflow_gen(other, into, nullptr, nullptr);
    // A write through a storage reference kills its base variable (the
    // references of one base carry ids of their own).
    Record* target = il::operand_count(other->opcode) >= 1 ? other->operand(1) : nullptr;
    if (target && il::is_lgs_kind(target->kind) && (dflow_entry(other->opcode).def_mask & 0x02)) {
        Record* base = target->link;
        const int id = is(base, il::kind::kVar) ? coordinate_id_of(base) : -1;
        MP_mark_with_aliases(into, id);
    }
}

bool defines_std_operand(const CmccQuery& q, Gen* p) {
    for (Gen* d : q.std_definitions)
        if (d == p) return true;
    return false;
}

void note(CmccQuery& q, int climbed, bool found, int opcode) {
    if (q.record && (mpa_switches().mpa_skip_mask & 0x2000)) q.record->stats.push_back({climbed, found, opcode});
}

// The gens after `e` to the end of its block, generated into `tmp`.
void generate_tail(Gen* g, Gen* e, Oud* block, Bvd* tmp) {
    for (Record* r = e->link; r && r != block->end; r = r->link) {
        auto* p = static_cast<Gen*>(r);
        if (MP_is_pseudo_gen(p)) continue;
        dflow_checked(g, p, tmp);
    }
}

// Examines a block other than the gen's, from its end backward.
Gen* search_other_block(Gen* g, Oud* block, CmccQuery& q, int kind, Bvd* tmp, bool climb, bool& stop) {
    for (Gen* p = gen_previous_in_block(block->end, block); p && p != block->begin_marker();
         p = gen_previous_in_block(p, block)) {
        if (p->opcode == kFence) {
            stop = true;
            return nullptr;
        }
        if (climb && kind == cmcc_kind::kLoad && p->opcode == kCallpe && real_class(g->type) && !helper_call(p)) {
            stop = true;
            return nullptr;
        }
        if (!(MP_in_cse_table(p->opcode) || (kind == cmcc_kind::kLoad && is_store(p)))) continue;
        if (!MP_cmcc_match(g, p, kind)) continue;
        if (is_store(p) && is(p->operand(2), il::kind::kStd) &&
            static_cast<il::Std*>(p->operand(2))->definition() &&
            static_cast<il::Std*>(p->operand(2))->definition()->operand(1) != p->operand(2)) {
            stop = true;
            return nullptr;
        }
        generate_tail(g, p, block, tmp);
        or_into(q.kills, tmp);
        if (!(kind == cmcc_kind::kLoad && is_store(p))) MP_dflow_gen(p, tmp, nullptr, nullptr);
        stop = true;
        return meets(q.refs, tmp) ? nullptr : p;
    }
    return nullptr;
}

}  // namespace

int MP_cmcc_match(Gen* g, Gen* e, int kind) {
    if (g->type != e->type) return 0;
    const int ng = il::operand_count(g->opcode);
    const int ne = il::operand_count(e->opcode);
    if ((ng >= 1 && g->operand(1)) != (ne >= 1 && e->operand(1))) return 0;
    if (kind == cmcc_kind::kLoad) {
        if (e->opcode == 1) {
            if (!e->operand(1) || g->operand(1)->type != e->operand(1)->type) return 0;
            return MP_same_operand(g->operand(2), e->operand(2)) ? 1 : 0;
        }
        if (!is_store(e) || !MP_same_operand(g->operand(2), e->operand(1))) return 0;
        Record* value = e->operand(2);
        if (!value) return 0;
        const int t = g->operand(1)->type;
        const bool small = t == il::type::kI1 || t == il::type::kI2 || t == il::type::kU1 || t == il::type::kU2;
        if (small && effective_level(current_pud()) < 3 &&
            (!is(e->operand(1), il::kind::kVar) || value->type != t))
            return 0;
        return 1;
    }
    if (e->opcode != g->opcode) return 0;
    if (ng >= 1 && g->operand(1) && e->operand(1) && g->operand(1)->type != e->operand(1)->type) return 0;
    if (kind == cmcc_kind::kSineCosine || g->opcode == kCallpe) {
        Record* rg = g->operand(2);
        Record* re = e->operand(2);
        if (!is(rg, il::kind::kInd) || !is(re, il::kind::kInd)) return 0;
        const std::uint32_t a = static_cast<il::Ind*>(rg)->key;
        const std::uint32_t b = static_cast<il::Ind*>(re)->key;
        auto family = [](std::uint32_t n) {
            if (n == helper::kSin4 || n == helper::kCos4 || n == helper::kSinCos4) return 4;
            if (n == helper::kSin8 || n == helper::kCos8 || n == helper::kSinCos8) return 8;
            return 0;
        };
        if (kind == cmcc_kind::kSineCosine) {
            if (!family(a) || family(a) != family(b)) return 0;
        } else if (a != b) {
            return 0;
        }
        return MP_same_operand(g->operand(3), e->operand(3)) ? 1 : 0;
    }
    switch (g->opcode) {
        case 9: case 11: case 20: case 21: case 22: case 48: case 49: case 50:
            return (MP_same_operand(g->operand(2), e->operand(2)) && MP_same_operand(g->operand(3), e->operand(3))) ||
                           (MP_same_operand(g->operand(2), e->operand(3)) &&
                            MP_same_operand(g->operand(3), e->operand(2)))
                       ? 1
                       : 0;
        default:
            for (int i = 2; i <= ng; ++i)
                if (!MP_same_operand(g->operand(i), e->operand(i))) return 0;
            return 1;
    }
}

Gen* MP_cmcc_find_earlier(Gen* g, Oud* block, CmccQuery& q, int& kind, Oud*& earlier_block) {
    ScratchCell* saved = scratch_cursor();
    Bvd* tmp = borrow_scratch_bvd();
    earlier_block = block;
    Gen* e = nullptr;
    bool done = false;
    int reals = 0;
    for (Gen* p = gen_previous_in_block(g, block); p && p != block->begin_marker();
         p = gen_previous_in_block(p, block)) {
        if (p->opcode == kFence) {
            done = true;
            break;
        }
        if (kind == cmcc_kind::kLoad) {
            if (p->opcode == kCallpe && real_class(g->type) && !helper_call(p)) {
                done = true;
                break;
            }
            if (real_class(p->type) && !is_store(p) && ++reals >= 4) {
                done = true;
                break;
            }
        }
        if ((MP_in_cse_table(p->opcode) || (kind == cmcc_kind::kLoad && is_store(p))) && MP_cmcc_match(g, p, kind)) {
            e = p;
            or_into(q.kills, tmp);
        }
        if (MP_is_pseudo_gen(p)) continue;
        if (!(e && kind == cmcc_kind::kLoad && is_store(e))) dflow_checked(g, p, tmp);
        if (defines_std_operand(q, p) && !e) {
            done = true;
            break;
        }
        if (e) {
            if (meets(q.refs, tmp)) e = nullptr;
            done = true;
            break;
        }
        // Once what the gen reads may be defined, no earlier gen and no
        // dominator can serve: the climb below stops at once.
        if (meets(q.refs, tmp)) break;
    }
    int climbed = 0;
    const bool may_leave = !(q.flags & cmcc_query_flag::kStayInBlock) && q.record &&
                           q.record->dominator_record && q.std_definitions.empty() && !(q.flags & cmcc_query_flag::kQueued);
    if (!done && may_leave) {
        if (kind == cmcc_kind::kSineCosine) kind = cmcc_kind::kPlain;
        CmccOudRecord* rec = q.record;
        const int limit = mpa_switches().cse_max_oud;
        while (climbed < limit && rec && rec->dominator_record) {
            or_into(tmp, rec->side_kills);
            if (meets(q.refs, tmp)) break;
            Oud* d = rec->dominator;
            ++climbed;
            Bvd* dref = static_cast<Bvd*>(d->ref);
            bool candidates = dref && contained(q.refs, dref);
            if (!candidates && kind == cmcc_kind::kLoad && dref && d->def) {
                ScratchCell* inner = scratch_cursor();
                Bvd* both = borrow_scratch_bvd();
                MP_bv_or3(both, dref, static_cast<Bvd*>(d->def));
                candidates = contained(q.refs, both);
                restore_scratch_cursor(inner);
            }
            if (candidates) {
                bool stop = false;
                Gen* found = search_other_block(g, d, q, kind, tmp, true, stop);
                if (found) {
                    e = found;
                    earlier_block = d;
                    break;
                }
                if (stop) break;
            }
            or_into(tmp, static_cast<Bvd*>(d->def));
            rec = rec->dominator_record;
        }
    }
    note(q, climbed, e != nullptr, g->opcode);
    restore_scratch_cursor(saved);
    if (!e) earlier_block = nullptr;
    return e;
}

bool MP_in_cse_table(int op) {
    switch (op) {
        case 1: case 5: case 6: case 7: case 9: case 10: case 11: case 12: case 13: case 16: case 17:
        case 18: case 19: case 20: case 21: case 22: case 23: case 30: case 32: case 33: case 34:
        case 35: case 36: case 43: case 46: case 48: case 49: case 50: case 51: case 56: case 57:
        case 58: case 59: case 60: case 61: case 65: case 66: case 67: case 68: case 69: case 70:
        case 72: case 96: case 218: case 237:
            return true;
        default:
            return false;
    }
}

}  // namespace rzq::opt
