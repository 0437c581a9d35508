// Loop interchange: two adjacent counted loops of a perfect nest exchange
// their controls (set-up moves and increments) when the nest's dependences
// allow it and the outer loop's variable stands in an earlier subscript
// dimension than the inner's. The bodies stay where they are; repeated
// exchanges of adjacent pairs bring a deeper nest into its best order.
#include "opt/loop/loop_interchange.h"

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_nest_dependences.h"
#include "opt/loop/loop_restructure.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/oct.h"
#include "opt/opt_messages.h"
#include "opt/regions.h"
#include "opt/sfg/linear_forms.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

bool is_call(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall; }

bool is_marker(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kMarker; }

int exit_count(const Scr* s) {
    int n = 0;
    for (const Record* e = s->exits; e; e = e->link) ++n;
    return n;
}

// The block holds nothing but markers and the given gens.
bool only(Oud* b, std::initializer_list<const Gen*> allowed) {
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
        if (is_marker(g)) continue;
        bool listed = false;
        for (const Gen* a : allowed) listed = listed || a == g;
        if (!listed) return false;
    }
    return true;
}

// The DO variables and trip counters of the loops below the exchanged pair's
// outer loop.
using Controls = std::vector<const void*>;

bool listed_control(const void* r, const Controls& controls) {
    for (const void* c : controls)
        if (c == r) return true;
    return false;
}

// The inner loop and the loops it holds define no variable but their own DO
// variables and counters, and call nothing.
bool inner_body_plain(Scr* inner, const Controls& controls) {
    for (Oud* b : region_blocks(inner))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (is_marker(g)) continue;
            if (is_call(g)) return false;
            const DflowEntry e = dflow_entry(g->opcode);
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (!(e.def_mask & (1u << p)) || !r) continue;
                if ((r->kind == il::kind::kVar || r->kind == il::kind::kPrg) && !listed_control(r, controls))
                    return false;
            }
        }
    return true;
}

int sign_of(int v) {
    if (v == 0 || v == sfg::dep::kNone) return 0;
    if (v == sfg::dep::kPlus || v == sfg::dep::kZeroPlus || (v >= 1 && v <= 100)) return 1;
    if (v == sfg::dep::kMinus || v == sfg::dep::kZeroMinus || (v >= -100 && v <= -1)) return -1;
    return 2;  // "*", "#", "?"
}

int subscript_count(const sfg::Zelm* z) {
    int n = 0;
    for (const il::Sst* s = sfg::subscript_list_of(z->element); s; s = static_cast<const il::Sst*>(s->link)) ++n;
    return n;
}

// Every pair allows the exchange of levels 1 and 2 (the pairs are built from
// the outer loop): known values at both levels, no two of opposite
// directions, and arrays of two subscripts at least. Swapping two levels of
// like signs keeps the sign of every direction vector, whatever the levels
// below say.
bool pairs_allow(const Controls& controls) {
    for (const sfg::Sfg* p = sfg::sfg_state().pairs; p; p = p->next) {
        Record* bf = sfg::MP_sfg_ref_operand(p->f);
        Record* bg = sfg::MP_sfg_ref_operand(p->g);
        if (bf == bg && listed_control(bf, controls)) continue;
        const int so = sign_of(p->value(1)), si = sign_of(p->value(2));
        if (p->value(1) == sfg::dep::kNone || p->value(2) == sfg::dep::kNone) continue;
        if (so == 2 || si == 2 || so * si < 0) return false;
        if (subscript_count(p->f) < 2 || subscript_count(p->g) < 2) return false;
    }
    return true;
}

// The outer loop's variable stands in earlier subscript dimensions than the
// inner's (or in as many, by more references): it becomes the inner one.
bool profitable(Scr* inner, const CountedLoop& o, const CountedLoop& i) {
    long sum_o = 0, sum_i = 0, count_o = 0, count_i = 0;
    auto mentions = [](const il::Sst* s, Record* v) {
        for (int k = 0; k < s->count; ++k)
            if (const_cast<il::Sst*>(s)->entries()[k].operand == v) return true;
        return false;
    };
    for (Oud* b : region_blocks(inner))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            for (int p = 1; p <= il::operand_count(g->opcode); ++p) {
                Record* r = g->operand(p);
                if (!r || !il::is_lgs_kind(r->kind)) continue;
                int k = 1;
                for (const il::Sst* s = il::subscript_forms_of(static_cast<il::Lgs*>(r)); s;
                     s = static_cast<const il::Sst*>(s->link), ++k) {
                    if (s->flags & sfg::sst_flag::kTriplet) continue;
                    if (mentions(s, o.forms.variable)) sum_o += k, ++count_o;
                    if (mentions(s, i.forms.variable)) sum_i += k, ++count_i;
                }
            }
    if (!count_o || !count_i) return false;
    return sum_o < sum_i || (sum_o == sum_i && count_i < count_o);
}

