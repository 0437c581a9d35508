// The CMCC driver: the per-block records of a region, the candidates of the
// common-expression step, the region queries it uses and the statistics.
#include "opt/cmcc.h"

#include <cstdio>
#include <unordered_map>

#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/algebra.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/exit_values.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/opt_messages.h"
#include "opt/pcon.h"
#include "opt/placeholders.h"
#include "opt/pred_walks.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8, kConv = 43;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }

Scr* region_of_block(const Oud* b) {
    return b && is(b->region, il::kind::kScr) ? static_cast<Scr*>(b->region) : nullptr;
}

Gen* next_gen(Gen* g) { return g && g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr; }

int length() { return current().glgbit_length; }

bool integer_type(int t) { return t >= il::type::kI1 && t <= il::type::kI8; }

bool value_record(const Record* r) { return is(r, il::kind::kVar) || is(r, il::kind::kPrg) || is(r, il::kind::kStd); }

bool is_sine_cosine(std::uint32_t n) {
    return n == helper::kSin4 || n == helper::kSin8 || n == helper::kCos4 || n == helper::kCos8 ||
           n == helper::kSinCos4 || n == helper::kSinCos8;
}

// The temporaries among an operand, with their defining gens.
bool examine_operand(Record* r, Gen* g, CmccQuery& q, int depth);

bool examine_lgs(il::Lgs* l, Gen* g, CmccQuery& q, int depth) {
    for (Record* part : {l->base(), l->first, l->second, l->third})
        if (part && !examine_operand(part, g, q, depth + 1)) return false;
    return true;
}

bool examine_operand(Record* r, Gen* g, CmccQuery& q, int depth) {
    if (!r || depth > 8) return depth <= 8;
    switch (r->kind) {
        case il::kind::kStd: {
            auto* s = static_cast<il::Std*>(r);
            if (Gen* d = s->definition()) q.std_definitions.push_back(d);
            return true;
        }
        case il::kind::kCtd: {
            auto* c = static_cast<il::Ctd*>(r);
            return examine_operand(c->first, g, q, depth + 1) && examine_operand(c->second, g, q, depth + 1);
        }
        case il::kind::kEsd: {
            auto* e = static_cast<il::Esd*>(r);
            for (int i = 0; i < e->argument_count; ++i)
                if (e->entries()[i].kind != il::esd_entry::kImmediate &&
                    !examine_operand(e->entries()[i].operand, g, q, depth + 1))
                    return false;
            return true;
        }
        case il::kind::kAad: {
            for (Record* a = static_cast<il::Aad*>(r)->words[0]; a; a = a->link)
                if (is(a, il::kind::kAae) && !examine_operand(static_cast<il::Aae*>(a)->value, g, q, depth + 1))
                    return false;
            return true;
        }
        case il::kind::kBxd: {
            if (g->opcode == 5 || g->opcode == 7) return true;
            if (g->opcode != 1 && g->opcode != 72) return false;
            auto* l = static_cast<il::Lgs*>(r);
            if (is(l->base(), il::kind::kVar) && (static_cast<il::Var*>(l->base())->flag_byte & 0x01)) return false;
            for (Record* x : {l->first, l->second})
                if (is(x, il::kind::kVar) && (static_cast<il::Var*>(x)->fe_flag_byte & 0x03)) return false;
            return examine_lgs(l, g, q, depth);
        }
        case il::kind::kAxd: case il::kind::kExd:
            return examine_lgs(static_cast<il::Lgs*>(r), g, q, depth);
        default:
            return true;
    }
}

// Candidate test of the common-expression step.
bool candidate(Gen* g, int variant, Oud* block, Scr* region) {
    const int op = g->opcode;
    if (op >= 256) return false;
    switch (variant) {
        case 1:
            if ((op != 5 && op != 7) || !(g->flags & kGenCseMark)) return false;
            break;
        case 2:
            if ((op != 9 && op != 10 && op != 11) || !(g->flags & kGenCseMark)) return false;
            break;
        case 3:
            if (op != 1) return false;
            break;
        default:
            if (!MP_in_cse_table(op)) return false;
            // Calls: only helper routines of the sine/cosine family, whose
            // results depend on their argument alone.
            if (op == 96) {
                Record* r = g->operand(2);
                if (!is(r, il::kind::kInd) || !is_sine_cosine(static_cast<il::Ind*>(r)->key)) return false;
            }
            break;
    }
    if (il::operand_count(op) < 1 || !value_record(g->operand(1))) return false;
    if ((op == 9 || op == 10) && !(mpa_switches().mpa_unit_mask & 0x200)) MP_fold_adjacent_moves(g);
    Record* result = g->operand(1);
    if ((op == 9 || op == 10) && !(mpa_switches().mpa_unit_mask & 0x200) && !is(result, il::kind::kStd) &&
        integer_type(g->type) && coordinate_id_of(result) >= 1) {
        Record* a = g->operand(2);
        Record* b = g->operand(3);
        if ((a == result || b == result) && MP_gen_sole_def_in_region(g, block, region)) {
            Record* other = a == result ? b : a;
            if (MP_operand_invariance(other) == 1) return false;
        }
    }
    return true;
}

