#include "opt/copy_propagation.h"

#include <map>
#include <tuple>
#include <unordered_map>
#include <utility>
#include <vector>

#include "il/constant_fold.h"
#include "il/constants.h"
#include "il/storage_refs.h"
#include "il/variables.h"
#include "opt/dataflow.h"
#include "opt/gen_utils.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {
namespace {

using il::Gen;
using il::Oud;
using il::Record;

constexpr int kLoad = 1, kStore = 2, kAddr = 5, kAsub = 6, kAddrb = 7, kMove = 8, kSub = 10, kDiv = 12, kMovepr = 24,
              kConv = 43, kComplx = 44, kCallpe = 96, kCallpi = 97, kCalli = 99, kSid = 176, kNoopt = 180,
              kCont = 181, kMaxmin = 237;

bool is_kind(const Record* r, std::uint8_t k) { return r && r->kind == k; }
bool is_var_or_prg(const Record* r) { return is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg); }
il::Std* as_std(Record* r) { return is_kind(r, il::kind::kStd) ? static_cast<il::Std*>(r) : nullptr; }
Gen* as_gen(Record* r) { return is_kind(r, il::kind::kGen) ? static_cast<Gen*>(r) : nullptr; }
int slots(const Gen* g) { return il::operand_count(g->opcode); }
Record* result_of(Gen* g) { return slots(g) >= 1 ? g->operand(1) : nullptr; }

// The opcodes whose definitions may be found dead: the common-expression
// candidates, the moves and the bit and complex stores. The calls 97 and 99
// are never deleted.
bool in_dead_definition_table(int opcode) {
    switch (opcode) {
        case kLoad: case kAddr: case kAsub: case kAddrb: case kMove: case 9: case 10: case 11: case kDiv: case 13:
        case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 23: case kMovepr: case 30: case 32:
        case 33: case 34: case 35: case 36: case kConv: case kComplx: case 46: case 48: case 49: case 50: case 51:
        case 56: case 57: case 58: case 59: case 60: case 61: case 65: case 66: case 67: case 68: case 69: case 70:
        case 72: case 73: case 74: case 75: case 76: case kCallpe: case 218: case kMaxmin:
            return true;
        default:
            return false;
    }
}


// A call of a procedure: its routine is a unit, a procedure variable or
// value, an external reference or an entry.
bool is_procedure_call(Gen* g) {
    if (g->opcode == kCallpi || g->opcode == kCalli) return true;
    if (!MP_is_call_gen(g) || slots(g) < 2) return false;
    const Record* r = g->operand(2);
    if (!r) return true;
    switch (r->kind) {
        case il::kind::kPud: case il::kind::kVar: case il::kind::kPrg: case il::kind::kStd: case il::kind::kErd:
        case il::kind::kSed:
            return true;
        default:
            return false;
    }
}

bool is_runtime_call(Gen* g) {
    return MP_is_call_gen(g) && slots(g) >= 2 && is_kind(g->operand(2), il::kind::kLbd);
}

// Scratch vectors taken for one routine and given back on every exit.
class Scratch {
public:
    Scratch() : saved_(scratch_cursor()) {}
    ~Scratch() { restore_scratch_cursor(saved_); }
    Bvd* take() { return borrow_scratch_bvd(); }

private:
    ScratchCell* saved_;
};

bool live_at_exit(Oud* b, int id) {
    auto* box = static_cast<Bvd*>(b->box);
    return !box || (box->flags & bvd_flag::kUntracked) || bv_test(box, id) || bv_test(box, 0);
}

bool meets(const Bvd* a, const Bvd* b) {
    if (!a || !b) return false;
    const int n = a->words() < b->words() ? a->words() : b->words();
    for (int i = 0; i < n; ++i)
        if (a->bits()[i] & b->bits()[i]) return true;
    return false;
}

// A vector's nonzero words, for testing many vectors against it.
struct SetWords {
    const Bvd* vector;
    std::vector<int> at;
    explicit SetWords(const Bvd* v) : vector(v) {
        for (int i = 0, n = v->words(); i < n; ++i)
            if (v->bits()[i]) at.push_back(i);
    }
    // meets(a, vector), reading only the nonzero words.
    bool met_by(const Bvd* a) const {
        if (!a) return false;
        const int n = a->words() < vector->words() ? a->words() : vector->words();
        for (int i : at) {
            if (i >= n) break;
            if (a->bits()[i] & vector->bits()[i]) return true;
        }
        return false;
    }
};

// ---- reads of one operand --------------------------------------------------------

int count_in(const Record* r, const Record* x);

int count_reference(const il::Lgs* l, const Record* x) {
    int n = l->link == x ? 1 : 0;
    for (const Record* part : {l->first, l->second, l->fourth_operand()})
        if (part) n += part == x ? 1 : count_in(part, x);
    return n;
}

int count_list(const il::Esd* e, const Record* x) {
    int n = 0;
    for (int i = 0; i < e->argument_count; ++i) {
        const il::EsdEntry& item = const_cast<il::Esd*>(e)->entries()[i];
        if (item.kind == il::esd_entry::kImmediate || !item.operand) continue;
        n += item.operand == x ? 1 : count_in(item.operand, x);
    }
    return n;
}

