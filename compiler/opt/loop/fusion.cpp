// Loop fusion: two sibling counted loops over one range become one. The
// second loop's body blocks move in front of the first loop's latch, the
// second loop's set-up and closing branch go. Refused unless the blocks
// between the loops hold only the second loop's own set-up, each loop is
// entered at its head and left at its latch only, neither calls anything
// but a square root, no scalar one of them defines is touched by the other
// (the loop variable excepted) and every pair of references between them
// has a value at the fused level that runs forwards (0, a positive
// distance, "+", "0+" or independent). Loops of two DO variables fuse when
// neither loop names the other's variable: the second body then counts
// with the first loop's variable (the pairs are built so), and the second
// variable is given the first one's value after the fused loop.
#include "opt/loop/fusion.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <vector>

#include "driver/base/option_block.h"
#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/sfg/sfg.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kShftrl = 33, kShftra = 36, kConv = 43,
              kCallpe = 96;
constexpr int kBlt = 160, kBgt = 164;
constexpr std::uint32_t kSqrtFirst = 138, kSqrtLast = 140;  // the square-root helpers
constexpr int kMaxBetween = 6;                               // blocks of the second loop's set-up

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
std::uint8_t op_flags(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags; }
bool is_marker(const Gen* g) { return op_flags(g) & il::opflag::kMarker; }
bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

template <class F>
void each_gen(Oud* b, F f) {
    for (Gen* g = gen_of(b->begin); g && g != b->end;) {
        Gen* next = gen_of(g->link);
        f(g);
        g = next;
    }
}

std::vector<Oud*> successors(Oud* b) {
    std::vector<Oud*> list;
    for (auto* s = static_cast<Isd*>(b->successors); s; s = static_cast<Isd*>(s->link)) list.push_back(s->target);
    return list;
}
std::vector<Oud*> predecessors(Oud* b) {
    std::vector<Oud*> list;
    for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) list.push_back(p->source);
    return list;
}

bool square_root_call(Gen* g) {
    Record* callee = g->opcode == kCallpe ? g->operand(2) : nullptr;
    if (!callee || callee->kind != il::kind::kInd) return false;
    const std::uint32_t key = static_cast<il::Ind*>(callee)->key;
    return key >= kSqrtFirst && key <= kSqrtLast;
}

}  // namespace

bool MP_plain_loop(Scr* s, PlainLoop* c) {
    if (!s->first_member || (s->oct && static_cast<const Oct*>(s->oct)->container)) return false;
    if (!MP_counted_loop(s, &c->counted)) return false;
    c->loop = s;
    const std::vector<Oud*> members = region_blocks(s);
    for (Oud* b = s->first_member; b && region_contains(s, b); b = next_block(b)) {
        c->chain.push_back(b);
        if (b == c->counted.bct_block) break;
    }
    if (c->chain.size() != members.size() || c->latch() != c->counted.bct_block) return false;
    Oud* exit = next_block(c->latch());
    if (!exit || !c->head()->previous) return false;
    // Entered at the head from the block before it, left at the latch.
    for (Oud* b : c->chain) {
        for (Oud* t : successors(b))
            if (!c->holds(t) && !(b == c->latch() && t == exit)) return false;
        for (Oud* p : predecessors(b))
            if (!c->holds(p) && !(b == c->head() && p == c->head()->previous)) return false;
    }
    // Plain operations: no call but a square root, no branch table.
    for (Oud* b : c->chain) {
        if (!b->begin || !b->end) return false;
        bool ok = true;
        each_gen(b, [&](Gen* g) {
            if (g->opcode >= il::op::kFirstMachineOpcode) ok = false;
            else if ((op_flags(g) & il::opflag::kCall) && !square_root_call(g)) ok = false;
            else if (op_flags(g) & il::opflag::kControl)
                for (int p = 1; p <= il::operand_count(g->opcode); ++p)
                    if (g->operand(p) && g->operand(p)->kind == il::kind::kBtl) ok = false;
        });
        if (!ok) return false;
    }
    // The latch holds the loop's own increment and branch only.
    bool plain_latch = true;
    each_gen(c->latch(), [&](Gen* g) {
        if (!is_marker(g) && g != c->counted.increment && g != c->counted.bct) plain_latch = false;
    });
    return plain_latch;
}

