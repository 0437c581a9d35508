// The dependence pairs of DO-loop nests: each counted loop's control forms
// read from the IL (its DO variable's increment before the `bct`, the entry
// values of the variable and of the trip counter, whose set-up is
// substituted forward into the loop's last value), the references of the
// nest handed to the SFG analysis, and the loop-optimization step that
// dumps them.
#include "opt/loop/loop_nest_dependences.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/loop/distribution.h"
#include "opt/loop/fusion.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_interchange.h"
#include "opt/loop/peel_reroll_rotate.h"
#include "opt/placeholders.h"
#include "opt/sfg/sfg.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kMove = 8, kAdd = 9, kSub = 10, kMult = 11, kDiv = 12, kShftrl = 33, kShftra = 36, kConv = 43, kBct = 174,
              kSid = 176;
constexpr int kMaxEntryGens = 400;
constexpr int kMaxElements = 1000;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

Gen* earlier(Gen* g, Oud* b) {
    if (!g || g == b->begin_marker() || !g->previous) return nullptr;
    Gen* p = gen_of(reinterpret_cast<Record*>(g->previous));
    return p == b->begin_marker() ? nullptr : p;
}

bool is_variable(const Record* r) { return r && (r->kind == il::kind::kVar || r->kind == il::kind::kPrg); }

bool is_call(const Gen* g) { return il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall; }

struct Effect {
    bool defines = false, untracked = false;
};
Effect effect_on(Gen* g, int id) {
    ScratchCell* saved = scratch_cursor();
    Bvd* def = borrow_scratch_bvd();
    Bvd* ref = borrow_scratch_bvd();
    MP_dflow_gen(g, def, ref, nullptr);
    const Effect e{id >= 0 && id < def->words() * 32 && bv_test(def, id), (def->flags & bvd_flag::kUntracked) != 0};
    restore_scratch_cursor(saved);
    return e;
}

bool defined_in(const Scr* loop, int id) {
    const auto* def = static_cast<const Bvd*>(loop->def);
    return !def || (def->flags & bvd_flag::kUntracked) || id >= def->words() * 32 || bv_test(def, id);
}

// The gens that run before the loop, latest first: the preheader's, then
// those of blocks with a single predecessor before it.
std::vector<Gen*> entry_gens(Oud* preheader) {
    std::vector<Gen*> out;
    for (Oud* b = preheader; b && out.size() < kMaxEntryGens;) {
        if (!b->end) break;
        for (Gen* g = earlier(b->end, b); g && out.size() < kMaxEntryGens; g = earlier(g, b)) out.push_back(g);
        if (b->predecessor_count != 1 || !b->predecessors) break;
        b = static_cast<Ipd*>(b->predecessors)->source;
    }
    return out;
}

// One value for each quotient of a form by a constant that does not divide
// it: the trip counts of loops of equal set-up and one step other than 1 or
// -1 are one value. The symbols serve the unit being analysed.
class QuotientSymbols {
public:
    // rounding: 0 truncated, 1 floored, 2 a logical shift's.
    Record* symbol(const sfg::DepTerm* dividend, std::int64_t divisor, std::uint8_t type, int rounding) {
        if (unit_ != current_pud()) {
            table_.clear();
            symbols_.clear();
            unit_ = current_pud();
        }
        std::vector<std::int64_t> key{divisor, type, rounding};
        for (const sfg::DepTerm* t = dividend; t; t = t->next) {
            key.push_back(t->count);
            for (int f = 0; f < t->factor_count(); ++f)
                key.push_back(static_cast<std::int64_t>(reinterpret_cast<std::uintptr_t>(t->factors[f])));
            key.push_back(t->coefficient);
        }
        auto it = table_.find(key);
        if (it != table_.end()) return it->second;
        il::Prg& p = symbols_.emplace_back();
        p.kind = il::kind::kPrg;
        p.type = type;
        p.coordinate_id = -1;
        table_.emplace(std::move(key), &p);
        return &p;
    }

private:
    const il::Pud* unit_ = nullptr;
    std::map<std::vector<std::int64_t>, Record*> table_;
    std::deque<il::Prg> symbols_;
};

QuotientSymbols& quotient_symbols() {
    static QuotientSymbols symbols;
    return symbols;
}