int count_in(const Record* r, const Record* x) {
    if (!r || r == x) return 0;
    if (il::is_lgs_kind(r->kind)) return count_reference(static_cast<const il::Lgs*>(r), x);
    switch (r->kind) {
        case il::kind::kEsd: return count_list(static_cast<const il::Esd*>(r), x);
        case il::kind::kCtd: {
            const auto* c = static_cast<const il::Ctd*>(r);
            return (c->first == x) + (c->second == x);
        }
        case il::kind::kAad: {
            const auto* a = static_cast<const il::Aad*>(r);
            int n = 0;
            for (auto* item = static_cast<const il::Aae*>(a->words[0]); item;
                 item = static_cast<const il::Aae*>(item->link))
                n += item->value == x ? 1 : count_in(item->value, x);
            for (int i = 2; i <= 3; ++i)
                if (a->words[i]) n += a->words[i] == x ? 1 : count_in(a->words[i], x);
            return n;
        }
        default: return 0;
    }
}

bool base_in(const Record* r, const Record* v) {
    if (!r) return false;
    if (il::is_lgs_kind(r->kind)) return r->link == v;
    if (r->kind == il::kind::kEsd) {
        const auto* e = static_cast<const il::Esd*>(r);
        for (int i = 0; i < e->argument_count; ++i) {
            const il::EsdEntry& item = const_cast<il::Esd*>(e)->entries()[i];
            if (item.kind != il::esd_entry::kImmediate && base_in(item.operand, v)) return true;
        }
    } else if (r->kind == il::kind::kAad) {
        const auto* a = static_cast<const il::Aad*>(r);
        for (auto* item = static_cast<const il::Aae*>(a->words[0]); item; item = static_cast<const il::Aae*>(item->link))
            if (base_in(item->value, v)) return true;
        for (int i = 2; i <= 3; ++i)
            if (base_in(a->words[i], v)) return true;
    }
    return false;
}

// ---- replacement ------------------------------------------------------------------

void raise(Record* r, int delta) {
    if (il::Std* s = as_std(r)) s->use_count = static_cast<std::int16_t>(s->use_count + delta);
}

// Replaces the reads of x by y in the gen's source slots and in the index
// operands of its storage references; reads elsewhere (reference bases,
// argument lists, two-part values) and all reads of `noopt`, `addr` and
// `addrb` gens are counted but kept. A constant never becomes an index.
ReplaceCounts replace_reads(Gen* g, Record* x, Record* y) {
    ReplaceCounts c;
    const bool keep = g->opcode == kNoopt || g->opcode == kAddr || g->opcode == kAddrb;
    const bool y_constant = is_kind(y, il::kind::kCnt);
    // A floating `sub` from the zero constant is a negation (-0.0 for a
    // zero): x - y never becomes one.
    const bool floating_sub = g->opcode == kSub && il::type_in_class(g->type, il::type_class::kReal | il::type_class::kComplex);
    const bool zero_into_sub =
        floating_sub && y_constant && (il::type_in_class(y->type, il::type_class::kComplex) ||
                                       il::constant_equals_zero(static_cast<il::Cnt*>(y)));
    for (int i = 1; i <= slots(g); ++i) {
        Record*& slot = g->operand(i);
        if (!slot) continue;
        if (slot == x) {
            if (i == 1) continue;  // the result
            ++c.found;
            if (!keep && !(i == 2 && zero_into_sub)) {
                raise(x, -1);
                slot = y;
                raise(y, +1);
                ++c.replaced;
            }
            continue;
        }
        if (il::is_lgs_kind(slot->kind)) {
            auto* l = static_cast<il::Lgs*>(slot);
            if (l->link == x) ++c.found;
            Record** parts[3] = {&l->first, &l->second,
                                 (l->flags & il::lgs_flag::kFourthOperand) ? &l->fourth.operand : nullptr};
            for (Record** p : parts) {
                if (!p || !*p) continue;
                if (*p != x) {
                    c.found += count_in(*p, x);
                    continue;
                }
                ++c.found;
                if (keep || y_constant) continue;
                raise(x, -1);
                *p = y;
                raise(y, +1);
                ++c.replaced;
            }
            continue;
        }
        if (i > 1) c.found += count_in(slot, x);
    }
    return c;
}

bool reads(Gen* g, int id, Bvd* def, Bvd* ref) {
    if (!MP_gen_def_ref(g, def, ref)) return true;
    return bv_test(ref, id);
}

bool skipped_in_scan(const Gen* g) { return g->opcode == kSid || g->opcode == kCont; }

bool reinterpreting_pair(int a, int b) {
    auto group = [](int t) {
        if (t == il::type::kI4 || t == il::type::kU4 || t == il::type::kL4) return 1;
        if (t == il::type::kI8 || t == il::type::kU8 || t == il::type::kL8) return 2;
        return 0;
    };
    return a != b && group(a) != 0 && group(a) == group(b);
}

bool is_int4_unsigned_pair(int a, int b) {
    return (a == il::type::kI4 && b == il::type::kU4) || (a == il::type::kU4 && b == il::type::kI4);
}

bool compare_and_branch(const Gen* g) {
    const std::uint8_t f = il::opcode_property_table[static_cast<std::uint16_t>(g->opcode) & 0x3ff].flags;
    return (f & il::opflag::kControl) && (f & il::opflag::kCompare);
}