namespace {

void note_references(Record* r, LoopScalars& s, int depth) {
    if (!r || depth > 4) return;
    if (is_variable(r)) {
        s.referenced.insert(r);
    } else if (il::is_lgs_kind(r->kind)) {
        auto* l = static_cast<il::Lgs*>(r);
        // The base of an element is the array: its pairs decide.
        if (!is_variable(l->link) || !sfg::is_array_var(l->link)) note_references(l->link, s, depth + 1);
        note_references(l->first, s, depth + 1);
        note_references(l->second, s, depth + 1);
        note_references(l->third, s, depth + 1);
        note_references(l->fourth_operand(), s, depth + 1);
    } else if (r->kind == il::kind::kAad) {
        for (Record* e = static_cast<il::Aad*>(r)->words[0]; e && e->kind == il::kind::kAae; e = e->link)
            note_references(static_cast<il::Aae*>(e)->value, s, depth + 1);
    }
}

}  // namespace

bool MP_scalar_in_memory(const Record* r) {
    if (!r || !il::is_lgs_kind(r->kind)) return false;
    const Record* base = static_cast<const il::Lgs*>(r)->link;
    return is_variable(base) && !sfg::is_array_var(base);
}

LoopScalars MP_loop_scalars(const std::vector<Oud*>& blocks) {
    LoopScalars s;
    for (Oud* b : blocks)
        each_gen(b, [&](Gen* g) {
            if (is_marker(g)) return;
            if (MP_gen_effect(g, 0).untracked) s.untracked = true;
            const DflowEntry e = dflow_entry(g->opcode);
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                const bool def = e.def_mask & (1u << p);
                if (def && is_variable(r)) {
                    s.defined.insert(r);
                    continue;
                }
                // A store into a scalar in memory defines that scalar.
                if (def && MP_scalar_in_memory(r)) s.defined.insert(static_cast<il::Lgs*>(r)->link);
                note_references(r, s, 0);
            }
        });
    return s;
}

// Whether a record stands in the operand (directly or as a part of a
// storage reference).
bool MP_operand_mentions(Record* op, const Record* r, int depth) {
    if (!op || depth > 4) return false;
    if (op == r) return true;
    if (il::is_lgs_kind(op->kind)) {
        auto* l = static_cast<il::Lgs*>(op);
        return MP_operand_mentions(l->link, r, depth + 1) || MP_operand_mentions(l->first, r, depth + 1) ||
               MP_operand_mentions(l->second, r, depth + 1) || MP_operand_mentions(l->third, r, depth + 1) ||
               MP_operand_mentions(l->fourth_operand(), r, depth + 1);
    }
    if (op->kind == il::kind::kAad) {
        for (Record* e = static_cast<il::Aad*>(op)->words[0]; e && e->kind == il::kind::kAae; e = e->link)
            if (MP_operand_mentions(static_cast<il::Aae*>(e)->value, r, depth + 1)) return true;
    }
    return false;
}