// The form of a / c for a constant c other than 0: for c = 1 or -1 (the
// trip count of a loop of step -1) the product; with `quotients` set,
// exact when c divides every coefficient, else the symbol of the quotient.
sfg::DepTerm* quotient_form(sfg::DepTerm* a, std::int64_t c, std::uint8_t type, bool quotients, bool floor = false) {
    if (!a || sfg::dep_is_empty(a) || c == 0) return nullptr;
    if (c == 1 || c == -1) return sfg::MP_dep_multiply_term(sfg::dep_constant(c), &a) ? a : nullptr;
    if (!quotients) return nullptr;
    bool exact = true;
    for (const sfg::DepTerm* t = a; t; t = t->next) exact = exact && t->coefficient % c == 0;
    if (exact) {
        sfg::DepTerm* q = sfg::dep_copy(a);
        for (sfg::DepTerm* t = q; t; t = t->next) t->coefficient /= c;
        return sfg::MP_dep_normalize(&q) ? q : nullptr;
    }
    return sfg::dep_variable(quotient_symbols().symbol(a, c, type, floor));
}

// The value a move, add, sub, mult or integer conversion stores, or a
// division by a constant (see quotient_form), from the forms of its sources.
template <class OperandForm>
sfg::DepTerm* value_of_gen(Gen* d, OperandForm&& form, bool quotients = false) {
    if (d->opcode == kMove) return form(d->operand(2));
    // A conversion between integer kinds keeps the value (a trip count
    // computed in a wider kind).
    if (d->opcode == kConv && il::is_integer_type(d->type) && d->operand(2) && il::is_integer_type(d->operand(2)->type))
        return form(d->operand(2));
    std::int64_t divisor = 0;
    if (d->opcode == kDiv && integer_constant_value(d->operand(3), divisor) && il::is_integer_type(d->type) &&
        (quotients || divisor == 1 || divisor == -1))
        return quotient_form(form(d->operand(2)), divisor, static_cast<std::uint8_t>(d->type), quotients);
    // An arithmetic right shift by a constant: the quotient by a power of
    // two rounded down, another symbol than the truncating one.
    std::int64_t bits = 0;
    if (d->opcode == kShftra && quotients && integer_constant_value(d->operand(3), bits) && bits > 0 && bits < 63 &&
        il::is_integer_type(d->type))
        return quotient_form(form(d->operand(2)), std::int64_t{1} << bits, static_cast<std::uint8_t>(d->type), true, true);
    // A logical right shift by a constant (an unsigned trip count): a symbol
    // of its own, exact for no form, as a negative value shifts in zeros.
    if (d->opcode == kShftrl && quotients && integer_constant_value(d->operand(3), bits) && bits > 0 && bits < 63 &&
        il::is_integer_type(d->type)) {
        sfg::DepTerm* a = form(d->operand(2));
        if (!a || sfg::dep_is_empty(a)) return nullptr;
        return sfg::dep_variable(
            quotient_symbols().symbol(a, std::int64_t{1} << bits, static_cast<std::uint8_t>(d->type), 2));
    }
    if (d->opcode != kAdd && d->opcode != kSub && d->opcode != kMult) return nullptr;
    sfg::DepTerm* a = form(d->operand(2));
    sfg::DepTerm* b = form(d->operand(3));
    if (!a || !b) return nullptr;
    if (d->opcode == kAdd) return sfg::dep_add_forms(a, b);
    if (d->opcode == kSub) return sfg::MP_dep_subtract_forms(a, b);
    std::int64_t c = 0;
    if (sfg::dep_constant_value(b, &c) || sfg::dep_constant_value(a, &c)) {
        sfg::DepTerm* other = sfg::dep_constant_value(b, &c) ? a : b;
        sfg::DepTerm* copy = sfg::dep_copy(other);
        return sfg::MP_dep_multiply_term(sfg::dep_constant(c), &copy) ? copy : nullptr;
    }
    return nullptr;
}

// Forms of the values scalars hold, read from a list of gens latest first
// (position k: the gen at k reads; -1: the reference itself). Before a
// loop (loop set): a variable unchanged from its read to the loop and in
// it stands for itself, a compiler temporary for the value it was given.
// In an iteration (levels set): a level's control variable stands for
// itself, another variable for the value its latest move, add, sub or mult
// before the reference gave it (itself when none). Each is read where no
// gen between it and the use changes it.
struct ScalarForms {
    const std::vector<Gen*>& gens;
    Scr* loop = nullptr;
    const std::vector<sfg::LevelLoop>* levels = nullptr;