// After the substitutions stopped: x is still needed when a later gen
// reads it; a later gen writing x itself makes the move useless. At the
// block's end: useless when x is dead there.
void decide_removability(Oud* b, Gen* from, Record* x, int id, Bvd* def, Bvd* ref, int* removable) {
    for (Gen* g = from; g && g != b->end; g = as_gen(g->link)) {
        if (skipped_in_scan(g)) continue;
        if (!MP_gen_def_ref(g, def, ref) || bv_test(ref, id) || MP_count_operand_reads(g, x) > 0) return;
        if (bv_test(def, id) && result_of(g) == x) {
            *removable = 1;
            return;
        }
    }
    if (!live_at_exit(b, id) && !sims_partial_substitution()) *removable = 1;
}

// A variable or register result x.
int forward_to_variable(Oud* b, Gen* move, Gen* first, bool reinterpreting, int* removable, int* changed) {
    Record* x = move->operand(1);
    Record* y = move->operand(2);
    const int xid = coordinate_id_of(x);
    const MpaSwitches& sw = mpa_switches();
    int yid = -1;
    if (is_var_or_prg(y)) {
        yid = coordinate_id_of(y);
        if (yid < 0) return 1;
        if (is_kind(y, il::kind::kPrg) && (sw.mpa_unit_mask & 0x1000000)) return 1;
    } else if (!is_kind(y, il::kind::kCnt) && !as_std(y)) {
        return 1;
    }
    const bool y_overlaps = is_kind(y, il::kind::kVar) && MP_var_has_overlaps(static_cast<il::Var*>(y));
    const bool x_aliased = is_kind(x, il::kind::kVar) && MP_var_has_overlaps(static_cast<il::Var*>(x));
    Scratch scratch;
    Bvd* def = scratch.take();
    Bvd* ref = scratch.take();
    if (x_aliased && yid >= 0 && y_overlaps) {
        if (!MP_gen_def_ref(move, def, ref) || bv_test(def, yid)) return 1;
    }
    auto substitute = [&](Gen* g) {
        ReplaceCounts c = replace_reads(g, x, y);
        if (c.replaced) *changed = 1;
        // What the gen still reads after the replacement.
        return c.replaced == c.found && MP_count_operand_reads(g, x) == 0 && !reads(g, xid, def, ref);
    };
    const int probed[2] = {xid, yid};
    const int zero_probe[1] = {0};
    for (Gen* g = first; g && g != b->end; g = as_gen(g->link)) {
        if (skipped_in_scan(g)) continue;
        // A move of constants defining neither x nor y (nor all memory, for
        // a variable y) reads neither: the vectors are not needed.
        bool defines = false, untracked = false;
        if (MP_constant_move_defines(g, probed, yid >= 0 ? 2 : 1, &defines, &untracked) && !defines && !untracked &&
            (yid < 0 || (MP_constant_move_defines(g, zero_probe, 1, &defines, &untracked) && !defines)))
            continue;
        // Storage reached through x or y as a reference base: ids of their own.
        if (!MP_gen_def_ref(g, def, ref) || MP_gen_names_base(g, x)) return 1;
        const bool defines_x = bv_test(def, xid);
        const bool reads_x = bv_test(ref, xid) || MP_count_operand_reads(g, x) > 0;
        if (reinterpreting && (g->opcode == kConv || compare_and_branch(g)) && slots(g) >= 2 && g->operand(2) == x)
            return 1;
        if (defines_x) {
            if (result_of(g) != x) {
                // Overwritten through an overlap.
                if (reads_x) return 1;
                decide_removability(b, as_gen(g->link), x, xid, def, ref, removable);
                return 1;
            }
            if (reads_x) {
                if (MP_is_call_gen(g)) return 1;
                if (!substitute(g)) return 1;
            }
            *removable = 1;  // fully redefined after its last use
            return 1;
        }
        if (yid >= 0 && (bv_test(def, yid) || bv_test(def, 0) || MP_gen_names_base(g, y))) {
            if ((reads_x && y_overlaps) || MP_is_call_gen(g)) return 1;
            if (reads_x && !substitute(g)) return 1;
            decide_removability(b, as_gen(g->link), x, xid, def, ref, removable);
            return 1;
        }
        if (reads_x && !substitute(g)) {
            sims_partial_substitution() = true;
            return 1;
        }
    }
    if (!live_at_exit(b, xid) && !sims_partial_substitution()) *removable = 1;
    return 0;
}

// A temporary result x: its uses are counted.
int forward_to_temporary(Oud* b, Gen* move, Gen* first, bool reinterpreting, int* removable, int* changed) {
    auto* x = static_cast<il::Std*>(move->operand(1));
    Record* y = move->operand(2);
    int yid = -1;
    if (is_var_or_prg(y)) {
        yid = coordinate_id_of(y);
        if (yid < 0) return 1;
    } else if (!is_kind(y, il::kind::kCnt) && !as_std(y)) {
        return 1;
    }
    Scratch scratch;
    Bvd* def = scratch.take();
    for (Gen* g = first; g && g != b->end; g = as_gen(g->link)) {
        if (MP_is_pseudo_gen(g)) continue;
        bool last = false;
        if (yid >= 0 && result_of(g) != y) {
            const bool known = MP_gen_def_ref(g, def, nullptr);
            if (!known || bv_test(def, yid) || bv_test(def, 0) || MP_gen_names_base(g, y)) {
                if (known && (g->opcode == kStore || g->opcode == kCallpe)) {
                    last = true;
                } else {
                    if (x->use_count == 0) *removable = 1;
                    return 1;
                }
            }
        }
        if (reinterpreting && slots(g) >= 2 &&
            ((g->opcode == kConv && g->operand(2) == x) ||
             (g->opcode == kDiv && (g->operand(2) == x || g->operand(3) == x))))
            return 1;
        ReplaceCounts c = replace_reads(g, x, y);
        if (c.found && c.replaced == c.found) *changed = 1;
        if (x->use_count == 0) {
            *removable = 1;
            return 1;
        }
        if (result_of(g) == y || last) return 1;
    }
    if (x->use_count == 0) *removable = 1;
    return 0;
}

}  // namespace

