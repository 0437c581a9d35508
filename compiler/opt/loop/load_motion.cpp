// Load motion: the loads at the head of a small loop's entrance are issued
// one iteration ahead. Each moved load is copied into the back-target block
// (the first iteration's value) and into a new block on the back edge (the
// next iteration's value), both writing a register value that the entrance
// reads instead. The back-edge block runs only when the loop goes round
// again, so no iteration reads storage the loop would not have read, and it
// sees every variable as the entrance does: the copies need no adjustment.
#include <cstdint>
#include <cstdio>
#include <set>
#include <vector>

#include "il/backend_env.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/loop/induction.h"
#include "opt/loop/loop_restructure.h"
#include "opt/oct.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Lgs;
using il::Oud;
using il::Record;
using il::Scr;

namespace {

constexpr int kLoad = 1, kStore = 2, kMove = 8, kMult = 11, kDiv = 12;
constexpr int kMachineStore = 73;
constexpr std::uint32_t kIntegerInductionUpdate = 0x200;

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }
bool is_kind(const Record* r, int k) { return r && r->kind == k; }
bool is_var_or_prg(const Record* r) { return is_kind(r, il::kind::kVar) || is_kind(r, il::kind::kPrg); }
unsigned hex_of(const void* p) { return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(p) & 0xffffffffu); }
bool message_letter(char c) { return (mpa_switches().message_group >> (c - 'a')) & 1u; }

bool processor_is(std::initializer_list<int> codes) {
    const int p = mpa_switches().processor_switch;
    for (int c : codes)
        if (p == c) return true;
    return false;
}

// At most L loads of an entrance move: the unit's sp= value, a digit given
// with the g letter, else 9 (4 for target-processor code 6).
int load_limit(const il::Pud* unit) {
    if (MpUnitOptions o = mp_unit_options(unit); o.sp_given) return o.sp_value;
    const int g = mpa_switches().mpa_gene;
    if (g >= '2' && g <= '9') return g - '0';
    return processor_is({6}) ? 4 : 9;
}

// A value a register value carries across the back edge: integers and
// logicals of at most four bytes, REAL(4) and REAL(8).
bool register_type(int type) {
    namespace t = il::type;
    switch (type) {
        case t::kI1: case t::kI2: case t::kI4: case t::kU1: case t::kU2: case t::kU4:
        case t::kL1: case t::kL2: case t::kL4: case t::kR4: case t::kR8: return true;
        default: return false;
    }
}

bool volatile_base(const Lgs* l) {
    const Record* v = l->link;
    return is_kind(v, il::kind::kVar) && (static_cast<const il::Var*>(v)->flags & il::var_flag::kVolatile);
}

struct Shape {
    Oud* entrance = nullptr;
    Oud* back_target = nullptr;
    Oud* latch = nullptr;
    std::vector<Gen*> back_branches;  // the latch's branches to the entrance
};

// The entrance has two predecessors, the back-target block, which falls
// into it and goes nowhere else, and the latch, which reaches it only by
// plain branches and has no other successor inside the loop.
bool loop_shape(Scr* s, Shape& shape) {
    Oud* e = s->first_member;
    Oud* bt = s->back_target;
    if (!e || !bt || !e->begin || !e->end || e->predecessor_count != 2 || (e->flags & oud_flag::kAssignedLabel))
        return false;
    for (auto* p = static_cast<Ipd*>(e->predecessors); p; p = static_cast<Ipd*>(p->link))
        if (p->source != bt) shape.latch = p->source;
    if (!shape.latch || !has_edge(bt, e) || !region_contains(s, shape.latch)) return false;
    if (bt->successor_count != 1 || next_block(bt) != e || !bt->begin || !bt->end) return false;
    for (auto* x = static_cast<Isd*>(shape.latch->successors); x; x = static_cast<Isd*>(x->link))
        if (x->target != e && region_contains(s, x->target)) return false;
    if (next_block(shape.latch) == e) return false;
    for (Gen* g = gen_of(shape.latch->begin); g && g != shape.latch->end; g = gen_of(g->link)) {
        if (!(il::opcode_property_table[g->opcode & 0x3ff].flags & il::opflag::kControl)) continue;
        const int c = control_class(g->opcode);
        if (c == cclass::kGoto || c == cclass::kConditional || c == cclass::kCount || c == cclass::kBranch3) {
            if (branch_target(g) == e) shape.back_branches.push_back(g);
            continue;
        }
        if (c == cclass::kTable || c == cclass::kAssigned || c == cclass::kAddr) return false;
    }
    if (shape.back_branches.empty()) return false;
    shape.entrance = e;
    shape.back_target = bt;
    return true;
}

