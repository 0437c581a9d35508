// MPA2 register-variable replacement: frequently used memory variables
// become register temporaries for the whole unit and per innermost loop.
#include "opt/mpa2/regvar.h"

#include <algorithm>
#include <cstdio>

#include "il/backend_env.h"
#include "il/constants.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/mpa2/mpa2.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Var;

namespace {

constexpr int kAddr = 5, kMove = 8, kCallpe = 96, kReturn = 138, kStop = 157, kVcallpe = 352;
constexpr std::uint32_t kPseudo = il::var_flag::kRegisterCandidate;  // 0x8000
constexpr std::uint32_t kPrgReplace = 0x2000;
constexpr std::uint32_t kKeepInMemory = 0x1000;
constexpr std::uint32_t kAddressTaken = 0x800;
constexpr std::uint8_t kPseudoDecided = 0x08;
constexpr std::uint8_t kCntAddressTaken = 0x80;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool trace() { return (mpa_switches().message_group & (1u << ('z' - 'a'))) != 0; }

bool refused(int type, bool strict) {
    if (type == il::type::kNone || il::is_complex_type(type) ||
        (type >= il::type::kChar && type <= il::type::kCc) || type == il::type::kCcr || type == il::type::kR10)
        return true;
    return strict && il::is_real_type(type);
}

bool is_real_constant_key(const Record* r) {
    if (!r || r->kind != il::kind::kCnt) return false;
    for (il::ValueTypeCode t : {il::type::kR4, il::type::kR8})
        if (r == il::zero_constant(t) || r == il::one_constant(t)) return true;
    return false;
}

void count_operand(Record* r, RegVarUses& c, bool address_of);

void count_esd(il::Esd* e, RegVarUses& c) {
    for (; e; e = static_cast<il::Esd*>(e->link)) {
        for (int k = 0; k < e->argument_count; ++k)
            if (e->entries()[k].kind != 3) count_operand(e->entries()[k].operand, c, false);
        if (!(e->flags & 0x08)) break;
    }
}

void count_operand(Record* r, RegVarUses& c, bool address_of) {
    if (!r) return;
    switch (r->kind) {
        case il::kind::kVar: ++c.uses[r]; break;
        case il::kind::kCnt:
            if (address_of) static_cast<il::Cnt*>(r)->flags |= kCntAddressTaken;
            if (is_real_constant_key(r)) ++c.uses[r];
            break;
        case il::kind::kAad: {
            auto* a = static_cast<il::Aad*>(r);
            for (int i = 0; i < a->count && i < 8; ++i) count_operand(a->words[i], c, address_of);
            break;
        }
        case il::kind::kEsd: count_esd(static_cast<il::Esd*>(r), c); break;
        case il::kind::kAxd:
            if (r->link && r->link->kind == il::kind::kVar) ++c.uses[r->link];
            break;
        default: break;
    }
}

int block_count(const il::Pud* u) {
    int n = 0;
    for (Oud* b = u->first_block; b; b = next_block(b)) ++n;
    return n;
}

void drop_pseudo_bits(il::Pud* u) {
    for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) {
        v->flags &= ~kPseudo;
        v->flag_byte |= kPseudoDecided;
    }
}

Record* replacement_of(il::Pud* u, Var* v) { return il::new_prg(v->type, u); }

void replace_in_block(Oud* b, Record* from, Record* to) {
    Gen* first = b->begin_marker();
    int found = replace_operand_uses(from, nullptr, first, b->end);
    if (replace_operand_uses(from, to, first, b->end) != found) il::backend_internal_error(0x42000a);
}

Gen* insert_move_after(Gen* at, Record* to, Record* from) {
    return il::new_gen(kMove, to->type, at, to, from);
}

void print_names(const std::vector<Var*>& vars) {
    for (Var* v : vars) MP_print_var_gen(v);
}

}  // namespace