bool MP_is_call_gen(const Gen* gen) {
    if (gen->opcode == kCallpi || gen->opcode == kCalli) return true;
    return (il::opcode_property_table[static_cast<std::uint16_t>(gen->opcode) & 0x3ff].flags & il::opflag::kCall) != 0;
}

bool MP_gen_def_ref(Gen* gen, Bvd* def, Bvd* ref) {
    const int length = current().glgbit_length;
    if (def) clear_bvd(def, length);
    if (ref) clear_bvd(ref, length);
    return MP_gen_def_ref_into(gen, def, ref);
}

bool MP_gen_def_ref_into(Gen* gen, Bvd* def, Bvd* ref) {
    const auto& p = il::opcode_property_table[static_cast<std::uint16_t>(gen->opcode) & 0x3ff];
    if (p.opcode == il::kUnusedOpcode || gen->opcode == kCallpi || gen->opcode == kCalli) return false;
    if (!def && !ref) return true;
    MP_dflow_gen(gen, def, ref, nullptr);
    return !(def && (def->flags & bvd_flag::kUntracked)) && !(ref && (ref->flags & bvd_flag::kUntracked));
}

namespace {

// The nonzero words of a gen's def and ref vectors and their flags.
struct GenEffect {
    bool known = false;
    std::uint8_t def_flags = 0, ref_flags = 0;
    std::vector<std::pair<int, std::uint32_t>> def, ref;
};

// The gens a block's sweep has passed, from the nearest (`front`) to the
// end marker, each in the lists of the stops it may be; an entry's number
// grows toward the front.
struct PassedGens {
    using List = std::vector<std::pair<int, Gen*>>;
    // A result reference's identity as MP_same_operand compares it.
    using SameKey = std::tuple<int, int, const void*, std::int32_t, const void*>;
    il::Oud* block = nullptr;
    bool valid = false;
    Gen* front = nullptr;
    int count = 0;
    List always, reads_storage, reads_shared;
    std::unordered_map<const il::Var*, List> reads_variable;
    std::map<SameKey, List> same;
    std::vector<List> ref_word, def_word;
    std::unordered_map<const Record*, int> results;  // the gens (but SIDs) of each result

    void clear() {
        valid = false;
        front = nullptr;
        count = 0;
        always.clear();
        reads_storage.clear();
        reads_shared.clear();
        reads_variable.clear();
        same.clear();
        ref_word.clear();
        def_word.clear();
        results.clear();
    }
};

struct Memo {
    std::unordered_map<const Gen*, GenEffect> effects;
    PassedGens passed;
};

Memo*& live_memo() {
    static Memo* memo = nullptr;
    return memo;
}

void keep_words(const Bvd* v, std::vector<std::pair<int, std::uint32_t>>& out) {
    for (int i = 0; i < v->words(); ++i)
        if (v->bits()[i]) out.emplace_back(i, v->bits()[i]);
}

void put_words(Bvd* v, std::uint8_t flags, const std::vector<std::pair<int, std::uint32_t>>& in) {
    v->flags = flags;
    for (const auto& [i, w] : in)
        if (i < v->words()) v->bits()[i] |= w;
}

const GenEffect& effect_of(Memo& memo, Gen* gen) {
    auto it = memo.effects.find(gen);
    if (it == memo.effects.end()) {
        GenEffect e;
        ScratchCell* saved = scratch_cursor();
        Bvd* d = borrow_scratch_bvd();
        Bvd* r = borrow_scratch_bvd();
        e.known = MP_gen_def_ref_into(gen, d, r);
        e.def_flags = d->flags;
        e.ref_flags = r->flags;
        keep_words(d, e.def);
        keep_words(r, e.ref);
        restore_scratch_cursor(saved);
        it = memo.effects.emplace(gen, std::move(e)).first;
    }
    return it->second;
}

Gen* next_gen_of(Gen* g) {
    return g->link && g->link->kind == il::kind::kGen ? static_cast<Gen*>(g->link) : nullptr;
}

PassedGens::SameKey same_key(int opcode, const Record* r) {
    if (r && il::is_lgs_kind(r->kind)) {
        const auto* l = static_cast<const il::Lgs*>(r);
        return {opcode, r->kind, l->link, l->displacement, l->first};
    }
    return {opcode, 0, nullptr, 0, nullptr};
}

void add_to(PassedGens::List& list, int at, Gen* g) {
    if (list.empty() || list.back().first != at) list.emplace_back(at, g);
}

// Files the gen, the new front, in the lists of the stops it may be.
void index_gen(Memo& memo, Gen* g) {
    PassedGens& p = memo.passed;
    const int at = ++p.count;
    p.front = g;
    if (g->opcode != kSid)
        if (Record* r = result_of(g)) ++p.results[r];
    if (g->opcode == kSid || g->opcode == kCont) return;
    const GenEffect& e = effect_of(memo, g);
    if (MP_is_call_gen(g) || !e.known) {
        add_to(p.always, at, g);
        return;
    }
    for (int i = 2; i <= il::operand_count(g->opcode); ++i) {
        Record* r = g->operand(i);
        if (!r) continue;
        if (il::is_lgs_kind(r->kind) && static_cast<il::Lgs*>(r)->base() &&
            static_cast<il::Lgs*>(r)->base()->kind == il::kind::kCnt)
            continue;
        if (!il::is_lgs_kind(r->kind) && r->kind != il::kind::kVar) continue;
        add_to(p.reads_storage, at, g);
        if (il::Var* v = MP_private_storage_variable(r))
            add_to(p.reads_variable[v], at, g);
        else
            add_to(p.reads_shared, at, g);
    }
    if (Record* r = g->operand(1)) add_to(p.same[same_key(g->opcode, r)], at, g);
    for (const auto& [w, bits] : e.ref) {
        if (static_cast<int>(p.ref_word.size()) <= w) p.ref_word.resize(w + 1);
        add_to(p.ref_word[w], at, g);
    }
    for (const auto& [w, bits] : e.def) {
        if (static_cast<int>(p.def_word.size()) <= w) p.def_word.resize(w + 1);
        add_to(p.def_word[w], at, g);
    }
}

// Indexes the gens from `from` up to the block's end marker afresh.
void rebuild_passed(Memo& memo, Gen* from) {
    PassedGens& p = memo.passed;
    p.clear();
    std::vector<Gen*> gens;
    for (Gen* g = from; g && g != p.block->end; g = next_gen_of(g)) gens.push_back(g);
    for (auto it = gens.rbegin(); it != gens.rend(); ++it) index_gen(memo, *it);
    p.valid = true;
}

// The index of the gens from `from` up to the block's end marker, or null.
PassedGens* passed_from(Gen* from, il::Oud* block) {
    Memo* memo = live_memo();
    if (!memo || !block || memo->passed.block != block) return nullptr;
    PassedGens& p = memo->passed;
    if (!p.valid || from != (p.front ? p.front : block->end)) rebuild_passed(*memo, from);
    return &p;
}

}  // namespace