// The ids a candidate reads; false when it is no candidate.
bool collect_refs(Gen* g, CmccQuery& q) {
    const int op = g->opcode;
    if (op == 5 || op == 7) {
        Record* a = g->operand(2);
        if (is(a, il::kind::kVar)) return true;
        if (!a || !il::is_lgs_kind(a->kind) || !is(a->link, il::kind::kVar)) return false;
        auto* l = static_cast<il::Lgs*>(a);
        for (Record* x : {l->first, l->second})
            if (x) bv_mark(q.refs, coordinate_id_of(x));
    } else {
        MP_dflow_gen(g, nullptr, q.refs, nullptr);
        // The base variables of the references read: a write through any
        // reference of the same base kills them.
        for (int i = 2; i <= il::operand_count(op); ++i) {
            Record* r = g->operand(i);
            if (!r || !il::is_lgs_kind(r->kind)) continue;
            MP_mark_with_aliases(q.refs, is(r->link, il::kind::kVar) ? coordinate_id_of(r->link) : -1);
            q.flags |= cmcc_query_flag::kStayInBlock;
        }
    }
    if (q.refs->flags & bvd_flag::kUntracked) return false;
    if (bv_test(q.refs, 0)) q.flags |= cmcc_query_flag::kStayInBlock;
    return true;
}

// The common-expression step of one gen; answers the gen the walk continues from.
Gen* common_expression_step(Gen* g, Oud* block, int variant, CmccQuery& q, Scr* region) {
    if (!candidate(g, variant, block, region)) return g;
    q.std_definitions.clear();
    q.queued = nullptr;
    q.flags = 0;
    clear_bvd(q.refs, length());
    clear_bvd(q.kills, length());
    if (!collect_refs(g, q)) return g;
    for (int i = 2; i <= il::operand_count(g->opcode); ++i)
        if (!examine_operand(g->operand(i), g, q, 0)) return g;
    int kind = MP_cmcc_kind_of(g);
    Oud* a = nullptr;
    Gen* e = MP_cmcc_find_earlier(g, block, q, kind, a);
    if (!e) return g;
    // A gen inside an array-statement region runs only when the region has
    // elements: its result is no earlier value for MPV's variant.
    if (variant == 6 && (mpv_gen_marks(e) & kGenRegionMember)) return g;
    switch (kind) {
        case cmcc_kind::kPlain: return MP_cmto(g, block, e, a, q);
        case cmcc_kind::kSineCosine: return MP_cmtt(g, block, e, a, q);
        case cmcc_kind::kLoad:
            if ((mpa_switches().cmcc_mask & 0x1) && il::type_in_class(g->type, il::type_class::kReal)) return g;
            return MP_cmtl(g, block, e, a, q);
        default: return g;
    }
}

struct CmccRun {
    std::vector<std::unique_ptr<CmccOudRecord>> records;
};