void swap_operands(Gen* a, Gen* b, int first, int last) {
    for (int p = first; p <= last; ++p) {
        Record* t = a->operand(p);
        a->operand(p) = b->operand(p);
        b->operand(p) = t;
    }
}

// The loop holds nothing but its one child loop, whose preheader is its
// first block, and its own latch; the child has a constant set-up.
bool holds_only_child(Scr* loop, const CountedLoop& l, Scr* child, CountedLoop* c, ConstantSetUp* sc) {
    if (!MP_counted_loop(child, c) || !MP_constant_set_up(*c, sc)) return false;
    if (c->preheader != loop->first_member || exit_count(loop) != 1 || exit_count(child) != 1) return false;
    int own = 0;
    for (Oud* b : region_blocks(loop)) own += region_contains(child, b) ? 0 : 1;
    return own == 2 && only(c->preheader, {sc->initial, sc->trips}) && only(l.bct_block, {l.increment, l.bct});
}

// The loops below the inner one form a perfect nest of counted loops with
// constant set-up; their controls join the list.
bool perfect_below(Scr* inner, const CountedLoop& i, Controls* controls) {
    Scr* loop = inner;
    CountedLoop l = i;
    for (int depth = 0; loop->first_child; ++depth) {
        Scr* child = loop->first_child;
        if (child->link || depth + 2 >= sfg::kMaxLevels) return false;
        if (child->oct && static_cast<const Oct*>(child->oct)->container) return false;
        CountedLoop c;
        ConstantSetUp sc;
        if (!holds_only_child(loop, l, child, &c, &sc)) return false;
        controls->push_back(c.forms.variable);
        controls->push_back(c.forms.control);
        loop = child;
        l = c;
    }
    return true;
}

bool try_pair(Scr* outer, Scr* inner) {
    // A loop's own optimization-control line speaks of it as written.
    for (const Scr* s : {outer, inner})
        if (s->oct && static_cast<const Oct*>(s->oct)->container) return false;
    CountedLoop o, i;
    ConstantSetUp so, si;
    if (!MP_counted_loop(outer, &o) || !MP_counted_loop(inner, &i)) return false;
    if (o.forms.variable->type != i.forms.variable->type || o.increment->type != i.increment->type ||
        o.bct->operand(1)->type != i.bct->operand(1)->type)
        return false;
    if (!MP_constant_set_up(o, &so)) return false;
    // A perfect nest: the outer loop's own blocks are the inner loop's
    // preheader (its header) and its latch; so for every loop below.
    CountedLoop again;
    if (!holds_only_child(outer, o, inner, &again, &si)) return false;
    Controls controls{o.forms.variable, o.forms.control, i.forms.variable, i.forms.control};
    if (!perfect_below(inner, i, &controls)) return false;
    if (!inner_body_plain(inner, controls) || !profitable(inner, o, i)) return false;
    if (!MP_nest_dependences(outer) || !pairs_allow(controls)) return false;
    // The outer loop now runs the inner's variable and trips, and the inner the outer's.
    swap_operands(so.initial, si.initial, 1, 2);
    swap_operands(so.trips, si.trips, 2, 2);
    swap_operands(o.increment, i.increment, 1, il::operand_count(o.increment->opcode));
    Gen* mo = MP_prev_statement_marker(o.preheader->end);
    Gen* mi = MP_prev_statement_marker(i.preheader->end);
    if (mo && mi) MP_issue_loop_pair_message_at(8211, mo, mi);
    // Each loop's descriptor now names the variable it runs.
    il::Iod* d[2] = {nullptr, nullptr};
    for (int k = 0; k < 2; ++k) {
        Scr* s = k ? inner : outer;
        if (s->loop && s->loop->kind == il::kind::kIod) d[k] = s->loop;
    }
    for (il::Iod* x : d)
        if (x) x->lowering_words[il::iod_slot::kDone] |= il::iod_done::kIndexExchanged;
    if (d[0] && d[1]) std::swap(d[0]->operands[il::iod_slot::kVariable], d[1]->operands[il::iod_slot::kVariable]);
    return true;
}

}  // namespace