GenEffectMemo::GenEffectMemo(il::Oud* block) {
    live_memo() = new Memo();
    live_memo()->passed.block = block;
    live_memo()->passed.valid = block != nullptr;
}
GenEffectMemo::~GenEffectMemo() {
    delete live_memo();
    live_memo() = nullptr;
}
void GenEffectMemo::forget() {
    if (!live_memo()) return;
    live_memo()->effects.clear();
    live_memo()->passed.clear();
}
void GenEffectMemo::passed(Gen* gen) {
    Memo* memo = live_memo();
    if (!memo || !memo->passed.valid || !gen) return;
    PassedGens& p = memo->passed;
    // The gens indexed must be exactly those a walk from the gen's successor steps over.
    if (next_gen_of(gen) != (p.front ? p.front : p.block->end)) {
        p.clear();
        return;
    }
    index_gen(*memo, gen);
}

bool MP_walk_passed_gens_with(Gen* from, il::Oud* block, const WalkStops& stops, bool (*visit)(Gen*, void*),
                              void* context) {
    PassedGens* passed = passed_from(from, block);
    if (!passed) return false;
    PassedGens& p = *passed;
    std::vector<const PassedGens::List*> lists{&p.always};
    il::Var* own = MP_private_storage_variable(stops.target);
    if (!own) {
        lists.push_back(&p.reads_storage);
    } else {
        lists.push_back(&p.reads_shared);
        if (auto it = p.reads_variable.find(own); it != p.reads_variable.end()) lists.push_back(&it->second);
    }
    if (auto it = p.same.find(same_key(stops.opcode, stops.target)); it != p.same.end()) lists.push_back(&it->second);
    for (int w : *stops.read_words)
        if (w < static_cast<int>(p.ref_word.size())) lists.push_back(&p.ref_word[w]);
    for (int w : *stops.defined_words)
        if (w < static_cast<int>(p.def_word.size())) lists.push_back(&p.def_word[w]);
    // Merge the lists nearest first: each cursor counts the entries left.
    std::vector<std::size_t> left(lists.size());
    for (std::size_t i = 0; i < lists.size(); ++i) left[i] = lists[i]->size();
    for (;;) {
        int at = 0;
        Gen* g = nullptr;
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (left[i] && (*lists[i])[left[i] - 1].first > at) {
                at = (*lists[i])[left[i] - 1].first;
                g = (*lists[i])[left[i] - 1].second;
            }
        if (!g) return true;
        for (std::size_t i = 0; i < lists.size(); ++i)
            if (left[i] && (*lists[i])[left[i] - 1].first == at) --left[i];
        if (visit(g, context)) return true;
    }
}

il::Var* MP_private_storage_variable(Record* r) {
    if (r && il::is_lgs_kind(r->kind)) r = static_cast<il::Lgs*>(r)->base();
    if (!r || r->kind != il::kind::kVar) return nullptr;
    auto* v = static_cast<il::Var*>(r);
    constexpr std::uint32_t kReachableOtherwise =
        il::var_flag::kTarget | il::var_flag::kAdref | il::var_flag::kEquivalenceMember |
        il::var_flag::kAssociationUntracked | il::var_flag::kNeverTracked | il::var_flag::kCommon |
        il::var_flag::kIndirectCommon | il::var_flag::kVolatile | il::var_flag::kByname;
    if (common_member(v) || equivalence_member(v) || (v->flags & kReachableOtherwise)) return nullptr;
    return v;
}