void build_records(CmccRun& run, Scr* region) {
    CmccOudRecord* last = nullptr;
    std::unordered_map<const Oud*, CmccOudRecord*> latest;
    for (Oud* m = region->first_member; m; m = m->next_in_region) {
        if (m->flags & oud_flag::kCmccExcluded) continue;
        auto rec = std::make_unique<CmccOudRecord>();
        rec->oud = m;
        rec->def = static_cast<Bvd*>(m->def);
        rec->side_kills = new_bvd(length());
        Oud* d = m->idom;
        if (m != region->first_member && d) {
            if (region_of_block(d) == region) {
                rec->dominator = d;
            } else {
                Scr* c = region_of_block(d);
                while (c && c->parent != region) c = c->parent;
                if (c && c->first_member && c->def) {
                    rec->dominator = c->first_member;
                    MP_bv_or(rec->side_kills, static_cast<Bvd*>(c->def));
                }
            }
        }
        if (rec->dominator) MP_union_pred_vectors(m, nullptr, rec->side_kills);
        rec->previous = last;
        if (last) last->next = rec.get();
        last = rec.get();
        // The dominator's record: the latest earlier one of its block, else
        // the nearest later one.
        if (rec->dominator)
            if (auto at = latest.find(rec->dominator); at != latest.end()) {
                rec->dominator_record = at->second;
                rec->resolved = true;
            }
        latest[m] = rec.get();
        run.records.push_back(std::move(rec));
    }
    std::unordered_map<const Oud*, CmccOudRecord*> nearest;
    for (auto it = run.records.rbegin(); it != run.records.rend(); ++it) {
        CmccOudRecord* rec = it->get();
        if (!rec->resolved && rec->dominator)
            if (auto at = nearest.find(rec->dominator); at != nearest.end()) {
                rec->dominator_record = at->second;
                rec->resolved = true;
            }
        nearest[rec->oud] = rec;
    }
}

void print_statistics(const CmccRun& run, Scr* region) {
    const char* label = "! CMCC_INFO: ";
    std::printf("%13s%4s%p\n", label, "SCR=", static_cast<void*>(region));
    int total_exist = 0, total_none = 0;
    for (auto it = run.records.rbegin(); it != run.records.rend(); ++it) {
        const CmccOudRecord& r = **it;
        std::printf("%13s%12s%p\n", label, "OUD=", static_cast<void*>(r.oud));
        int exist = 0, none = 0;
        for (const CmccStatEntry& e : r.stats) {
            std::printf("%13s%16s%11s%x%s%x\n", label, e.found ? "EXIST" : "NONE", "gen_id == ",
                        static_cast<unsigned>(e.opcode), "oud_num == ", static_cast<unsigned>(e.climbed));
            (e.found ? exist : none)++;
        }
        std::printf("%13s%12s%x\n", label, "EXIST_NUM=", static_cast<unsigned>(exist));
        std::printf("%13s%12s%x\n", label, "NONE_NUM=", static_cast<unsigned>(none));
        total_exist += exist;
        total_none += none;
    }
    std::printf("%13s%8s%x\n", label, "TOTAL_EXIST_NUM=", static_cast<unsigned>(total_exist));
    std::printf("%13s%8s%x\n", label, "TOTAL_NONE_NUM=", static_cast<unsigned>(total_none));
}

bool local_steps_for(const Gen* g, int variant) {
    if (variant != 0 && variant != 4 && variant != 5 && variant != 6) return false;
    return !(variant == 6 && (g->flags & kGenMpvTemporary));
}

// Dead-definition deletion, PCON, algebra, the first-round move folds and
// SIMS for one gen. Answers the gen the walk goes on from (its next gen is
// the next one looked at) and sets `deleted` when the gen is gone.
Gen* local_steps(Gen* g, Oud* b, Scr* region, GenTemplate& scratch, bool& deleted) {
    const MpaSwitches& sw = mpa_switches();
    int dead = 0;
    MP_reds(g, b, &dead);
    if (dead) {
        deleted = true;
        Gen* resume = MP_delete_gen_tree(g, b, 0);
        return resume ? resume : b->begin_marker();
    }
    if (g->opcode < 256 && MP_pcon_opcode(g->opcode)) {
        int done = 0;
        MP_pcon_fold_gen(region, g, &done, &scratch);
        if (done) {
            MP_pass_tag() = "FOLD";
            g = MP_apply_pcon_rewrite(scratch, g);
            MP_pass_tag() = "CMCC";
        }
    }
    if (!(sw.mpb_mask & 0x4) && !cmcc_algebra_off()) {
        Gen* resume = g;
        MP_cmcc_algebra(g, b, &resume);
        g = resume;
    }
    if (general_optimize_round() == 1) {
        if (g->opcode == kMove && is(g->operand(2), il::kind::kStd) &&
            static_cast<il::Std*>(g->operand(2))->use_count == 1) {
            Gen* before = gen_previous(g);
            if (MP_fold_move_into_def(g)) {
                deleted = true;
                return before;
            }
        }
        if (g->opcode == kConv) MP_conv_same_type_to_move(g);
    }
    if (g->opcode == kMove || g->opcode == kConv) {
        int removable = 0, source_is_std = 0;
        MP_sims(g, b, &removable, &source_is_std, nullptr);
        if (removable) {
            MP_pass_tag() = "SIMS";
            Gen* before = nullptr;
            MP_delete_gen(g, &before, 1);
            MP_pass_tag() = "CMCC";
            deleted = true;
            return before;
        }
    }
    return g;
}