namespace {

// The variable of an inner counted loop, read only inside such loops: each
// iteration sets it afresh before reading it.
bool inner_loop_variable(const Record* x, const PlainLoop& p) {
    std::vector<Scr*> loops;
    std::vector<Scr*> pending;
    for (Scr* c = p.loop->first_child; c; c = static_cast<Scr*>(c->link)) pending.push_back(c);
    while (!pending.empty()) {
        Scr* d = pending.back();
        pending.pop_back();
        CountedLoop counted;
        if (MP_counted_loop(d, &counted) && counted.forms.variable == x) loops.push_back(d);
        for (Scr* c = d->first_child; c; c = static_cast<Scr*>(c->link)) pending.push_back(c);
    }
    if (loops.empty()) return false;
    const int id = coordinate_id_of(x);
    if (id <= 0) return false;
    for (Oud* b : p.chain) {
        bool inside = false;
        for (Scr* d : loops) inside = inside || region_contains(d, b);
        if (inside) continue;
        bool read = false;
        each_gen(b, [&](Gen* g) {
            if (!is_marker(g) && MP_gen_effect(g, id).references) read = true;
        });
        if (read) return false;
    }
    return true;
}

// A scalar of both sets other than the fused loop's variable and the
// variables both loops' inner loops set afresh.
bool meets(const std::set<const Record*>& x, const std::set<const Record*>& y, const Record* except,
           const PlainLoop& a, const PlainLoop& b) {
    for (const Record* r : x)
        if (r != except && y.count(r) && !(inner_loop_variable(r, a) && inner_loop_variable(r, b))) return true;
    return false;
}

// The second loop's DO variable replaced by the first one's in the
// second body (its own increment and branch keep it), references'
// subscript forms included; undone when the fusion is refused.
class VariableRename {
public:
    bool apply(const PlainLoop& b, Record* from, Record* to) {
        from_ = from;
        to_ = to;
        std::vector<il::Lgs*> references;
        for (Oud* x : b.chain)
            each_gen(x, [&](Gen* g) {
                if (is_marker(g) || g == b.counted.increment || g == b.counted.bct) return;
                for (int p = 1; p <= il::operand_count(g->opcode); ++p) collect(g->operand(p), references, 0);
                if (MP_replace_operand_uses(from, to, g, g, 1).replaced) gens_.push_back(g);
            });
        for (il::Lgs* l : references) {
            il::Sst* list = forms_before_[l];
            if (!list) continue;
            il::Sst* copy = il::clone_sst_chain(list, current_pud());
            if (!rename_entries(list, copy)) return false;
            il::attach_subscript_forms(l, copy);
        }
        return true;
    }
    void undo() {
        for (Gen* g : gens_) MP_replace_operand_uses(to_, from_, g, g, 1);
        for (const auto& [l, forms] : saved_) l->forms = forms;
        gens_.clear();
        saved_.clear();
    }

private:
    // The references of an operand with the forms they have now.
    void collect(Record* r, std::vector<il::Lgs*>& out, int depth) {
        if (!r || depth > 4) return;
        if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            if (saved_.count(l)) return;
            saved_[l] = l->forms;
            forms_before_[l] = il::subscript_forms_of(l);
            out.push_back(l);
            collect(l->link, out, depth + 1);
        } else if (r->kind == il::kind::kAad) {
            for (Record* e = static_cast<il::Aad*>(r)->words[0]; e && e->kind == il::kind::kAae; e = e->link)
                collect(static_cast<il::Aae*>(e)->value, out, depth + 1);
        }
    }
    bool mentions(const il::Sst* s, int depth) const {
        for (; s && s->kind == il::kind::kSst && depth < 8; s = static_cast<const il::Sst*>(s->link))
            for (int i = 0; i < s->count; ++i) {
                const Record* op = const_cast<il::Sst*>(s)->entries()[i].operand;
                if (op == from_ || (op && op->kind == il::kind::kSst && mentions(static_cast<const il::Sst*>(op), depth + 1)))
                    return true;
            }
        return false;
    }
    // Renames in the copy; a sub-form the copy shares with the original
    // must not name the variable.
    bool rename_entries(il::Sst* original, il::Sst* copy, int depth = 0) {
        for (; original && copy && depth < 8; original = static_cast<il::Sst*>(original->link),
                                              copy = static_cast<il::Sst*>(copy->link)) {
            for (int i = 0; i < copy->count; ++i) {
                Record*& op = copy->entries()[i].operand;
                Record* old = original->entries()[i].operand;
                if (op == from_) op = to_;
                else if (op && op->kind == il::kind::kSst) {
                    if (op == old) {
                        if (mentions(static_cast<il::Sst*>(op), depth + 1)) return false;
                    } else if (!rename_entries(static_cast<il::Sst*>(old), static_cast<il::Sst*>(op), depth + 1)) {
                        return false;
                    }
                }
            }
        }
        return true;
    }

    Record* from_ = nullptr;
    Record* to_ = nullptr;
    std::vector<Gen*> gens_;
    std::map<il::Lgs*, const il::SubscriptForms*> saved_;
    std::map<il::Lgs*, il::Sst*> forms_before_;
};

bool forward_value(int v) {
    return v == 0 || (v >= 1 && v <= sfg::dep::kMaxDistance) || v == sfg::dep::kPlus || v == sfg::dep::kZeroPlus ||
           v == sfg::dep::kNone;
}