bool MP_gen_def_ref_words(Gen* gen, Bvd* def, Bvd* ref, const std::vector<int>& words) {
    const int length = current().glgbit_length;
    clear_bvd_words(def, length, words);
    clear_bvd_words(ref, length, words);
    Memo* memo = live_memo();
    if (!memo) return MP_gen_def_ref_into(gen, def, ref);
    const GenEffect& e = effect_of(*memo, gen);
    put_words(def, e.def_flags, e.def);
    put_words(ref, e.ref_flags, e.ref);
    return e.known;
}

int MP_count_operand_reads(Gen* gen, const Record* operand) {
    int n = 0;
    for (int i = 1; i <= slots(gen); ++i) {
        const Record* r = gen->operand(i);
        if (!r) continue;
        // The result is no read, but the index operands of a result reference are.
        if (i == 1 && !il::is_lgs_kind(r->kind)) continue;
        n += r == operand ? 1 : count_in(r, operand);
    }
    return n;
}

bool MP_gen_writes_memory(Gen* gen) {
    if (MP_is_call_gen(gen)) return true;
    if (il::opcode_property_table[static_cast<std::uint16_t>(gen->opcode) & 0x3ff].flags & il::opflag::kBarrier)
        return true;
    Record* r = result_of(gen);
    return r && il::is_lgs_kind(r->kind);
}

bool MP_gen_names_base(Gen* gen, const Record* variable) {
    for (int i = 1; i <= slots(gen); ++i)
        if (base_in(gen->operand(i), variable)) return true;
    return false;
}

bool& sims_partial_substitution() {
    static bool partial = false;
    return partial;
}

int MP_sims_forward(Oud* b, Gen* move, Gen* first, int* removable, int* changed) {
    *removable = 0;
    *changed = 0;
    if (mpa_switches().mpa_unit_mask & 0x1000) return 1;
    if (slots(move) < 2) return 1;
    Record* x = move->operand(1);
    Record* y = move->operand(2);
    if (!x || !y) return 1;
    if (is_var_or_prg(x) && coordinate_id_of(x) < 0) return 1;
    if (x == y) {
        *removable = 1;
        return 1;
    }
    bool reinterpreting = false;
    if (move->opcode == kConv) {
        if (x->type == il::type::kChar || x->type == il::type::kNchar || y->type == il::type::kNchar ||
            y->type == il::type::kChar)
            return 1;
        if (is_kind(y, il::kind::kCnt)) {
            il::Cnt* c = MP_fold_convert(x->type, static_cast<il::Cnt*>(y));
            if (!c) return 1;
            move->opcode = kMove;
            move->type = x->type;
            move->operand(2) = c;
            move->operand(3) = nullptr;
            y = c;
        } else {
            const bool values = (as_std(x) || is_kind(x, il::kind::kPrg)) && (as_std(y) || is_kind(y, il::kind::kPrg));
            if (!values || !is_int4_unsigned_pair(x->type, y->type)) return 1;
            reinterpreting = true;
        }
    } else if (move->opcode != kMove) {
        return 1;
    } else if (x->type != y->type && !reinterpreting_pair(x->type, y->type)) {
        return 1;
    } else {
        reinterpreting = x->type != y->type;
    }
    // A constant that takes the place of a variable may become a memory
    // operand (REAL(16) arithmetic, an argument passed by address).
    if (auto* c = is_kind(y, il::kind::kCnt) ? static_cast<il::Cnt*>(y) : nullptr) c->flags |= il::cnt_flag::kMemory;
    if (is_var_or_prg(x)) return forward_to_variable(b, move, first, reinterpreting, removable, changed);
    if (as_std(x)) return forward_to_temporary(b, move, first, reinterpreting, removable, changed);
    return 1;
}

void MP_sims(Gen* move, Oud* block, int* removable, int* source_is_std, int* changed) {
    sims_partial_substitution() = false;
    int local = 0;
    int* c = changed ? changed : &local;
    const int stopped = MP_sims_forward(block, move, as_gen(move->link), removable, c);
    // The block records the move whose substitution holds to its end; the
    // constant is not carried into later blocks.
    if (stopped == 0) block->optimizer_word = move->id;
    *source_is_std = slots(move) >= 2 && as_std(move->operand(2)) ? 1 : 0;
    if (sims_partial_substitution()) *removable = 0;
}

int MP_var_has_overlaps(il::Var* variable) {
    if (!variable || variable->coordinate_id < 0) return 1;
    il::Cnt* zero = il::make_il_constant(il::type::kI4, 0, 0);
    Gen* probe = il::new_gen(kMove, variable->type, nullptr, variable, zero);
    Scratch scratch;
    Bvd* def = scratch.take();
    if (!MP_gen_def_ref(probe, def, nullptr)) return 1;
    bv_reset(def, variable->coordinate_id);
    return bv_empty(def) ? 0 : 1;
}