// Walks the gens of one block through the local steps and the
// common-expression step.
void walk_block(CmccOudRecord* rec, int variant, CmccQuery& q, Scr* region, GenTemplate& scratch) {
    Oud* b = rec->oud;
    q.record = rec;
    MP_cmcc_compare_prepass(b);
    q.mpv_gens = MP_block_has_mpv_gens(b);
    MP_raise_std_use_counts(static_cast<Gen*>(b->begin), b->end);
    q.counted = b;
    // The block's own begin marker may be its statement's: messages of the
    // gens before the next marker are reported there, never at a marker left
    // from an earlier block or unit.
    MP_current_statement_marker() = MP_prev_statement_marker(b->begin_marker());
    for (Gen* g = next_gen(b->begin_marker()); g && g != b->end;) {
        if (MP_is_statement_marker(g)) MP_current_statement_marker() = g;
        if (MP_is_statement_marker(g) || MP_is_pseudo_gen(g)) {
            g = next_gen(g);
            continue;
        }
        bool deleted = false;
        if (local_steps_for(g, variant)) {
            // Under MPV's call too: the blocks' live-at-exit sets there are
            // those of the unit's flow.
            g = local_steps(g, b, region, scratch, deleted);
            if (deleted) {
                g = next_gen(g);
                continue;
            }
        }
        if (variant != 4 && !(mpa_switches().mpa_unit_mask & 0x8) &&
            !(variant == 6 && (g->flags & kGenMpvTemporary))) {
            MP_pass_tag() = "CMCC";
            g = common_expression_step(g, b, variant, q, region);
        }
        g = next_gen(g);
    }
}

}  // namespace

int& general_optimize_round() {
    static int round = 0;
    return round;
}

bool& cmcc_algebra_off() {
    static bool off = false;
    return off;
}

int MP_cmcc_kind_of(Gen* g) {
    if (g->opcode == 96) {
        Record* r = g->operand(2);
        if (is(r, il::kind::kInd) && is_sine_cosine(static_cast<il::Ind*>(r)->key)) return cmcc_kind::kSineCosine;
        return cmcc_kind::kPlain;
    }
    if (g->opcode == 1) return cmcc_kind::kLoad;
    return cmcc_kind::kPlain;
}

void MP_cmcc(int variant) {
    note_placeholder_call("MP_cmcc");
    il::Pud* unit = current_pud();
    MpaWorkArea* w = work_area();
    if (!unit || !w || length() <= 0) return;
    auto* region = static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer);
    if (!is(region, il::kind::kScr)) return;
    const char* saved_tag = MP_pass_tag();
    MP_pass_tag() = "CMCC";
    GenTemplate scratch;
    ScratchCell* saved = scratch_cursor();
    CmccRun run;
    build_records(run, region);
    CmccQuery q;
    q.refs = borrow_scratch_bvd();
    q.kills = borrow_scratch_bvd();
    for (auto& rec : run.records) {
        walk_block(rec.get(), variant, q, region, scratch);
        Oud* b = rec->oud;
        if (region->def && b->def) MP_bv_or(static_cast<Bvd*>(region->def), static_cast<Bvd*>(b->def));
        if (region->ref && b->ref) MP_bv_or(static_cast<Bvd*>(region->ref), static_cast<Bvd*>(b->ref));
        if (variant == 4 || (variant == 5 && !mp_unit_options(unit).openmp)) MP_exit_values_after_block(region, b);
    }
    if (mpa_switches().mpa_skip_mask & 0x2000) print_statistics(run, region);
    restore_scratch_cursor(saved);
    MP_pass_tag() = saved_tag;
}

BlockRewrite& snipe_power_rewrite() {
    static BlockRewrite rewrite = nullptr;
    return rewrite;
}