// The pairs between the two loops' references all run forwards at the
// loops' level (level 2 below their parent).
bool pairs_allow(Scr* parent, const PlainLoop& a, const PlainLoop& b, bool renamed) {
    std::vector<Oud*> blocks = a.chain;
    blocks.insert(blocks.end(), b.chain.begin(), b.chain.end());
    if (!MP_blocks_dependences(parent, blocks, renamed ? b.loop : nullptr, a.counted.forms.variable)) return false;
    Record* v = a.counted.forms.variable;
    if (mpa_switches().loop_transformation_message & 0x8) {
        sfg::MP_dump_zelm();
        sfg::MP_dump_zsfg();
    }
    for (const sfg::Sfg* p = sfg::sfg_state().pairs; p; p = p->next) {
        const bool f_first = a.holds(p->f->oud), g_first = a.holds(p->g->oud);
        if (f_first == g_first) continue;
        if (!f_first) return false;  // pairs are ordered by their gens
        if (sfg::MP_sfg_ref_operand(p->f) == v && sfg::MP_sfg_ref_operand(p->g) == v) continue;
        if (!forward_value(p->value(2))) return false;
    }
    return true;
}

// A gen of the second loop's set-up between the loops: a value for a
// temporary, the loop variable's initial value or the zero-trip branch.
bool set_up_gen(Gen* g, const PlainLoop& b, std::vector<Gen*>* removed, std::set<const Record*>* values) {
    if (is_marker(g)) return true;
    const int op = g->opcode;
    if (control_class(op) == cclass::kConditional) {
        if (branch_target(g) != next_block(b.latch())) return false;
        removed->push_back(g);
        return true;
    }
    // A division only by a constant other than 0, a right shift only by a
    // constant (the trip count of a step other than 1).
    std::int64_t divisor = 0;
    if (op == kDiv && !(integer_constant_value(g->operand(3), divisor) && divisor != 0)) return false;
    if ((op == kShftra || op == kShftrl) && !integer_constant_value(g->operand(3), divisor)) return false;
    if (op != kLoad && op != kMove && op != kConv && op != kAdd && op != kSub && op != kMult && op != kDiv &&
        op != kShftra && op != kShftrl)
        return false;
    Record* d = g->operand(1);
    if (!d) return false;
    if (d == b.counted.forms.variable && op == kMove) {
        removed->push_back(g);
        return true;
    }
    const bool temporary = d->kind == il::kind::kStd || d->kind == il::kind::kPrg ||
                           (d->kind == il::kind::kVar && (static_cast<il::Var*>(d)->flags & il::var_flag::kNumbered));
    if (!temporary) return false;
    values->insert(d);
    return true;
}

// The first loop's zero-trip branch, the last gen of block p: a test of
// its counter, or of its bounds (a count that may pass HUGE) falling
// through to the preheader, which moves the start tested into the DO
// variable.
bool zero_trip_branch(const PlainLoop& a, Oud* p, Gen* last) {
    Record* counter = a.counted.bct->operand(1);
    if (last->operand(2) == counter || last->operand(3) == counter) return true;
    Oud* preheader = a.counted.preheader;
    if ((last->opcode != kBgt && last->opcode != kBlt) || !preheader || next_block(p) != preheader) return false;
    bool starts = false;
    each_gen(preheader, [&](Gen* g) {
        starts = starts || (g->opcode == kMove && g->operand(1) == a.counted.forms.variable &&
                            g->operand(2) == last->operand(2));
    });
    return starts;
}