namespace {

// Calls f on one operand slot: on the record itself and, unless f takes
// it, on the parts of a storage reference (its size too) or the values of
// a call's argument list.
template <class F>
void each_use_slot(Record*& r, F f) {
    if (!r || f(r)) return;
    if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        for (Record** p : {&l->first, &l->second, &l->third}) f(*p);
        if (l->flags & il::lgs_flag::kFourthOperand) f(l->fourth.operand);
    } else if (r->kind == il::kind::kAad) {
        for (Record* e = static_cast<il::Aad*>(r)->words[0]; e && e->kind == il::kind::kAae; e = e->link)
            each_use_slot(static_cast<il::Aae*>(e)->value, f);
    }
}

void replace_in_operand(Record*& r, Record* from, Record* to, int& n) {
    each_use_slot(r, [&](Record*& p) {
        if (p != from) return false;
        ++n;
        if (to) p = to;
        return true;
    });
}

// Calls f on each gen from `first` to `last` inclusive, or to the end of
// the list.
template <class F>
void each_gen_to(Gen* first, Gen* last, F f) {
    for (Gen* g = first; g; g = gen_of(g->link)) {
        f(g);
        if (g == last) break;
    }
}

}  // namespace

int replace_operand_uses(Record* from, Record* to, Gen* first, Gen* last) {
    int n = 0;
    each_gen_to(first, last, [&](Gen* g) {
        int count = il::operand_count(g->opcode);
        for (int i = 1; i <= count; ++i) replace_in_operand(g->operand(i), from, to, n);
    });
    return n;
}

std::unordered_map<const Record*, Gen*> last_temporary_uses(Gen* first, Gen* last) {
    std::unordered_map<const Record*, Gen*> at;
    each_gen_to(first, last, [&](Gen* g) {
        int count = il::operand_count(g->opcode);
        for (int i = 1; i <= count; ++i)
            each_use_slot(g->operand(i), [&](Record*& p) {
                if (p && p->kind == il::kind::kStd) at[p] = g;
                return false;
            });
    });
    return at;
}

void count_regvar_uses_in_block(Oud* b, RegVarUses& c) {
    for (Gen* g = b->begin_marker(); g; g = gen_of(g->link)) {
        if (g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker)) continue;
        if (g->opcode == kCallpe || g->opcode == kStop || g->opcode == kVcallpe) ++c.calls;
        if (g->flags & 0x8) ++c.associates;
        int n = il::operand_count(g->opcode);
        for (int i = 1; i <= n; ++i) count_operand(g->operand(i), c, g->opcode == kAddr);
    }
}

bool regvar_candidate(Var* v, bool strict, const RegVarUses& c, il::Scr*) {
    if (v->area_kind == il::area_kind::kSp || v->area_kind == il::area_kind::kFp ||
        v->area_kind == il::area_kind::kGotBase)
        return false;
    // COMMON and EQUIVALENCE storage is shared with other names: never a register.
    const bool pseudo = (v->flags & kPseudo) && !(v->flags & kKeepInMemory) && !common_member(v) &&
                        !equivalence_member(v);
    const bool refuse = refused(v->type, false);
    const bool ok = pseudo && v->coordinate_id != -1 && v->coordinate_id != 0 && !refuse;
    if (!ok) {
        if (trace()) {
            MP_print_var_gen(v);
            if (!pseudo) std::fprintf(il::error_stream(), "no-pseudo,");
            if (v->coordinate_id == -1) std::fprintf(il::error_stream(), "COORDINATE=-1,");
            if (v->coordinate_id == 0) std::fprintf(il::error_stream(), "COORDINATE=0,");
            if (refuse) std::fprintf(il::error_stream(), "refuse-type,");
            std::fprintf(il::error_stream(), "\n");
        }
        return false;
    }
    if (refused(v->type, true) && !strict) return c.of(v) > 2 * c.calls;
    return !refused(v->type, strict);
}

