#include "opt/loop_cse.h"

#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/cmcc.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Pud;
using il::Record;
using il::Scr;

namespace {

namespace opc {
inline constexpr int kLoad = 1, kStore = 2, kMove = 8, kAdd = 9, kSub = 10, kConv = 43;
}

constexpr int kMaxEntries = 20;
constexpr int kStackDepth = 20;
constexpr int kOudLimit = 20;
constexpr int kGenLimit = 200;

bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_var_or_prg(const Record* r) { return is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg); }
bool tracked(const Record* r) { return is_var_or_prg(r) && coordinate_id_of(r) >= 0; }
unsigned hex_of(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu); }
const char* opname(int opcode) { return il::opcode_property_table[opcode & 0x3ff].name; }
std::FILE* dump_out() { return il::get_dump_stream() ? il::get_dump_stream() : stdout; }

bool every_iteration(const Oud* b) { return (b->optimizer_word & oud_flag2::kDominatesExits) != 0; }

template <class F>
void each_member(Scr* s, F&& f) {
    for (Oud* b = s->first_member; b; b = b->next_in_region) {
        f(b);
        if (b == s->last_member) break;
    }
}

// The region and every region nested in it.
template <class F>
void each_nested(Scr* s, F&& f) {
    f(s);
    for (Scr* c = s->first_child; c; c = static_cast<Scr*>(c->link)) each_nested(c, f);
}

void stop_message(const char* reason, Scr* s) {
    if (!mpa_switches().lcse_msg) return;
    std::fprintf(dump_out(), "!noopt-msg: mpa: Loop-CSE stop. %s: scr(0x%x) : line %d.\n", reason, hex_of(s),
                 MP_region_line(s));
}

// Two addresses of one element: the same kind, type, base, indexes,
// displacement and low mode bits.
bool same_address(const Record* a, const Record* b) {
    if (!a || !b || !il::is_lgs_kind(a->kind) || a->kind != b->kind) return false;
    const auto* x = static_cast<const Lgs*>(a);
    const auto* y = static_cast<const Lgs*>(b);
    if (x->type != y->type || x->displacement != y->displacement || (x->mode & 3) != (y->mode & 3)) return false;
    if (x->first != y->first || x->second != y->second || x->third || y->third) return false;
    if (x->link == y->link) return true;
    return x->link && y->link && x->link->kind == y->link->kind && x->link->kind != il::kind::kVar &&
           MP_same_operand(x->link, y->link);
}

class LoopCse {
public:
    explicit LoopCse(Pud* unit) : unit_(unit) {}

    int run() {
        auto* root = static_cast<Scr*>(unit_->region_root);
        if (!root) return 0;
        for_each_post(root, [&](Scr* s) {
            if (!s->first_member || !s->back_target || !s->parent) return;
            if (give_up_.count(s)) {
                stop_message("children of this scr give up.", s);
                return;
            }
            region_step(s);
        });
        if (changed_) MP_dataflow_analyze();
        return changed_ ? 1 : 0;
    }

private:
    enum class Scan { kNone, kHit, kKill };
    struct ScanResult {
        Scan what = Scan::kNone;
        Gen* at = nullptr;
    };

    template <class F>
    static void for_each_post(Scr* root, F&& f) {
        for (Scr* s = il::next_scr_node(1, root); s; s = il::next_scr_node(1, s)) {
            f(s);
            if (s == root) break;
        }
    }