void MP_reds(Gen* gen, Oud* b, int* dead) {
    *dead = 0;
    if (mpa_switches().mpa_unit_mask & 0x80) return;
    if (gen->opcode >= 256 || gen->opcode < 0 || !in_dead_definition_table(gen->opcode)) return;
    // Calls are never dead: even a helper routine (SQRT of a REAL(16), SIN
    // of a huge argument) may report a run-time error.
    if (MP_is_call_gen(gen)) return;
    Record* r = result_of(gen);
    if (!r) return;
    Scratch scratch;
    Bvd* def = scratch.take();
    Bvd* ref = scratch.take();
    if (!MP_gen_def_ref(gen, def, ref)) return;
    if (is_var_or_prg(r)) {
        const int id = coordinate_id_of(r);
        if (id < 1 || bv_test(def, 0)) return;
        auto* box = static_cast<Bvd*>(b->box);
        const bool dead_at_end = box && !(box->flags & bvd_flag::kUntracked) && !bv_test(box, 0) && !meets(def, box);
        if (!dead_at_end) {
            // Only a later definition of the result can make it dead.
            bool redefined = false;
            if (PassedGens* p = passed_from(as_gen(gen->link), b)) {
                const auto it = p->results.find(r);
                redefined = it != p->results.end() && it->second > 0;
            } else {
                for (Gen* g = as_gen(gen->link); g && g != b->end && !redefined; g = as_gen(g->link))
                    redefined = g->opcode != kSid && result_of(g) == r;
            }
            if (!redefined) return;
        }
        Bvd* later_def = scratch.take();
        Bvd* later_ref = scratch.take();
        const SetWords defined(def);
        for (Gen* g = as_gen(gen->link); g && g != b->end; g = as_gen(g->link)) {
            if (g->opcode == kSid) continue;
            if (!MP_gen_def_ref(g, later_def, later_ref) || defined.met_by(later_ref) || bv_test(later_ref, 0) ||
                MP_count_operand_reads(g, r) > 0)
                return;
            if (defined.met_by(later_def) && result_of(g) == r) {
                *dead = 1;
                return;
            }
        }
        if (dead_at_end) *dead = 1;
        return;
    }
    if (il::Std* s = as_std(r)) {
        if (s->use_count == 0) *dead = 1;
    }
}

namespace {

using WorkItem = std::pair<Gen*, Record*>;

struct Deletion {
    Oud* block;
    std::vector<WorkItem> items;
    std::vector<bool> done;
    Bvd* def;
    Bvd* ref;
    std::vector<Gen*> deleted;

    bool is_deleted(const Gen* g) const {
        for (const Gen* d : deleted)
            if (d == g) return true;
        return false;
    }
    // The gen lies in the block, in any of its statements.
    bool in_block(Gen* g) const {
        for (Gen* p = block->begin_marker(); p && p != block->end; p = as_gen(p->link))
            if (p == g) return true;
        return false;
    }

    bool listed(Gen* g, Record* r) const {
        for (const WorkItem& w : items)
            if (w.first == g && w.second == r) return true;
        return false;
    }
    void add_definition(Gen* d) {
        if (!d || !in_dead_definition_table(d->opcode) || is_runtime_call(d)) return;
        Record* r = result_of(d);
        il::Std* s = as_std(r);
        if (!s || (s->flags2 & std_flag2::kQueued) || listed(d, r)) return;
        // Calls stay: a helper routine may report a run-time error.
        if (MP_is_call_gen(d)) return;
        items.emplace_back(d, r);
        done.push_back(false);
    }
    // The last definition in the block before `at` of a plain automatic
    // variable that nothing reads in between.
    void add_variable(Gen* at, il::Var* v) {
        const std::uint32_t pinned = il::var_flag::kVolatile | il::var_flag::kTarget | il::var_flag::kAdref |
                                     il::var_flag::kCommon | il::var_flag::kIndirectCommon |
                                     il::var_flag::kEquivalenceMember | il::var_flag::kAssociationUntracked |
                                     il::var_flag::kNeverTracked | il::var_flag::kExposure;
        if (v->storage_class != il::storage_class::kAuto || (v->flags & pinned) || v->coordinate_id < 1) return;
        if (!in_block(at)) return;
        auto* block_def = static_cast<Bvd*>(block->def);
        if (!block_def || !bv_test(block_def, v->coordinate_id) || MP_var_has_overlaps(v)) return;
        for (Gen* g = gen_previous_in_block(at, block); g && g != block->begin; g = gen_previous_in_block(g, block)) {
            if (g->opcode == kSid) continue;
            if (result_of(g) == v) {
                if (in_dead_definition_table(g->opcode) && !MP_is_call_gen(g) && !listed(g, v)) {
                    items.emplace_back(g, v);
                    done.push_back(false);
                }
                return;
            }
            if (!MP_gen_def_ref(g, def, ref) || bv_test(ref, v->coordinate_id) || bv_test(def, v->coordinate_id))
                return;
        }
    }
    void add_operand(Gen* at, Record* r) {
        if (!r) return;
        if (il::Std* s = as_std(r)) {
            add_definition(s->definition());
        } else if (is_kind(r, il::kind::kCtd)) {
            auto* c = static_cast<il::Ctd*>(r);
            add_operand(at, c->first);
            add_operand(at, c->second);
        } else if (is_kind(r, il::kind::kVar)) {
            add_variable(at, static_cast<il::Var*>(r));
        } else if (il::is_lgs_kind(r->kind)) {
            auto* l = static_cast<il::Lgs*>(r);
            add_operand(at, l->first);
            add_operand(at, l->second);
            add_operand(at, l->fourth_operand());
        } else if (r->kind == il::kind::kEsd) {
            auto* e = static_cast<il::Esd*>(r);
            for (int i = 0; i < e->argument_count; ++i) {
                il::EsdEntry& item = e->entries()[i];
                if (item.kind != il::esd_entry::kImmediate) add_operand(at, item.operand);
            }
        } else if (r->kind == il::kind::kAad) {
            auto* a = static_cast<il::Aad*>(r);
            for (auto* item = static_cast<il::Aae*>(a->words[0]); item; item = static_cast<il::Aae*>(item->link))
                if (item->flags & 0x01) add_operand(at, item->value);
        }
    }
    void collect_inputs(Gen* g) {
        for (int i = 2; i <= slots(g); ++i) add_operand(g, g->operand(i));
        Record* r = result_of(g);
        if (r && il::is_lgs_kind(r->kind)) add_operand(g, r);
    }
    // Deletes the gen unless it calls a procedure.
    void remove(Gen* g) {
        if (is_procedure_call(g) || is_deleted(g)) return;
        MP_delete_gen(g, nullptr, 1);
        deleted.push_back(g);
    }
};

}  // namespace