    bool level_variable(const Record* v) const {
        if (levels)
            for (const sfg::LevelLoop& l : *levels)
                if (l.variable && l.variable == v) return true;
        return false;
    }
    // No call or untracked definition, and no definition of v, between
    // position k and the use (nor in the loop).
    bool unchanged(Record* v, int k) const {
        const int id = coordinate_id_of(v);
        if (id <= 0 || shares_storage(v) || (loop && defined_in(loop, id))) return false;
        for (int j = 0; j < k; ++j) {
            Gen* g = gens[static_cast<std::size_t>(j)];
            if (is_call(g)) return false;
            const Effect e = effect_on(g, id);
            if (e.defines || e.untracked) return false;
        }
        return true;
    }
    // The form of an operand read at position k; null when it has none.
    sfg::DepTerm* form(Record* r, int k, int depth) const {
        if (!r || depth > 12) return nullptr;
        std::int64_t value = 0;
        if (r->kind == il::kind::kCnt) return integer_constant_value(r, value) ? sfg::dep_constant(value) : nullptr;
        if (!il::is_integer_type(r->type)) return nullptr;
        if (is_variable(r)) {
            if (!unchanged(r, k)) return nullptr;
            if (level_variable(r)) return sfg::dep_variable(r);
            // Before a loop only a compiler temporary stands for the value it was given.
            const bool numbered = r->kind == il::kind::kVar && (static_cast<il::Var*>(r)->flags & il::var_flag::kNumbered);
            if (levels || numbered)
                if (sfg::DepTerm* given = value_before(r, k, depth)) return given;
            return sfg::dep_variable(r);
        }
        if (r->kind != il::kind::kStd) return nullptr;
        Gen* d = static_cast<il::Std*>(r)->definition();
        int at = -1;
        for (std::size_t j = 0; j < gens.size() && at < 0; ++j)
            if (gens[j] == d) at = static_cast<int>(j);
        if (at < k || (levels && at == k)) return nullptr;
        return defined_value(d, at, depth + 1);
    }
    // The value the variable was last given before position k, when a
    // move, add, sub or mult of forms gave it.
    sfg::DepTerm* value_before(Record* v, int k, int depth) const {
        const int id = coordinate_id_of(v);
        for (std::size_t j = static_cast<std::size_t>(k + 1); j < gens.size(); ++j) {
            Gen* g = gens[j];
            if (is_call(g)) return nullptr;
            const Effect e = effect_on(g, id);
            if (e.untracked) return nullptr;
            if (!e.defines) continue;
            return g->operand(1) == v ? defined_value(g, static_cast<int>(j), depth + 1) : nullptr;
        }
        return nullptr;
    }
    // Before a loop a division stands for its quotient (a trip count).
    sfg::DepTerm* defined_value(Gen* d, int at, int depth) const {
        return value_of_gen(d, [&](Record* o) { return form(o, at, depth); }, loop != nullptr);
    }
    // The value the variable holds on entry: its latest definition before the loop.
    sfg::DepTerm* entry_value(Record* v) const {
        if (coordinate_id_of(v) <= 0) return nullptr;
        return value_before(v, -1, -1);
    }
};

// The gens of one iteration that run before a reference, latest first: the
// earlier gens of its block, then those of the blocks of its loop reached
// through single predecessors, ending with the first block met that has
// several (the loop's head at the latest).
std::vector<Gen*> iteration_gens(Gen* reference, Oud* block) {
    std::vector<Gen*> out;
    for (Gen* g = earlier(reference, block); g && out.size() < kMaxEntryGens; g = earlier(g, block)) out.push_back(g);
    for (Oud* b = block; b->predecessor_count == 1 && b->predecessors && out.size() < kMaxEntryGens;) {
        Oud* p = static_cast<Ipd*>(b->predecessors)->source;
        if (!p || p == block || p->region != block->region || !p->end) break;
        for (Gen* g = earlier(p->end, p); g && out.size() < kMaxEntryGens; g = earlier(g, p)) out.push_back(g);
        b = p;
    }
    return out;
}

// Each variable of the form that is no level's control variable and that the
// iteration gives a value before the reference is replaced by that value;
// a substitution that cannot be made leaves the variable.
void substitute_forward(const sfg::Zelm* z, sfg::DepTerm** form, const std::vector<sfg::LevelLoop>& levels) {
    if (!z->gen || !z->oud) return;
    std::vector<Record*> variables;
    for (const sfg::DepTerm* t = *form; t; t = t->next)
        for (int f = 0; f < t->factor_count(); ++f) {
            Record* v = t->factors[f];
            if (is_variable(v) && std::find(variables.begin(), variables.end(), v) == variables.end())
                variables.push_back(v);
        }
    const std::vector<Gen*> gens = iteration_gens(z->gen, z->oud);
    if (gens.empty()) return;
    const ScalarForms iteration{gens, nullptr, &levels};
    for (Record* v : variables) {
        if (iteration.level_variable(v) || !il::is_integer_type(v->type) || coordinate_id_of(v) <= 0) continue;
        sfg::DepTerm* value = iteration.value_before(v, -1, 0);
        if (!value || sfg::dep_is_empty(value)) continue;
        if (sfg::DepTerm* substituted = sfg::MP_dep_substitute_var(*form, v, value)) *form = substituted;
    }
}