    void region_step(Scr* s) {
        int ouds = 0, gens = 0;
        const char* reason = nullptr;
        each_nested(s, [&](Scr* r) {
            each_member(r, [&](Oud* b) {
                ++ouds;
                for (Record* g = b->begin ? b->begin->link : nullptr; g && g != b->end; g = g->link)
                    if (!MP_is_pseudo_gen(static_cast<Gen*>(g))) ++gens;
            });
        });
        if (ouds >= kOudLimit) reason = "too many ouds in scr.";
        else if (gens > kGenLimit) reason = "too many gens in scr.";
        if (reason) {
            stop_message(reason, s);
            for (Scr* r = s; r; r = r->parent) give_up_.insert(r);
            return;
        }
        region_ = s;
        each_member(s, [&](Oud* b) {
            if (b->region != s) return;
            for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end;) {
                Record* next = r->link;
                auto* g = static_cast<Gen*>(r);
                if (candidate(g) && search(g, b)) transform(g);
                r = next;
            }
        });
    }

    bool candidate(Gen* g) {
        if (g->opcode != opc::kLoad) return false;
        Record* a = g->operand(2);
        if (!a || !il::is_lgs_kind(a->kind) || coordinate_id_of(a) < 0) return false;
        auto* r = static_cast<Lgs*>(a);
        if (r->third) return false;
        if (Record* base = r->link) {
            bool ok = (is_kind(base, il::kind::kVar) && coordinate_id_of(base) >= 0) ||
                      is_kind(base, il::kind::kCnt) || is_kind(base, il::kind::kTed);
            if (!ok) return false;
        }
        const bool extended = mpa_switches().exlcse != 0;
        if (r->second ? !tracked(r->second) : !extended) return false;
        if (r->first && !(extended && tracked(r->first))) return false;
        index_ids_.clear();
        for (Record* i : {r->first, r->second})
            if (i) index_ids_.push_back(coordinate_id_of(i));
        ref_id_ = coordinate_id_of(a);
        Record* result = g->operand(1);
        if (!result) return false;
        if (is_var_or_prg(result)) {
            int id = coordinate_id_of(result);
            if (id < 0 || id == ref_id_) return false;
            for (int i : index_ids_)
                if (id == i) return false;
        }
        load_ = g;
        address_ = r;
        return true;
    }

    // What the gen defines: 0 nothing of interest, 1 an index, 2 the
    // element's id or something untracked.
    int defines(Gen* g) {
        ScratchCell* saved = scratch_cursor();
        Bvd* def = borrow_scratch_bvd();
        MP_dflow_gen(g, def, nullptr, nullptr);
        int what = 0;
        for (int i : index_ids_)
            if (bv_test(def, i)) what = 1;
        if (!what && ((def->flags & bvd_flag::kUntracked) || bv_test(def, ref_id_))) what = 2;
        if (!what && may_write_element(g, def)) what = 2;
        restore_scratch_cursor(saved);
        return what;
    }

    // Writes that the per-reference ids may not show: calls, the base
    // variable as a whole, and a store to another element of the same base
    // (or through an address).
    bool may_write_element(Gen* g, const Bvd* def) {
        if (il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kCall) return true;
        Record* base = address_->link;
        if (is_kind(base, il::kind::kVar) && coordinate_id_of(base) >= 0 && bv_test(def, coordinate_id_of(base)))
            return true;
        if (g->opcode == opc::kLoad || il::operand_count(g->opcode) < 1) return false;
        Record* target = g->operand(1);
        if (!target || !il::is_lgs_kind(target->kind) || same_address(target, address_)) return false;
        Record* other = target->link;
        return other == base || !is_kind(other, il::kind::kVar) || !is_kind(base, il::kind::kVar);
    }

    bool equal_access(Gen* g) {
        return (g->opcode == opc::kStore && same_address(g->operand(1), address_)) ||
               (g->opcode == opc::kLoad && same_address(g->operand(2), address_));
    }

    // Forward from `from` (exclusive) to the block's end.
    Scan scan_forward(Record* from, Oud* b) {
        for (Record* r = from; r && r != b->end && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (MP_is_pseudo_gen(g)) continue;
            if (g == load_ || equal_access(g)) return Scan::kHit;
            if (defines(g)) return Scan::kKill;
        }
        return Scan::kNone;
    }

    // After the index step X in B, the element is loaded before anything
    // changes it: in B itself, or at the head of every successor.
    bool index_step_ok(Gen* x, Oud* b) {
        Scan in_b = scan_forward(x->link, b);
        if (in_b == Scan::kHit) return true;
        if (in_b == Scan::kKill || !b->successors) return false;
        for (auto* e = static_cast<Isd*>(b->successors); e; e = static_cast<Isd*>(e->link)) {
            Oud* t = e->target;
            if (!t || !t->begin || scan_forward(t->begin->link, t) != Scan::kHit) return false;
        }
        return true;
    }

    // Backward from `start` (inclusive) down to `stop` (exclusive; null: the
    // begin marker), over the statement markers inside the block.
    ScanResult scan_back(Oud* b, Record* start, Gen* stop) {
        for (Record* r = start; r && r != b->begin && r != stop;) {
            auto* g = static_cast<Gen*>(r);
            Gen* before = gen_previous_in_block(g, b);
            if (!MP_is_pseudo_gen(g)) {
                if (g == load_ || (g->opcode == opc::kStore && same_address(g->operand(1), address_)))
                    return {Scan::kHit, g};
                int d = defines(g);
                if (d == 1) {
                    bool step = (g->opcode == opc::kAdd || g->opcode == opc::kSub) &&
                                !(mpa_switches().lcse_form & 0x1) && index_step_ok(g, b);
                    return {step ? Scan::kHit : Scan::kKill, g};
                }
                if (d == 2) return {Scan::kKill, g};
                if (g->opcode == opc::kLoad && same_address(g->operand(2), address_)) return {Scan::kHit, g};
            }
            r = before;
        }
        return {};
    }

    Record* last_of(Oud* b) { return gen_previous(b->end); }

    bool record(Record* entry) {
        for (Record* e : entries_)
            if (e == entry) return true;
        if (static_cast<int>(entries_.size()) >= kMaxEntries) return false;
        entries_.push_back(entry);
        return true;
    }

    bool push_predecessors(Oud* b, std::vector<Oud*>& stack) {
        for (auto* p = static_cast<Ipd*>(b->predecessors); p; p = static_cast<Ipd*>(p->link)) {
            if (static_cast<int>(stack.size()) >= kStackDepth) {
                stop_message("oud stack overflow.", region_);
                return false;
            }
            stack.push_back(p->source);
        }
        return true;
    }

    bool search(Gen* g, Oud* b) {
        entries_.clear();
        in_region_.clear();
        visited_.clear();
        bool searched = false;
        each_nested(region_, [&](Scr* r) { each_member(r, [&](Oud* m) { in_region_.insert(m); }); });
        Oud* header = region_->back_target;
        ScanResult first = scan_back(b, gen_previous(g), nullptr);
        if (first.what == Scan::kKill) return false;
        if (first.what == Scan::kHit) return record(first.at) && ends_well();
        visited_.insert(b);
        std::vector<Oud*> stack;
        if (!push_predecessors(b, stack)) return false;
        while (!stack.empty()) {
            Oud* o = stack.back();
            stack.pop_back();
            if (o == header) {
                if (visited_.count(o)) continue;
                visited_.insert(o);
                ScanResult h{};
                Oud* at = o;
                std::set<Oud*> walked;
                while (true) {
                    walked.insert(at);
                    h = scan_back(at, last_of(at), nullptr);
                    if (h.what != Scan::kNone || at->predecessor_count != 1) break;
                    Oud* p = static_cast<Ipd*>(at->predecessors)->source;
                    if (!p || walked.count(p) || in_region_.count(p)) break;
                    at = p;
                }
                if (h.what == Scan::kHit) {
                    if (!record(h.at)) return false;
                } else if (!every_iteration(b) || !record(header)) {
                    return false;
                }
                continue;
            }
            if (!in_region_.count(o)) return false;
            if (visited_.count(o)) {
                if (o != b || searched) continue;
                searched = true;
                ScanResult again = scan_back(b, last_of(b), g);
                if (again.what == Scan::kKill) return false;
                if (again.what == Scan::kHit) {
                    if (!record(again.at)) return false;
                } else if (!every_iteration(b)) {
                    return false;
                }
                continue;
            }
            visited_.insert(o);
            ScanResult whole = scan_back(o, last_of(o), nullptr);
            if (whole.what == Scan::kKill) return false;
            if (whole.what == Scan::kHit) {
                if (!record(whole.at)) return false;
                continue;
            }
            if (!push_predecessors(o, stack)) return false;
        }
        return ends_well();
    }

    bool ends_well() {
        for (Record* e : entries_) {
            if (e->kind == il::kind::kOud) return true;
            auto* g = static_cast<Gen*>(e);
            if (g->opcode == opc::kLoad || g->opcode == opc::kStore) return true;
        }
        return false;
    }

    void insertion_message(Gen* inserted, Record* entry) {
        if (!mpa_switches().lcse_msg) return;
        const char* entry_name = entry->kind == il::kind::kOud ? "oud" : opname(static_cast<Gen*>(entry)->opcode);
        std::fprintf(dump_out(),
                     "!opt-msg: mpa: Loop-CSE run. move load(0x%x), insert %s(0x%x) after %s(0x%x): line %d in %s.\n",
                     hex_of(load_), opname(inserted->opcode), hex_of(inserted), entry_name, hex_of(entry),
                     MP_gen_line(load_), MP_gen_file_name(load_));
    }

    Gen* load_copy_after(Gen* place, Record* t) {
        Gen* l = MP_make_gen_from_template(opc::kLoad, load_->type, t, il::copy_lgs(address_), nullptr, place, kAfter);
        return l;
    }

    void transform(Gen* g) {
        Record* result = g->operand(1);
        Record* t = MP_new_prg(g->type);
        const int form = mpa_switches().lcse_form;
        for (Record* e : entries_) {
            Gen* inserted = nullptr;
            if (e->kind == il::kind::kOud) {
                inserted = load_copy_after(MP_oud_insert_point(static_cast<Oud*>(e)), t);
            } else {
                auto* x = static_cast<Gen*>(e);
                if (x == g) continue;
                if (x->opcode == opc::kStore) {
                    inserted = MP_make_gen_from_template(opc::kMove, g->type, t, x->operand(2), nullptr, x, kAfter);
                    if (is_kind(x->operand(2), il::kind::kStd)) ++static_cast<il::Std*>(x->operand(2))->use_count;
                } else if (x->opcode == opc::kLoad) {
                    Record* old = x->operand(1);
                    if (!(form & 0x10) && old && !is_kind(old, il::kind::kCtd)) {
                        x->operand(1) = t;
                        inserted = MP_make_gen_from_template(opc::kMove, x->type, old, t, nullptr, x, kAfter);
                        if (is_kind(old, il::kind::kStd)) old->link = inserted;
                    } else {
                        inserted = MP_make_gen_from_template(opc::kMove, g->type, t, old, nullptr, x, kAfter);
                        if (is_kind(old, il::kind::kStd)) ++static_cast<il::Std*>(old)->use_count;
                    }
                } else {
                    inserted = load_copy_after(x, t);
                }
            }
            insertion_message(inserted, e);
        }
        // G becomes a move from t.
        g->opcode = opc::kMove;
        g->operand(2) = t;
        if (!(form & 0x2) && result && result->type != t->type) {
            il::Std* c = il::new_std(result->type);
            Gen* conv = MP_make_gen_from_template(opc::kConv, result->type, c, t, il::type_descriptor(result->type), g,
                                                  kBefore);
            c->use_count = 1;
            g->type = result->type;
            g->operand(2) = c;
            if (mpa_switches().lcse_msg)
                std::fprintf(dump_out(), "!opt-msg: mpa: Loop-CSE run. generate conv(0x%x) because of move(0x%x)\n",
                             hex_of(conv), hex_of(g));
        }
        changed_ = true;
    }

    Pud* unit_;
    Scr* region_ = nullptr;
    Gen* load_ = nullptr;
    Lgs* address_ = nullptr;
    int ref_id_ = -1;
    std::vector<int> index_ids_;
    std::vector<Record*> entries_;
    std::set<Oud*> in_region_, visited_;
    std::set<Scr*> give_up_;
    bool changed_ = false;
};

}  // namespace