Gen* MP_delete_gen_tree(Gen* gen, Oud* block, int mode) {
    Scratch scratch;
    Deletion d{block, {}, {}, scratch.take(), scratch.take(), {}};
    Gen* after = as_gen(gen->link);
    for (int i = 2; i <= slots(gen); ++i) d.add_operand(gen, gen->operand(i));
    Record* r = result_of(gen);
    if (mode == 1 && r && il::is_lgs_kind(r->kind)) d.add_operand(gen, r);
    d.remove(gen);
    for (bool progress = true; progress;) {
        progress = false;
        for (std::size_t i = 0; i < d.items.size(); ++i) {
            if (d.done[i]) continue;
            auto [g, res] = d.items[i];
            if (d.is_deleted(g)) {
                d.done[i] = true;
                continue;
            }
            if (!MP_gen_def_ref(g, d.def, d.ref)) continue;
            if (is_var_or_prg(res)) {
                d.done[i] = true;
                const int id = coordinate_id_of(res);
                Oud* home = block;
                bool deletable = false;
                Gen* n = as_gen(g->link);
                for (; n && n != home->end; n = as_gen(n->link)) {
                    if (n->opcode == kSid || n->opcode == kCont) continue;
                    if (!MP_gen_def_ref(n, d.def, d.ref)) break;
                    if (bv_test(d.ref, id) || bv_test(d.ref, 0) || MP_count_operand_reads(n, res) > 0) break;
                    if (bv_test(d.def, id)) {
                        deletable = result_of(n) == res;
                        break;
                    }
                }
                if (n == home->end) deletable = !live_at_exit(home, id);
                if (deletable && !is_procedure_call(g)) {
                    d.collect_inputs(g);
                    d.remove(g);
                }
                continue;
            }
            il::Std* s = as_std(res);
            if (!s || s->use_count != 0) continue;
            d.done[i] = true;
            if (is_procedure_call(g)) continue;
            d.collect_inputs(g);
            d.remove(g);
            progress = true;
        }
    }
    // The gen before the successor, also when the successor is the next
    // statement's marker.
    return after ? as_gen(reinterpret_cast<Record*>(after->previous)) : nullptr;
}

int MP_fold_move_into_def(Gen* move) {
    if (move->opcode != kMove) return 0;
    Record* x = move->operand(1);
    il::Std* s = as_std(move->operand(2));
    if (!x || !s || s->use_count != 1 || (s->flags2 & std_flag2::kQueued)) return 0;
    Gen* p = s->definition();
    if (!p || result_of(p) != s || MP_is_call_gen(p) || x->type != s->type) return 0;
    if (is_var_or_prg(x)) {
        if (coordinate_id_of(x) < 0 || MP_prev_real_gen(move) != p) return 0;
    } else if (!as_std(x)) {
        return 0;
    }
    if (p->opcode == kConv && slots(p) >= 2 && p->operand(2)) {
        const int from = p->operand(2)->type;
        const int to = p->type;
        auto signed_int = [](int t) { return t >= il::type::kI1 && t <= il::type::kI8; };
        auto unsigned_or_logical = [](int t) {
            return (t >= il::type::kU1 && t <= il::type::kU8) || t == il::type::kL1 || t == il::type::kL4 ||
                   t == il::type::kL2 || t == il::type::kL8;
        };
        if ((signed_int(from) && unsigned_or_logical(to)) || (unsigned_or_logical(from) && signed_int(to))) return 0;
    }
    p->operand(1) = x;
    if (il::Std* xs = as_std(x)) xs->link = p;
    MP_delete_gen(move, nullptr, 1);
    return 1;
}

void MP_conv_same_type_to_move(Gen* gen) {
    if (gen->opcode != kConv || slots(gen) < 3) return;
    Record* source = gen->operand(2);
    Record* result = gen->operand(1);
    if (!source || !result || source->type != gen->type || result->type != gen->type) return;
    if (gen->flags & il::gen_flag::kRoundToKind) return;
    gen->opcode = kMove;
    gen->operand(3) = nullptr;
}

void MP_strip_int_conversion(Gen*, Record* reference) {
    if (!reference || !il::is_lgs_kind(reference->kind)) return;
    il::Std* index = as_std(static_cast<il::Lgs*>(reference)->first);
    if (!index) return;
    Gen* c = index->definition();
    if (!c || c->opcode != kConv || result_of(c) != index || !c->operand(2)) return;
    if (c->operand(2)->type != il::type::kI4 || c->type != il::type::kU4) return;
    c->opcode = kMove;
    c->operand(3) = nullptr;
}

}  // namespace rzq::opt