// The blocks between the loops hold the second loop's set-up only, whose
// values serve nothing but that set-up and the second loop's branch.
bool between_allows(il::Pud* unit, const PlainLoop& a, const PlainLoop& b, std::vector<Oud*>* between,
                    std::vector<Gen*>* removed) {
    Oud* exit_b = next_block(b.latch());
    for (Oud* x = next_block(a.latch()); x != b.head(); x = next_block(x)) {
        if (!x || static_cast<int>(between->size()) >= kMaxBetween) return false;
        between->push_back(x);
    }
    std::set<const Record*> values;
    for (std::size_t k = 0; k < between->size(); ++k) {
        Oud* x = (*between)[k];
        if (!x->begin || !x->end) return false;
        bool ok = true;
        each_gen(x, [&](Gen* g) { ok = ok && set_up_gen(g, b, removed, &values); });
        if (!ok) return false;
        for (Oud* t : successors(x))
            if (t != next_block(x) && t != exit_b) return false;
        // Entered from the first loop (its latch or its zero-trip branch) or
        // from the block before.
        for (Oud* p : predecessors(x)) {
            if (k > 0) {
                if (p != (*between)[k - 1]) return false;
                continue;
            }
            if (p == a.latch()) continue;
            Gen* last = a.holds(p) ? nullptr : MP_last_real_gen(p);
            if (!last || control_class(last->opcode) != cclass::kConditional || branch_target(last) != x ||
                !zero_trip_branch(a, p, last))
                return false;
        }
    }
    if (between->empty()) return false;
    // The set-up's values are read nowhere else.
    for (Oud* blk = unit->first_block; blk; blk = next_block(blk)) {
        if (std::find(between->begin(), between->end(), blk) != between->end()) continue;
        bool used = false;
        each_gen(blk, [&](Gen* g) {
            if (g == b.counted.bct || is_marker(g)) return;
            for (int p = 1; p <= il::operand_count(g->opcode) && !used; ++p)
                for (const Record* r : values)
                    if (MP_operand_mentions(g->operand(p), r)) used = true;
        });
        if (used) return false;
    }
    return true;
}

// An STD one loop computes that the other reads.
bool shares_values(const std::vector<Oud*>& from, const std::vector<Oud*>& to) {
    std::vector<const Record*> values;
    for (Oud* b : from)
        each_gen(b, [&](Gen* g) {
            Record* d = il::operand_count(g->opcode) ? g->operand(1) : nullptr;
            if (d && d->kind == il::kind::kStd) values.push_back(d);
        });
    bool shared = false;
    for (Oud* b : to)
        each_gen(b, [&](Gen* g) {
            for (int p = 1; p <= il::operand_count(g->opcode) && !shared; ++p)
                for (const Record* v : values)
                    if (MP_operand_mentions(g->operand(p), v)) shared = true;
        });
    return shared;
}

void retarget(const std::vector<Oud*>& blocks, Oud* from, Oud* to) {
    for (Oud* b : blocks)
        each_gen(b, [&](Gen* g) {
            if (!(op_flags(g) & il::opflag::kControl)) return;
            for (int p = 1; p <= il::operand_count(g->opcode); ++p)
                if (g->operand(p) == from) g->operand(p) = to;
        });
}

// Under the loop-optimization trace bit 0x8 each refusal is listed.
bool refuse(Scr* first, const char* why) {
    if (mpa_switches().loop_transformation_message & 0x8) {
        std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
        std::fprintf(out, "fusion refused at line %d: %s\n", MP_region_line(first), why);
    }
    return false;
}