int& prl_noalias_switch() {
    static int value = 0;
    return value;
}

int MP_loop_cse_unit(Pud* unit) { return unit ? LoopCse(unit).run() : 0; }

void MP_loop_cse_driver() {
    MpaSwitches& sw = mpa_switches();
    if (!sw.lcse || prl_noalias_switch()) return;
    if (sw.lcse_dump & 1) il::dump_after_phase();
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        if (current().cid_overflow) break;
        if (!u->first_block || effective_level(u) < 3) continue;
        current_pud() = u;
        MP_restore_unit_state(u);
        MP_loop_cse_unit(u);
        MP_save_unit_state(u);
    }
    if (sw.lcse_dump & 2) il::dump_after_phase();
}

void MP_loop_memref_reopt() {
    MpaSwitches& sw = mpa_switches();
    Pud* u = current_pud();
    if (!sw.memory_reopt || !u || effective_level(u) == 0) return;
    auto* root = static_cast<Scr*>(u->region_root);
    if (!root || !work_area()) return;
    for (Scr* s = il::next_scr_node(1, root); s && s != root; s = il::next_scr_node(1, s)) {
        if (s->first_child || !s->first_member) continue;
        set_region_slots(s);
        MP_cmcc(5);
    }
}

}  // namespace rzq::opt