void MP_snipe_cse_unit() {
    note_placeholder_call("MP_snipe_cse_unit");
    il::Pud* unit = current_pud();
    if (unit && snipe_power_rewrite() && !(mpa_switches().mpa_pass_mask & 0x1000))
        for (Oud* b = unit->first_block; b; b = next_block(b)) snipe_power_rewrite()(b);
    if (!unit || !unit->first_block || length() <= 0 || (mpa_switches().mpa_pass_mask & 0x200)) return;
    ScratchCell* saved = scratch_cursor();
    CmccQuery q;
    q.refs = borrow_scratch_bvd();
    q.kills = borrow_scratch_bvd();
    for (Oud* b = unit->first_block; b; b = next_block(b)) {
        if (!b->def || !b->ref || (b->flags & oud_flag::kCmccExcluded)) continue;
        CmccOudRecord rec;
        rec.oud = b;
        q.record = &rec;
        q.mpv_gens = MP_block_has_mpv_gens(b);
        MP_raise_std_use_counts(static_cast<Gen*>(b->begin), b->end);
        q.counted = b;
        for (Gen* g = next_gen(b->begin_marker()); g && g != b->end;) {
            // Subterms only: calls keep their own routines here.
            if (!MP_is_pseudo_gen(g) && !(mpa_switches().mpa_unit_mask & 0x8) && g->opcode != 96 &&
                candidate(g, 0, b, nullptr)) {
                q.std_definitions.clear();
                q.queued = nullptr;
                q.flags = cmcc_query_flag::kStayInBlock;
                clear_bvd(q.refs, length());
                clear_bvd(q.kills, length());
                bool ok = collect_refs(g, q);
                q.flags |= cmcc_query_flag::kStayInBlock;
                for (int i = 2; ok && i <= il::operand_count(g->opcode); ++i) ok = examine_operand(g->operand(i), g, q, 0);
                int kind = MP_cmcc_kind_of(g);
                Oud* a = nullptr;
                Gen* e = ok ? MP_cmcc_find_earlier(g, b, q, kind, a) : nullptr;
                if (e && kind == cmcc_kind::kPlain) g = MP_cmto(g, b, e, a, q);
                else if (e && kind == cmcc_kind::kLoad) g = MP_cmtl(g, b, e, a, q);
            }
            g = next_gen(g);
        }
    }
    restore_scratch_cursor(saved);
}

void MP_fold_adjacent_moves(Gen* g) {
    if ((g->opcode != 9 && g->opcode != 10) || il::operand_count(g->opcode) < 3) return;
    Record* result = g->operand(1);
    auto is_source = [&](const Record* r) { return r && (g->operand(2) == r || g->operand(3) == r); };
    auto var_or_prg = [](const Record* r) { return is(r, il::kind::kVar) || is(r, il::kind::kPrg); };
    // s = a op x; x = s  ->  x = a op x, and the move goes or copies x into s.
    if (Gen* n = next_gen(g); n && n->opcode == kMove && is(result, il::kind::kStd) && n->operand(2) == result &&
                              var_or_prg(n->operand(1)) && is_source(n->operand(1)) &&
                              n->operand(1)->type == g->type && result->type == g->type) {
        auto* s = static_cast<il::Std*>(result);
        Record* x = n->operand(1);
        g->operand(1) = x;
        if (s->use_count <= 1) {
            MP_delete_gen(n, nullptr, 1);
        } else {
            n->operand(1) = s;
            n->operand(2) = x;
            --s->use_count;
            s->link = n;
        }
        return;
    }
    // t = v; v = t op c  ->  v = v op c, and the move goes when t is unused.
    Gen* p = gen_previous(g);
    if (!p || p->opcode != kMove || !var_or_prg(result) || p->operand(2) != result) return;
    Record* t = p->operand(1);
    if (!is(t, il::kind::kStd) || t->type != result->type) return;
    int at = 0;
    if (g->operand(2) == t && is(g->operand(3), il::kind::kCnt)) at = 2;
    else if (g->operand(3) == t && is(g->operand(2), il::kind::kCnt)) at = 3;
    if (!at) return;
    MP_store_operand(g->operand(at), result);
    if (static_cast<il::Std*>(t)->use_count <= 0) MP_delete_gen(p, nullptr, 1);
}