bool MP_loop_interchange_unit(il::Pud* unit) {
    bool changed = false;
    // An exchanged nest is no longer profitable the other way round; the
    // bound only guards the repetition.
    for (int round = 0, again = 1; again && round < 170; ++round) {
        again = 0;
        auto* root = static_cast<Scr*>(unit->region_root);
        std::vector<Scr*> pending;
        for (Scr* r = root ? root->first_child : nullptr; r; r = static_cast<Scr*>(r->link)) {
            // A nest whose outer loop was unrolled by hand stays as written.
            if (MP_outer_loop_unrolled(r)) {
                CountedLoop l;
                Gen* marker = nullptr;
                if (MP_counted_loop(r, &l) && l.preheader && l.preheader->end)
                    marker = MP_prev_statement_marker(l.preheader->end);
                if (round == 0 && marker && (mpa_switches().loop_transformation_message & 0x8)) {
                    std::FILE* out = il::get_dump_stream() ? il::get_dump_stream() : stdout;
                    std::fprintf(out, "interchange refused at line %d: an outer loop unrolled by hand\n",
                                 MP_marker_line(marker));
                }
                continue;
            }
            pending.push_back(r);
        }
        while (!pending.empty() && !again) {
            Scr* s = pending.back();
            pending.pop_back();
            Scr* child = s->first_child;
            if (child && !child->link && try_pair(s, child)) {
                again = 1;
                changed = true;
                MP_rebuild_flow_and_dataflow(unit, false);
                break;
            }
            for (Scr* c = child; c; c = static_cast<Scr*>(c->link)) pending.push_back(c);
        }
    }
    return changed;
}

namespace {

// The DO statement's line of a counted loop; 0 when it has none.
int do_line(Scr* loop, std::string* file) {
    CountedLoop l;
    if (!MP_counted_loop(loop, &l) || !l.preheader || !l.preheader->end) return 0;
    Gen* marker = MP_prev_statement_marker(l.preheader->end);
    if (!marker) return 0;
    if (file && file->empty())
        if (const char* name = MP_gen_file_name(marker)) *file = name;
    return MP_marker_line(marker);
}

constexpr int kLoggedNests = 100;

}  // namespace

void MP_write_interchange_log(il::Pud* unit) {
    auto* root = static_cast<Scr*>(unit->region_root);
    std::string file, body;
    int nests = 0;
    for (Scr* r = root ? root->first_child : nullptr; r && nests < kLoggedNests; r = static_cast<Scr*>(r->link)) {
        CountedLoop top;
        if (!MP_counted_loop(r, &top)) continue;
        ++nests;
        Scr* inner = r;
        while (inner->first_child) inner = inner->first_child;
        char line[64];
        std::snprintf(line, sizeof line, "Interchanged. line : %d\n", do_line(inner, &file));
        body += line;
        for (Scr* s = r; s; s = s->first_child) {
            CountedLoop l;
            if (!MP_counted_loop(s, &l)) break;
            const auto* v = l.forms.variable && l.forms.variable->kind == il::kind::kVar
                                ? static_cast<const il::Var*>(l.forms.variable)
                                : nullptr;
            char name[256] = "???";
            if (v && v->name.spelling && !(v->flags & il::var_flag::kNumbered))
                il::copy_spelling_text(name, v->name.spelling);
            body += "Index  :  ";
            body += name;
            body += "\n";
        }
        body += "\n";
    }
    std::FILE* log = std::fopen("loop_opt_debug_file", "a");
    if (!log) return;
    // A developer's log: a failed write loses it, the compilation goes on.
    const bool written = std::fprintf(log, "******** file : %s \n%s\n", file.c_str(), body.c_str()) >= 0;
    if (std::fclose(log) != 0 || !written) return;
}

}  // namespace rzq::opt