std::vector<Var*> cut_regvar_candidates(std::vector<Var*> vars) {
    std::sort(vars.begin(), vars.end(), [](Var* a, Var* b) { return a->coordinate_id < b->coordinate_id; });
    std::vector<Var*> out;
    int reals = 0, others = 0;
    for (Var* v : vars) {
        bool real = v->type == il::type::kR4 || v->type == il::type::kR8;
        int& n = real ? reals : others;
        if (n == 3) continue;
        ++n;
        out.push_back(v);
    }
    return out;
}

namespace {

void unit_level(il::Pud* u) {
    if (u->first_child) return;
    auto* root = static_cast<il::Scr*>(u->region_root);
    if (!root) return;
    RegVarUses c;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        count_regvar_uses_in_block(b, c);
        if (b == u->exit_block) break;
    }
    auto* busy = static_cast<Bvd*>(root->box);
    auto* def = static_cast<Bvd*>(root->def);
    std::vector<Var*> candidates;
    for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) {
        int id = v->coordinate_id;
        if (id < 0 || !busy || !def || !bv_test(busy, id) || !bv_test(def, id) || c.of(v) < 3) continue;
        if (regvar_candidate(v, false, c, nullptr)) candidates.push_back(v);
    }
    drop_pseudo_bits(u);
    if (c.associates > 0 || candidates.empty()) {
        if (trace())
            std::fprintf(il::error_stream(), "! (Ref before Def) no replace : %s%s\n", "",
                         c.associates > 0 ? "(associate)" : "");
        return;
    }
    candidates = cut_regvar_candidates(candidates);
    if (trace()) {
        std::fprintf(il::error_stream(), "! (Ref before Def) var to prg (%d): ", c.calls);
        print_names(candidates);
        std::fprintf(il::error_stream(), "\n");
    }
    std::vector<Record*> replacements;
    for (Var* v : candidates) replacements.push_back(replacement_of(u, v));
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        for (std::size_t i = 0; i < candidates.size(); ++i) replace_in_block(b, candidates[i], replacements[i]);
        if (b == u->exit_block) break;
    }
    ScratchCell* saved = scratch_cursor();
    Bvd* on_entry = borrow_scratch_bvd();
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        if (b->flags & 0x20) {
            MP_oud_busy_on_entry(b, on_entry);
            for (std::size_t i = 0; i < candidates.size(); ++i)
                if (bv_test(on_entry, candidates[i]->coordinate_id))
                    insert_move_after(b->begin_marker(), replacements[i], candidates[i]);
        }
        if ((b->flags & 0x40) && b->box) {
            for (std::size_t i = 0; i < candidates.size(); ++i) {
                int id = candidates[i]->coordinate_id;
                if (!bv_test(static_cast<Bvd*>(b->box), id) || !bv_test(def, id)) continue;
                Gen* last = gen_previous(b->end);
                if (last && last->opcode == kReturn) last = gen_previous(last);
                insert_move_after(last ? last : b->begin_marker(), candidates[i], replacements[i]);
            }
        }
    }
    restore_scratch_cursor(saved);
}

void real_constant_level(il::Pud* u) {
    auto* root = static_cast<il::Scr*>(u->region_root);
    if (!root || root->first_child) return;
    RegVarUses c;
    for (Oud* b = u->first_block; b; b = next_block(b)) count_regvar_uses_in_block(b, c);
    if (trace()) std::fprintf(il::error_stream(), "! (MPA2_reg_var_replace) cnt / call_n = %d \n", c.calls);
    if (c.calls > 0) return;
    for (auto [t, one] : {std::pair{il::type::kR4, false}, {il::type::kR4, true}, {il::type::kR8, false},
                          {il::type::kR8, true}}) {
        il::Cnt* k = one ? il::one_constant(t) : il::zero_constant(t);
        Record* p = il::new_prg(t, u);
        for (Oud* b = u->first_block; b; b = next_block(b)) replace_in_block(b, k, p);
        for (Oud* b = u->first_block; b; b = next_block(b))
            if (b->flags & 0x20) insert_move_after(b->begin_marker(), p, k);
    }
}