std::unordered_map<const Scr*, sfg::LevelLoop>& loop_forms() {
    static std::unordered_map<const Scr*, sfg::LevelLoop> forms;
    return forms;
}

bool read_loop_forms(Scr* loop, sfg::LevelLoop* out) {
    auto it = loop_forms().find(loop);
    if (it == loop_forms().end()) return false;
    *out = it->second;
    return true;
}

}  // namespace

bool MP_counted_loop(Scr* loop, CountedLoop* out) {
    if (!loop->first_member) return false;
    Gen* bct = nullptr;
    Oud* bct_block = nullptr;
    for (Oud* b : region_blocks(loop))
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
            if (g->opcode == kBct && g->operand(2) == loop->first_member) {
                if (bct) return false;
                bct = g;
                bct_block = b;
            }
    if (!bct || !is_variable(bct->operand(1))) return false;
    Gen* increment = earlier(bct, bct_block);
    if (!increment || increment->opcode != kAdd) return false;
    Record* v = increment->operand(1);
    std::int64_t step = 0;
    Record* other = increment->operand(2) == v ? increment->operand(3) : increment->operand(2);
    if (!v || v->kind != il::kind::kVar || (increment->operand(2) != v && increment->operand(3) != v) ||
        !il::is_integer_type(v->type) || !integer_constant_value(other, step) || step == 0 || shares_storage(v))
        return false;
    MP_collect_inductions(loop);
    const RegionInductions& inductions = region_inductions();
    InductionVar* iv = MP_find_induction(v);
    if (inductions.region != loop || !iv || iv->increment != increment) return false;
    const std::vector<Gen*> gens = entry_gens(inductions.preheader);
    const ScalarForms entry{gens, loop, nullptr};
    sfg::DepTerm* initial = entry.entry_value(v);
    sfg::DepTerm* trips = entry.entry_value(bct->operand(1));
    if (!initial || !trips) return false;
    // last = initial + (trips - 1) * step
    sfg::DepTerm* span = sfg::dep_add_forms(trips, sfg::dep_constant(-1));
    if (!span || !sfg::MP_dep_multiply_term(sfg::dep_constant(step), &span)) return false;
    sfg::DepTerm* limit = sfg::dep_add_forms(initial, span);
    if (!limit) return false;
    *out = CountedLoop{sfg::LevelLoop{v, initial, limit, sfg::dep_constant(step), bct->operand(1)}, bct, bct_block,
                       increment, inductions.preheader};
    return true;
}

bool MP_constant_set_up(const CountedLoop& l, ConstantSetUp* out) {
    Oud* b = l.preheader;
    if (!b || !b->end) return false;
    std::vector<Gen*> last;
    for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link))
        if (!(il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kMarker)) last.push_back(g);
    if (last.size() < 2) return false;
    for (std::size_t k = last.size() - 2; k < last.size(); ++k) {
        Gen* g = last[k];
        std::int64_t value = 0;
        if (g->opcode != kMove || !integer_constant_value(g->operand(2), value)) return false;
        if (g->operand(1) == l.forms.variable) out->initial = g;
        else if (g->operand(1) == l.forms.control && value >= 1) out->trips = g;
    }
    return out->initial && out->trips;
}

namespace {

int nest_depth(const Scr* r) {
    int deepest = 0;
    for (const Scr* c = r->first_child; c; c = static_cast<const Scr*>(c->link)) {
        const int d = nest_depth(c);
        if (d > deepest) deepest = d;
    }
    return deepest + 1;
}

void collect_forms(Scr* r) {
    CountedLoop l;
    if (MP_counted_loop(r, &l)) loop_forms()[r] = l.forms;
    for (Scr* c = r->first_child; c; c = static_cast<Scr*>(c->link)) collect_forms(c);
}

void dump_reasons() {
    const sfg::SfgState& s = sfg::sfg_state();
    std::FILE* f = il::get_dump_stream() ? il::get_dump_stream() : stdout;
    for (int k = 0; k < sfg::reason::kCount; ++k)
        for (const sfg::SfgReason* r = s.reasons[k]; r; r = r->next) {
            std::fprintf(f, " reason %d", sfg::reason::kFirst + k);
            for (const Record* o : r->operands)
                if (o && o->kind == il::kind::kVar && static_cast<const il::Var*>(o)->name.spelling) {
                    const auto* n = static_cast<const il::Var*>(o)->name.spelling;
                    std::fprintf(f, " %.*s", static_cast<int>(n->length), n->text());
                }
            std::fputc('\n', f);
        }
}

}  // namespace