class EntranceScan {
public:
    EntranceScan(Scr* s, const Shape& shape, int limit)
        : region_(s), shape_(shape), limit_(limit), def_(new_bvd(current().glgbit_length)) {}

    std::vector<Gen*> loads;
    std::vector<Gen*> remembered;  // the real operations of three operands the scan kept

    void run() {
        int updates = 0, others = 0;
        for (Gen* g = gen_of(shape_.entrance->begin->link); g && g != shape_.entrance->end; g = gen_of(g->link)) {
            if (MP_is_pseudo_gen(g)) continue;
            if (static_cast<int>(loads.size()) >= limit_) return;
            const auto flags = il::opcode_property_table[g->opcode & 0x3ff].flags;
            if (g->opcode == kLoad) {
                if (!movable(g)) return;
                loads.push_back(g);
                take_in(g);
                continue;
            }
            // The moved loads must run whenever the entrance is entered and
            // read storage nothing before them in the entrance writes.
            if (g->opcode == kStore || g->opcode == kMachineStore || (flags & (il::opflag::kCall | il::opflag::kControl)))
                return;
            if (il::operand_count(g->opcode) >= 1 && g->operand(1) && il::is_lgs_kind(g->operand(1)->kind)) return;
            if (g->flags & kIntegerInductionUpdate) {
                if (il::operand_count(g->opcode) >= 1) updated_.insert(g->operand(1));
                if (++updates == 4) return;
            } else if (processor_is({6, 10, 11, 12, 13, 14, 15}) || !il::is_real_type(g->type)) {
                if (++others == 4) return;
            } else {
                // One real mult or div and one other real operation at most.
                Gen*& seen = g->opcode == kMult || g->opcode == kDiv ? real_product_ : real_other_;
                if (seen) {
                    remember(g);
                    return;
                }
                seen = g;
                remember(g);
                if (real_product_ && real_other_) return;
            }
            take_in(g);
        }
    }

private:
    void take_in(Gen* g) { MP_dflow_gen(g, def_, nullptr, nullptr); }
    void remember(Gen* g) {
        if (il::operand_count(g->opcode) >= 3 && g->operand(3)) remembered.push_back(g);
    }

    bool defined_here(int id) const { return (def_->flags & bvd_flag::kUntracked) || bv_test(def_, id); }

    // An address operand: absent, an address constant, or a tracked VAR or
    // PRG that the entrance has not set so far. Wherever else the loop sets
    // it, the copies read it where the entrance would.
    bool steady(Record* r) {
        if (!r || is_kind(r, il::kind::kAdc)) return true;
        if (!is_var_or_prg(r)) return false;
        const int id = coordinate_id_of(r);
        return id >= 0 && !defined_here(id) && !updated_.count(r);
    }

    bool movable(Gen* g) {
        Record* a = g->operand(2);
        Record* result = g->operand(1);
        if (!a || !il::is_lgs_kind(a->kind) || !result || !register_type(g->type) || result->type != g->type)
            return false;
        auto* l = static_cast<Lgs*>(a);
        if (l->third || (l->flags & il::lgs_flag::kFourthOperand) || (l->flag_byte & 0x02) || volatile_base(l))
            return false;
        const int id = coordinate_id_of(l);
        if (id < 0 || defined_here(id) || !steady(l->first) || !steady(l->second)) return false;
        if (is_kind(result, il::kind::kStd)) return true;
        // A register value the loop does not need at the latch's exit.
        if (!is_kind(result, il::kind::kPrg)) return false;
        const int rid = coordinate_id_of(result);
        return rid >= 0 && !defined_here(rid) && shape_.latch->box && !bv_test(static_cast<Bvd*>(shape_.latch->box), rid);
    }

    Scr* region_;
    const Shape& shape_;
    int limit_;
    Bvd* def_;
    std::set<Record*> updated_;
    Gen* real_product_ = nullptr;
    Gen* real_other_ = nullptr;
};

// The back edge gets its own block, between the back-target block (which
// now jumps to the entrance) and the entrance, into which it falls.
Oud* split_back_edge(il::Pud* unit, const Shape& shape) {
    Gen* latch_begin = shape.latch->begin_marker();
    Oud* n = il::new_oud(nullptr, latch_begin ? latch_begin->operand(1) : nullptr);
    chain_after(unit, shape.back_target, n);
    Gen* last = MP_last_real_gen(shape.back_target);
    if (!last || last->opcode != il::op::kGoto || branch_target(last) != shape.entrance)
        il::new_gen(il::op::kGoto, il::type::kNone, il::ListPosition(shape.back_target->end->previous), shape.entrance);
    for (Gen* b : shape.back_branches) branch_target(b) = n;
    return n;
}