int MP_operand_invariance(Record* r) {
    if (!r) return 4;
    MpaWorkArea* w = work_area();
    auto* region = w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
    Scr* child = is(region, il::kind::kScr) ? region->first_child : nullptr;
    auto in_child = [&](int id) { return child && child->def && bv_test(static_cast<Bvd*>(child->def), id); };
    switch (r->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(r);
            if (v->coordinate_id < 0) return 3;
            if (v->area_kind == 5) return 2;
            if (in_child(v->coordinate_id)) return 2;
            return 1;
        }
        case il::kind::kPrg: {
            auto* p = static_cast<il::Prg*>(r);
            if (p->coordinate_id < 0) return 3;
            return in_child(p->coordinate_id) ? 2 : 1;
        }
        case il::kind::kCnt: case il::kind::kTed: return 1;
        case il::kind::kStd: return 2;
        case il::kind::kCtd: return 2;
        default: return 4;
    }
}

int MP_gen_sole_def_in_region(Gen* gen, Oud* block, Scr* region) {
    Record* result = il::operand_count(gen->opcode) >= 1 ? gen->operand(1) : nullptr;
    if (!result || !(is(result, il::kind::kVar) || is(result, il::kind::kPrg) || il::is_lgs_kind(result->kind)))
        return 0;
    const int id = coordinate_id_of(result);
    if (id < 1) return 0;
    ScratchCell* saved = scratch_cursor();
    Bvd* d = borrow_scratch_bvd();
    int answer = 1;
    for (Gen* g = next_gen(block->begin_marker()); g && g != block->end && answer; g = next_gen(g)) {
        if (g == gen || g->opcode == il::op::kSid || g->opcode == 181) continue;
        clear_bvd(d, length());
        MP_dflow_gen(g, d, nullptr, nullptr);
        if ((d->flags & bvd_flag::kUntracked) || bv_test(d, id)) answer = 0;
    }
    restore_scratch_cursor(saved);
    if (!answer || !region) return answer;
    for (Oud* m = region->first_member; m; m = m->next_in_region)
        if (m != block && m->def && bv_test(static_cast<Bvd*>(m->def), id)) return 0;
    for (Scr* c = region->first_child; c; c = static_cast<Scr*>(c->link))
        if (!c->def || bv_test(static_cast<Bvd*>(c->def), id)) return 0;
    return 1;
}

int MP_find_region_definition(int coordinate_id, RegionDefinition** out) {
    *out = nullptr;
    MpaWorkArea* w = work_area();
    auto* region = w ? static_cast<Scr*>(w->slots[slot::kCurrentRegion].pointer) : nullptr;
    if (!is(region, il::kind::kScr)) return 0;
    const int wanted = coordinate_id & 0xffff;
    for (Oud* m = region->first_member; m; m = m->next_in_region)
        for (Gen* g = next_gen(m->begin_marker()); g && g != m->end; g = next_gen(g)) {
            if (il::operand_count(g->opcode) < 1) continue;
            Record* result = g->operand(1);
            if (!result || !(is(result, il::kind::kVar) || is(result, il::kind::kPrg))) continue;
            if (result->type < il::type::kI1 || result->type > il::type::kI8) continue;
            if (coordinate_id_of(result) != wanted || !MP_gen_sole_def_in_region(g, m, region)) continue;
            auto* d = static_cast<RegionDefinition*>(il::alloc_local(sizeof(RegionDefinition)));
            *d = RegionDefinition{nullptr, g, m, result, static_cast<std::uint16_t>(wanted)};
            *out = d;
            return 1;
        }
    return 0;
}

void MP_union_pred_vectors(Oud* block, Bvd* refs_out, Bvd* defs_out) {
    if (!block || !block->idom || block->predecessor_count < 2) return;
    // Past this many blocks between a block and its dominator the sets are
    // taken as unknown (everything referenced and defined): the walk per
    // block would make large units quadratic.
    constexpr std::size_t kMaxSideBlocks = 1000;
    const std::vector<Oud*> preds = MP_collect_preds(block, kMaxSideBlocks);
    if (preds.size() > kMaxSideBlocks) {
        bv_mark(refs_out, -1);
        bv_mark(defs_out, -1);
        return;
    }
    for (Oud* p : preds) {
        if (refs_out && p->ref) MP_bv_or(refs_out, static_cast<Bvd*>(p->ref));
        if (defs_out && p->def) MP_bv_or(defs_out, static_cast<Bvd*>(p->def));
        if (defs_out && !p->def) bv_mark(defs_out, -1);
    }
}

}  // namespace rzq::opt