bool try_fuse(il::Pud* unit, Scr* first, Scr* second) {
    PlainLoop a, b;
    if (!MP_plain_loop(first, &a) || !MP_plain_loop(second, &b)) return false;
    if (next_block(a.latch()) == nullptr) return false;
    const sfg::LevelLoop& fa = a.counted.forms;
    const sfg::LevelLoop& fb = b.counted.forms;
    if (fa.variable->type != fb.variable->type || a.counted.increment->type != b.counted.increment->type ||
        !sfg::dep_equal(fa.initial, fb.initial) || !sfg::dep_equal(fa.limit, fb.limit) ||
        !sfg::dep_equal(fa.step, fb.step))
        return refuse(first, "another range");
    // Of two DO variables, neither may be named in the other loop.
    const bool renamed = fa.variable != fb.variable;
    const Record* shared = renamed ? nullptr : fa.variable;
    std::vector<Oud*> between;
    std::vector<Gen*> removed;
    if (!between_allows(unit, a, b, &between, &removed)) return refuse(first, "code between the loops");
    const LoopScalars sa = MP_loop_scalars(a.chain), sb = MP_loop_scalars(b.chain);
    if (sa.untracked || sb.untracked) return refuse(first, "untracked effects");
    if (meets(sa.defined, sb.referenced, shared, a, b) || meets(sa.defined, sb.defined, shared, a, b) ||
        meets(sb.defined, sa.referenced, shared, a, b))
        return refuse(first, "a scalar of both loops");
    if (shares_values(a.chain, b.chain) || shares_values(b.chain, a.chain))
        return refuse(first, "a value of both loops");
    VariableRename rename;
    if (renamed && !rename.apply(b, fb.variable, fa.variable)) {
        rename.undo();
        return refuse(first, "another DO variable");
    }
    if (!pairs_allow(first->parent, a, b, renamed)) {
        rename.undo();
        return refuse(first, "a backward dependence");
    }
    // The message names the loops by their set-up statements.
    Gen* ma = MP_prev_statement_marker(a.counted.preheader->end);
    Gen* mb = MP_prev_statement_marker(between.back()->end);
    // Branches to the first latch now enter the second body; those to the
    // second latch go to the first one.
    const std::vector<Oud*> body_a(a.chain.begin(), a.chain.end() - 1);
    const std::vector<Oud*> body_b(b.chain.begin(), b.chain.end() - 1);
    retarget(body_a, a.latch(), b.head());
    retarget(body_b, b.latch(), a.latch());
    Oud* place = a.latch()->previous;
    for (Oud* x : body_b) {
        unlink_block(unit, x);
        chain_after(unit, place, x);
        x->region = first;
        place = x;
    }
    b.head()->flags &= ~oud_flag::kDoTop;
    b.latch()->flags &= ~oud_flag::kDoLast;
    for (Oud* x : between) x->flags &= ~oud_flag::kDoInitial;
    MP_delete_gen(b.counted.bct, nullptr, 1);
    MP_delete_gen(b.counted.increment, nullptr, 1);
    for (Gen* g : removed) MP_delete_gen(g, nullptr, 1);
    // Past the set-up, which every way out of the fused loop runs, the
    // second variable gets the value its own loop would have left.
    if (renamed) {
        Oud* last = between.back();
        Gen* place = last->begin_marker();
        each_gen(last, [&](Gen* g) { place = g; });
        il::new_gen(kMove, static_cast<il::ValueTypeCode>(fb.variable->type), place, fb.variable, fa.variable);
    }
    for (Scr* s : {first, second})
        if (s->loop && s->loop->kind == il::kind::kIod) s->loop->lowering_words[il::iod_slot::kDone] |= il::iod_done::kFused;
    if (ma && mb) MP_issue_loop_pair_message_at(8210, ma, mb);
    return true;
}

}  // namespace

bool MP_loop_target_allows(const il::Pud* unit, int target) {
    const MpaSwitches& sw = mpa_switches();
    if (!sw.loop_target[target]) return true;
    const il::Spl* name = unit ? unit->name : nullptr;
    const std::size_t length = std::strlen(sw.loop_target_name);
    return name && length && name->length == length && std::memcmp(name->text(), sw.loop_target_name, length) == 0;
}

bool MP_fusion_enabled(const il::Pud* unit) {
    const MpaSwitches& sw = mpa_switches();
    if (sw.traces[1] || !MP_loop_target_allows(unit, 8)) return false;  // w2, LF
    const auto* o = static_cast<const driver::OptionBlock*>(unit ? unit->option_block : nullptr);
    return sw.region_analysis_enabled || (o && o->fuse);
}

bool MP_loop_fusion_unit(il::Pud* unit) {
    if (!MP_fusion_enabled(unit)) return false;
    bool changed = false;
    // Each fusion leaves one loop fewer; the bound only guards the repetition.
    for (int round = 0; round < 170; ++round) {
        auto* root = static_cast<Scr*>(unit->region_root);
        bool fused = false;
        std::vector<Scr*> pending{root};
        while (!pending.empty() && !fused) {
            Scr* s = pending.back();
            pending.pop_back();
            if (!s) continue;
            for (Scr* c = s->first_child; c && !fused; c = static_cast<Scr*>(c->link)) {
                auto* d = static_cast<Scr*>(c->link);
                if (d && try_fuse(unit, c, d)) fused = true;
                else pending.push_back(c);
            }
        }
        if (!fused) break;
        changed = true;
        MP_rebuild_flow_and_dataflow(unit, false);
    }
    return changed;
}

}  // namespace rzq::opt