// The counted loads that move, from the last back to the first: a REAL one
// stays under the i letter of g, moves under f, and on the processors that
// pair loads with arithmetic stays when a remembered operation reads it
// (that operation is then forgotten).
std::vector<Gen*> chosen_loads(const std::vector<Gen*>& loads, std::vector<Gen*> remembered) {
    const int gene = mpa_switches().mpa_gene;
    std::vector<Gen*> out;
    for (auto it = loads.rbegin(); it != loads.rend(); ++it) {
        Gen* load = *it;
        bool move = true;
        if (gene == 'i' && il::is_real_type(load->type)) move = false;
        else if (gene == 'f' || !il::is_real_type(load->type) || !processor_is({5, 30, 31, 32, 34})) move = true;
        else
            for (auto r = remembered.begin(); r != remembered.end(); ++r)
                if ((*r)->operand(2) == load->operand(1) || (*r)->operand(3) == load->operand(1)) {
                    remembered.erase(r);
                    move = false;
                    break;
                }
        if (move) out.insert(out.begin(), load);
    }
    return out;
}

bool pipeline(il::Pud* unit, Scr* s, std::set<Oud*>& done) {
    const MpaSwitches& sw = mpa_switches();
    if (!s->parent || !s->first_member || done.count(s->first_member)) return false;
    done.insert(s->first_member);
    if (!MP_loop_allows_preex(unit, s) && !(sw.load_motion_mask & 0x02)) return false;
    Shape shape;
    if (!loop_shape(s, shape)) return false;
    EntranceScan scan(s, shape, load_limit(unit));
    scan.run();
    if (scan.loads.size() < 2) return false;
    if (message_letter('g') || message_letter('s') || message_letter('p')) {
        char name[256] = "";
        if (unit->name) il::copy_spelling_text(name, unit->name);
        std::fprintf(il::error_stream(), "! OPT MESSAGE. Fake Software Pipelining in %s : line %d , %d load gens are moved.\n",
                     name, MP_region_line(s), static_cast<int>(scan.loads.size()));
    }
    const std::vector<Gen*> moving = chosen_loads(scan.loads, scan.remembered);
    if (moving.empty()) return false;
    CurrentUnit& u = current();
    if (u.bvgne_num + static_cast<int>(moving.size()) > u.bvmxn_num) return false;
    Oud* n = split_back_edge(unit, shape);
    Gen* ahead = MP_oud_insert_point(shape.back_target);
    Gen* around = n->begin_marker();
    for (Gen* load : moving) {
        Record* r = MP_new_prg(load->type);
        auto* reference = static_cast<Lgs*>(load->operand(2));
        ahead = MP_make_gen_from_template(kLoad, load->type, r, il::copy_lgs(reference), nullptr, ahead, kAfter);
        around = MP_make_gen_from_template(kLoad, load->type, r, il::copy_lgs(reference), nullptr, around, kAfter);
        Record* result = load->operand(1);
        const il::ValueTypeCode type = load->type;
        MP_adjust_use_counts(load, -1);
        Gen* move = MP_change_gen_opcode(load, kMove);
        move->type = type;
        move->operand(1) = result;
        move->operand(2) = r;
        if (is_kind(result, il::kind::kStd)) result->link = move;
        if (sw.load_motion_mask & 0x10000)
            std::fprintf(il::error_stream(), "! opt-msg: mpa: move load(0x%x) in scr(0x%x)\n", hex_of(move), hex_of(s));
    }
    return true;
}

}  // namespace

void MP_load_motion(il::Pud* unit) {
    note_placeholder_call("MP_load_motion");
    if (!unit || !unit->first_block || phase_mode() != 0 || current().cid_overflow) return;
    MP_rebuild_flow_and_dataflow(unit, false);
    std::set<Oud*> done;
    // Each change rebuilds the regions; the entrances already seen are skipped.
    for (int round = 0; round < 1000; ++round) {
        auto* root = static_cast<Scr*>(unit->region_root);
        bool changed = false;
        for_each_scr_postorder(root, [&](Scr* s) {
            if (!changed) changed = pipeline(unit, s, done);
        });
        if (!changed) break;
        MP_rebuild_flow_and_dataflow(unit, false);
    }
}

}  // namespace rzq::opt