namespace {

bool build_pairs(Scr* outer, const std::vector<Oud*>* only, const Scr* renamed = nullptr,
                 Record* variable = nullptr) {
    sfg::SfgState& s = sfg::sfg_state();
    loop_forms().clear();
    collect_forms(outer);
    if (renamed) {
        auto it = loop_forms().find(renamed);
        if (it == loop_forms().end()) return false;
        it->second.variable = variable;
    }
    s.loop = outer;
    const int depth = nest_depth(outer);
    s.levels = depth > sfg::kMaxLevels ? sfg::kMaxLevels : depth;
    s.pending_pairs = nullptr;
    s.collect_reasons = true;
    s.keep_independent = true;
    sfg::MP_sfg_new_table(current().bvmxn_num + 2);
    std::unordered_map<const Gen*, int> order;
    for (Oud* b = current_pud()->first_block; b; b = next_block(b)) {
        if (!region_contains(outer, b)) continue;
        if (only && std::find(only->begin(), only->end(), b) == only->end()) continue;
        const void* statement = nullptr;
        for (Gen* g = gen_of(b->begin); g && g != b->end; g = gen_of(g->link)) {
            if (g->opcode == kSid) {
                statement = g->operand(1);
                continue;
            }
            order[g] = static_cast<int>(order.size()) + 1;
            sfg::MP_sfg_add_gen_refs(g, b, statement, b, 1);
            if (s.element_count >= kMaxElements) return false;
        }
    }
    for (int slot = -1; slot <= s.slot_count; ++slot)
        for (sfg::Zelm* z = *sfg::MP_sfg_table_slot(slot); z; z = z->next)
            z->seq1 = static_cast<std::int16_t>(order[z->gen]);
    sfg::set_loop_form_reader(read_loop_forms);
    sfg::set_form_substituter(substitute_forward);
    sfg::MP_sfg_build_pairs();
    sfg::set_form_substituter(nullptr);
    sfg::set_loop_form_reader(nullptr);
    return true;
}

}  // namespace

bool MP_nest_dependences(Scr* outer) { return build_pairs(outer, nullptr); }

bool MP_blocks_dependences(Scr* outer, const std::vector<Oud*>& blocks, const Scr* renamed, Record* variable) {
    return build_pairs(outer, &blocks, renamed, variable);
}

void MP_loop_opt(int omp) {
    const bool dump = mpa_switches().loop_transformation_message & 0x4;
    for (il::Pud* u = il::next_pud(1, nullptr); u; u = il::next_pud(1, u)) {
        current_pud() = u;
        if (effective_level(u) == 0 || !u->first_block) continue;
        MP_restore_unit_state(u);
        MP_dataflow_analyze();
        sfg::MP_sfg_prepare_unit();
        if (!mpa_switches().revloop_stop1 && effective_level(u) >= 3)
            MP_reverse_loop_rotation(u, MP_rotation_candidate_fusion);
        // OpenMP's loops keep their bodies.
        if (!omp) MP_loop_distribution_unit(u);
        MP_loop_interchange_unit(u);
        if (!omp) MP_loop_fusion_unit(u);
        if ((mpa_switches().message_group >> ('j' - 'a')) & 1) MP_write_interchange_log(u);
        // Under the loop-optimization trace bit 0x4 each outermost nest's
        // references and pairs are dumped.
        auto* root = static_cast<Scr*>(u->region_root);
        for (Scr* r = root && dump ? root->first_child : nullptr; r; r = static_cast<Scr*>(r->link)) {
            if (!MP_nest_dependences(r)) continue;
            sfg::MP_dump_zelm();
            sfg::MP_dump_zsfg();
            dump_reasons();
            std::fflush(il::get_dump_stream() ? il::get_dump_stream() : stdout);
        }
        MP_save_unit_state(u);
    }
}

}  // namespace rzq::opt