void mark_address_taken(il::Pud* u) {
    for (Oud* b = u->first_block; b; b = next_block(b))
        for (Gen* g = b->begin_marker(); g; g = gen_of(g->link)) {
            if (g->opcode != kAddr) continue;
            Record* r = g->operand(1 + (il::operand_count(kAddr) > 1 ? 1 : 0));
            if (r && r->kind == il::kind::kVar) static_cast<Var*>(r)->flags |= kAddressTaken;
            else if (r && il::is_lgs_kind(r->kind) && r->link && r->link->kind == il::kind::kVar)
                static_cast<Var*>(r->link)->flags |= kAddressTaken;
        }
}

}  // namespace

void mpa2_loop_reg_var_replace(il::Pud* u) {
    auto* root = static_cast<il::Scr*>(u->region_root);
    for_each_scr_postorder(root, [&](il::Scr* r) {
        if (r->first_child || r->level == 0 || r == root) return;
        int blocks = 0;
        for (Oud* b = r->first_member; b; b = b->next_in_region) ++blocks;
        if (blocks > 20) {
            if (trace())
                std::fprintf(il::error_stream(), "! (%d) this loop is too many oud=%d \n",
                             r->first_member ? source_line(r->first_member) : -1, blocks);
            return;
        }
        RegVarUses c;
        for (Oud* b = r->first_member; b; b = b->next_in_region) count_regvar_uses_in_block(b, c);
        if (c.associates > 0) {
            drop_pseudo_bits(u);
            return;
        }
        auto* def = static_cast<Bvd*>(r->def);
        auto* busy = static_cast<Bvd*>(r->box);
        std::vector<Var*> candidates;
        for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) {
            int id = v->coordinate_id;
            if (id < 0 || !def || !bv_test(def, id) || c.of(v) <= 0) continue;
            if (busy && bv_test(busy, id)) continue;
            if (regvar_candidate(v, false, c, r)) candidates.push_back(v);
        }
        drop_pseudo_bits(u);
        const int line = r->first_member ? source_line(r->first_member) : -1;
        if (candidates.empty()) {
            if (trace()) std::fprintf(il::error_stream(), "! (%d) no var \n", line);
            return;
        }
        candidates = cut_regvar_candidates(candidates);
        if (trace()) {
            std::fprintf(il::error_stream(), "! (%d) %s pure : ", line, "not");
            print_names(candidates);
            std::fprintf(il::error_stream(), "\n");
        }
        Oud* entry = r->first_member;
        for (Var* v : candidates) {
            Record* p = replacement_of(u, v);
            for (Oud* b = r->first_member; b; b = b->next_in_region) replace_in_block(b, v, p);
            if (entry && entry->box && bv_test(static_cast<Bvd*>(entry->box), v->coordinate_id))
                insert_move_after(MP_oud_insert_point(entry), p, v);
        }
    });
}

void MPA2_reg_var_replace(il::Pud* u) {
    if (!u || !u->first_block || (u->flag_byte & il::pud_byte::kNotOptimized)) return;
    const int ouds = block_count(u);
    auto* root = static_cast<il::Scr*>(u->region_root);
    const int ip = root && root->first_member ? root->first_member->predecessor_count : 0;
    if (trace()) std::fprintf(il::error_stream(), "! (MPA2_reg_var_replace) oud = %d,ip = %d \n", ouds, ip);
    if (ouds <= 28 && ip == 1) unit_level(u);
    if (ouds > 25 && ouds < 30 && u->unit_kind != 1) real_constant_level(u);
    if (!(mpa_switches().mpa_skip_mask & 0x200)) {
        mpa2_loop_reg_var_replace(u);
        mark_address_taken(u);
    }
    if (u->fp_var) u->fp_var->flags |= kPseudo;
    if (u->sp_var) u->sp_var->flags |= kPseudo;
}

}  // namespace rzq::opt
