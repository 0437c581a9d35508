#include "back/fra_allocate.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "back/block_flow.h"
#include "back/fra_phase.h"
#include "back/frames.h"
#include "back/gen_patterns.h"
#include "back/patterns.h"
#include "back/sse2_phase.h"
#include "il/constants.h"
#include "il/il_dump.h"
#include "il/walkers.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "opt/bit_vector.h"

namespace rzq::back::fra {

namespace {

using il::Gen;
using il::Record;
using il::Std;

bool floating_type(int type) {
    return type == il::type::kR4 || type == il::type::kR8 || type == il::type::kR16 || type == il::type::kR10;
}
bool is_fstd(const Record* r) { return r && r->kind == il::kind::kStd && floating_type(r->type); }
bool is_fprg(const Record* r) { return r && r->kind == il::kind::kPrg && floating_type(r->type); }
bool is_extended(int type) { return type == il::type::kR16 || type == il::type::kR10; }

// The message and the offending instruction on the dump stream under m,
// then the internal error.
[[noreturn]] void fail(const char* text, Gen* g) {
    if (fra_settings().m) {
        std::FILE* f = il::get_dump_stream();
        std::fprintf(f, "%s\n", text);
        if (g) {
            il::print_il_gen(g);
            std::fputc('\n', f);
        }
        std::fflush(f);
    }
    il::report_internal_error(kFraInternalError);
}

// The block's gens that FRA works on (the SSE2 phase's are left alone).
std::vector<Gen*> gens_of(il::Oud* b) {
    std::vector<Gen*> v;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
        if (r->kind == il::kind::kGen && !(static_cast<Gen*>(r)->flags & kSse2Mark))
            v.push_back(static_cast<Gen*>(r));
    return v;
}

// Whether operand 1 is the value the gen defines.
bool defines_result(const Gen* g) {
    switch (g->opcode) {
    case opc::kStore: case opc::kCvstore: case 518: case opc::kXch: case opc::kReturn:
        return false;
    default:
        return il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags &
               (il::opflag::kValue | il::opflag::kCall);
    }
}

bool is_move(int op) { return op == opc::kMove || op == opc::kConv || op == opc::kTrans; }
bool is_fix(int op) {
    return op == opc::kAbs || op == opc::kRound || op == opc::kSqrt || op == opc::kCos || op == opc::kSin ||
           op == opc::kChs || op == opc::kF2xm1 || op == opc::kUmin;
}
bool is_arithmetic(int op) { return op >= opc::kAdd && op <= opc::kDiv; }
bool is_pair_result(int op) { return op == opc::kSincos || op == opc::kTan || op == opc::kSeparate; }
bool is_two_stack(int op) { return op == opc::kAtan || op == opc::kYl2x || op == opc::kYl2xp1; }
bool is_remainder(int op) { return op == opc::kRem || op == opc::kRem1 || op == opc::kScale; }
bool is_float_move(int op) {
    return op >= opc::kMovefeq && op <= opc::kMovefult && (op <= opc::kMovefugt || op >= opc::kMovefule);
}

// The run-time helpers that take their arguments on the x87 stack, and the
// ones that leave the rest of the stack alone.
int helper_code(const Gen* g) {
    const Record* callee = il::operand_count(g->opcode) >= 2 ? g->operands()[1] : nullptr;
    return callee && callee->kind == il::kind::kInd ? static_cast<int>(static_cast<const il::Ind*>(callee)->key)
                                                    : 0;
}
bool one_argument_helper(int code) {
    return (code >= 511 && code <= 514) || code == 660 || code == 661 || code == 663 || code == 664 || code == 677;
}
bool two_argument_helper(int code) { return code >= 672 && code <= 676; }
bool keeps_stack(int code) { return code == 513 || code == 514 || code == 660 || code == 661 || code == 672; }
bool is_call(int op) { return op == opc::kCall || op == opc::kVcallpe; }

// Calls each source operand slot of the gen (two-part values and, for the
// x87 helpers, the arguments of argument lists opened).
template <class F>
void for_each_source(Gen* g, F f) {
    int n = il::operand_count(g->opcode);
    for (int k = defines_result(g) ? 2 : 1; k <= n; ++k) {
        Record*& r = g->operand(k);
        if (r && r->kind == il::kind::kCtd) {
            auto* pair = static_cast<il::Ctd*>(r);
            f(pair->first);
            f(pair->second);
        } else if (r && r->kind == il::kind::kAad && is_call(g->opcode) && helper_code(g)) {
            for (Record* e = static_cast<il::Aad*>(r)->words[0]; e; e = e->link)
                if (e->kind == il::kind::kAae) f(static_cast<il::Aae*>(e)->value);
            // Arguments passed in registers (the x87 helpers' values among them).
            for (Record* e = static_cast<il::Aad*>(r)->words[1]; e; e = e->link)
                if (e->kind == il::kind::kGpl) f(*il::record_word(e, 3));
        } else {
            f(r);
        }
    }
}


// Whether the gen reads or writes a floating STD (a floating type alone
// leaves nothing to allocate).
bool floating_gen(Gen* g) {
    bool any = false;
    for_each_source(g, [&](Record*& r) { any = any || is_fstd(r); });
    Record* r = defines_result(g) ? g->operand(1) : nullptr;
    if (r && r->kind == il::kind::kCtd && is_pair_result(g->opcode))
        return true;
    return any || is_fstd(r);
}

Gen* make_gen(int opcode, int type, il::ListPosition at, Record* a = nullptr, Record* b = nullptr) {
    Gen* g = il::new_gen(opcode, static_cast<il::ValueTypeCode>(type), at, a, b);
    clear_operand_registers(g);
    return g;
}
il::ListPosition before(Gen* g) { return il::ListPosition(g->previous); }
il::ListPosition after(Gen* g) { return il::ListPosition(static_cast<Record*>(g)); }

il::Lgs* frame_operand(il::Pud* unit, int type, std::int32_t offset) {
    return il::make_lgs(il::kind::kBxd, static_cast<il::ValueTypeCode>(type), offset, nullptr, 0, nullptr,
                        il::pud_fp_var(unit), nullptr, nullptr, nullptr);
}
int slot_code(int type) { return is_extended(type) ? kExtendedSlotType : type; }

// The last gen of the block that reads each floating STD.
using LastUses = std::unordered_map<const Record*, Gen*>;
LastUses last_uses(il::Oud* b) {
    LastUses last;
    for (Gen* g : gens_of(b)) {
        if (g->opcode == opc::kCont) continue;
        for_each_source(g, [&](Record*& r) {
            if (is_fstd(r)) last[r] = g;
        });
    }
    return last;
}

// ---- memory temporaries ----------------------------------------------------------------

// The frame slot of a memory temporary (allocated when first needed) and
// its spill type.
il::Lgs* temporary_memory(Procedure& p, il::Prg* prg, int* type) {
    *type = spill_type(prg->type);
    std::int32_t& offset = p.temporaries[prg];
    if (!offset) offset = allocate_frame_slot(p.unit, slot_code(*type));
    return frame_operand(p.unit, *type, offset);
}

// Calls each floating PRG result slot of the gen (two-part results opened).
template <class F>
void for_each_result(Gen* g, F f) {
    if (!defines_result(g)) return;
    Record*& r = g->operand(1);
    if (r && r->kind == il::kind::kCtd && is_pair_result(g->opcode)) {
        f(static_cast<il::Ctd*>(r)->first);
        f(static_cast<il::Ctd*>(r)->second);
    } else {
        f(r);
    }
}

// The first of the block's closing control gens (and the markers among
// them), after its last call; the end marker when there are none.
Gen* closing_gen(il::Oud* b) {
    std::vector<Gen*> gens = gens_of(b);
    Gen* closing = static_cast<Gen*>(b->end);
    for (auto it = gens.rbegin(); it != gens.rend(); ++it) {
        const std::uint8_t f = il::opcode_property_table[static_cast<std::size_t>((*it)->opcode)].flags;
        if (!(f & (il::opflag::kControl | il::opflag::kMarker)) && (*it)->opcode != opc::kCont) break;
        closing = *it;
    }
    return closing;
}

// The register type of a floating PRG's STDs.
il::ValueTypeCode register_type(int type) {
    return static_cast<il::ValueTypeCode>(type == il::type::kR4 ? type : il::type::kR8);
}

// Block-local promotion: in a block without calls (but to the x87
// helpers), each floating PRG read before it is written and written in the
// block is loaded into an STD at the block's start, renamed at each
// definition and stored back before the block's closing branches.
void promote_block(Procedure& p, il::Oud* b) {
    std::vector<Gen*> gens = gens_of(b);
    struct Access {
        bool seen = false, read_first = false, written = false;
    };
    std::vector<std::pair<il::Prg*, Access>> accesses;
    auto access = [&](Record* r) -> Access* {
        if (!is_fprg(r) || p.sse2_values.count(r)) return nullptr;
        for (auto& [q, a] : accesses)
            if (q == r) return &a;
        accesses.emplace_back(static_cast<il::Prg*>(r), Access{});
        return &accesses.back().second;
    };
    for (Gen* g : gens) {
        if (g->opcode == opc::kCont) continue;
        if (is_call(g->opcode) && !helper_code(g)) return;
        for_each_source(g, [&](Record*& r) {
            if (Access* a = access(r)) {
                if (!a->seen) a->read_first = true;
                a->seen = true;
            }
        });
        for_each_result(g, [&](Record*& r) {
            if (Access* a = access(r)) a->written = a->seen = true;
        });
    }
    std::vector<il::Prg*> chosen;
    for (auto& [q, a] : accesses)
        if (a.read_first && a.written && chosen.size() < 256) chosen.push_back(q);
    if (chosen.empty()) return;
    // Loads after the entry gen (or at the start), stores before the
    // closing control gens and the moves that leave kept values there.
    il::ListPosition start = b->begin;
    for (Gen* g : gens)
        if (g->opcode == 640) start = after(g);
    Gen* closing = closing_gen(b);
    if (auto kept = p.exit_values.find(b); kept != p.exit_values.end())
        for (Gen* g : gens)
            if (g->opcode == opc::kMove &&
                std::find(kept->second.begin(), kept->second.end(), g->operand(1)) != kept->second.end()) {
                closing = g;
                break;
            }
    std::vector<std::pair<il::Prg*, Record*>> current;
    auto current_of = [&](const Record* r) -> Record** {
        for (auto& [q, s] : current)
            if (q == r) return &s;
        return nullptr;
    };
    for (il::Prg* q : chosen) {
        int type = 0;
        il::Lgs* m = temporary_memory(p, q, &type);
        Std* s = il::new_std(static_cast<il::ValueTypeCode>(q->type == il::type::kR4 ? q->type : il::type::kR8));
        make_gen(opc::kLoad, type, start, s, m);
        current.emplace_back(q, s);
    }
    for (Gen* g : gens) {
        if (g->opcode == opc::kCont) continue;
        for_each_source(g, [&](Record*& r) {
            if (Record** s = current_of(r)) r = *s;
        });
        for_each_result(g, [&](Record*& r) {
            if (Record** s = current_of(r)) {
                *s = il::new_std(static_cast<il::ValueTypeCode>(r->type == il::type::kR4 ? r->type : il::type::kR8));
                r = *s;
            }
        });
    }
    for (auto& [q, s] : current) {
        int type = 0;
        il::Lgs* m = temporary_memory(p, q, &type);
        make_gen(opc::kStore, type, before(closing), m, s);
    }
}

void rewrite_temporaries(Procedure& p, il::Oud* b) {
    for (Gen* g : gens_of(b)) {
        if (g->opcode == opc::kCont) continue;
        const int value_type = g->type == il::type::kR4 || g->type == il::type::kR8 ? g->type : il::type::kR8;
        std::vector<std::pair<il::Prg*, Std*>> loaded;
        auto memory = [&](il::Prg* prg, int* type) { return temporary_memory(p, prg, type); };
        auto source = [&](Record*& r) {
            if (!is_fprg(r) || p.sse2_values.count(r)) return;
            auto* prg = static_cast<il::Prg*>(r);
            for (auto& [q, s] : loaded)
                if (q == prg) {
                    r = s;
                    return;
                }
            int type = 0;
            il::Lgs* m = memory(prg, &type);
            Std* s = il::new_std(static_cast<il::ValueTypeCode>(value_type));
            make_gen(opc::kLoad, type, before(g), s, m);
            loaded.emplace_back(prg, s);
            r = s;
        };
        for_each_source(g, source);
        auto result = [&](Record*& r) {
            if (!is_fprg(r) || p.sse2_values.count(r)) return;
            auto* prg = static_cast<il::Prg*>(r);
            int type = 0;
            il::Lgs* m = memory(prg, &type);
            Std* s = il::new_std(static_cast<il::ValueTypeCode>(value_type));
            r = s;
            make_gen(opc::kStore, type, after(g), m, s);
        };
        if (defines_result(g)) {
            Record*& r = g->operand(1);
            if (r && r->kind == il::kind::kCtd && is_pair_result(g->opcode)) {
                result(static_cast<il::Ctd*>(r)->first);
                result(static_cast<il::Ctd*>(r)->second);
            } else {
                result(r);
            }
        }
    }
}

// ---- global values of loop regions ------------------------------------------------------

// Whether the optimizer's bit vector holds the value (false when the block
// or the value has no data flow).
bool has_bit(const Record* vector, const il::Prg* q) {
    const auto* v = static_cast<const opt::Bvd*>(vector);
    return v && v->kind == opt::kind::kBvd && q->coordinate_id >= 0 && q->coordinate_id < v->words() * 32 &&
           opt::bv_test(v, q->coordinate_id);
}
bool live_on_exit(const il::Oud* b, const il::Prg* q) { return has_bit(b->box, q); }
// Whether the block has the optimizer's busy-on-exit vector.
bool has_vectors(const il::Oud* b) {
    const auto* v = static_cast<const opt::Bvd*>(b->box);
    return v && v->kind == opt::kind::kBvd;
}

// Whether a call of the block needs an empty stack (any call but to the
// helpers that leave the stack alone).
bool calls_with_empty_stack(il::Oud* b) {
    for (Gen* g : gens_of(b))
        if (g->opcode != opc::kCont && is_call(g->opcode) && !keeps_stack(helper_code(g))) return true;
    return false;
}

// Whether the block may end with values on the stack: no return and no
// vector form (calls are allowed: the values live across them go to
// memory around them).
bool ends_with_values(il::Oud* b) {
    for (Gen* g : gens_of(b))
        if (g->opcode != opc::kCont && (g->opcode == opc::kReturn || g->vector_length > 1)) return false;
    return true;
}

// The blocks around one innermost loop region: those that carry the
// values on the stack through (the region's blocks, and blocks that the
// values pass through), those that load them at their end and those that
// store them back at their start. An edge leaves values on the stack
// exactly when it enters a block that expects them, so the sets grow from
// the region's blocks until every edge agrees. An edge that leaves the
// region for a block entered from elsewhere too is to get a block of its
// own that stores the values (`splits`).
constexpr std::size_t kRegionBlockLimit = 64;

using Edge = std::pair<il::Oud*, il::Oud*>;

// The triangle: `from` branches to `to` or runs on into the block after it,
// which `from` alone enters and which runs on into `to`, entered from these
// two only.
bool triangle(BlockFlow& flow, BlockPredecessors& preds, il::Oud* from, il::Oud* to) {
    auto* after = static_cast<il::Oud*>(from->link);
    if (!after || after == to || after->link != to || flow.successors[from].size() != 2) return false;
    const std::vector<il::Oud*>& into_after = preds[after];
    return into_after.size() == 1 && into_after.front() == from && flow.successors[after].size() == 1 &&
           flow.successors[after].front() == to && preds[to].size() == 2;
}

// The triangle's edge gets no block unless the letter x was given: the
// values stay on the stack into its target, and the block between carries
// them too.
bool edge_gets_block(const std::unordered_set<il::Oud*>& members, BlockFlow& flow, BlockPredecessors& preds,
                     il::Oud* from, il::Oud* to) {
    return members.count(from) && !members.count(to) && preds[to].size() >= 2 && !flow.entry_blocks.count(to) &&
           to->previous && !(fra_settings().x && triangle(flow, preds, from, to));
}

// For the whole procedure (`whole`) the members are its blocks but where it
// starts and those that return or lead nowhere: those load and store the
// values, and no edge leaves.
bool region_blocks(il::Scr* region, BlockFlow& flow, BlockPredecessors& preds, std::vector<il::Oud*>& carrying,
                   std::vector<il::Oud*>& entering, std::vector<il::Oud*>& left_for, std::vector<Edge>& splits,
                   bool whole = false) {
    std::unordered_set<il::Oud*> in, out;  // values on the stack at the start / at the end
    std::vector<il::Oud*> order;
    auto note = [&](il::Oud* b) {
        if (!in.count(b) && !out.count(b)) order.push_back(b);
    };
    std::vector<il::Oud*> work;
    std::unordered_set<il::Oud*> members;
    for (il::Oud* m = region->first_member; m; m = m->next_in_region)
        if (!whole || (!flow.entry_blocks.count(m) && ends_with_values(m) && !flow.successors[m].empty()))
            members.insert(m);
    if (members.empty()) return false;
    for (il::Oud* m = region->first_member; m; m = m->next_in_region) {
        if (!members.count(m)) continue;
        note(m);
        in.insert(m);
        out.insert(m);
        work.push_back(m);
    }
    while (!work.empty()) {
        il::Oud* b = work.back();
        work.pop_back();
        if (order.size() > kRegionBlockLimit) return false;
        if (out.count(b)) {
            for (il::Oud* s : flow.successors[b]) {
                if (in.count(s)) continue;
                if (!whole && edge_gets_block(members, flow, preds, b, s)) {
                    if (std::find(splits.begin(), splits.end(), Edge{b, s}) == splits.end()) splits.emplace_back(b, s);
                    continue;
                }
                note(s);
                in.insert(s);
                work.push_back(s);
            }
        }
        if (in.count(b))
            for (il::Oud* q : preds[b])
                if (!out.count(q)) {
                    note(q);
                    out.insert(q);
                    work.push_back(q);
                }
    }
    // An edge into a block that starts with the values after all needs none.
    splits.erase(std::remove_if(splits.begin(), splits.end(), [&](const Edge& e) { return in.count(e.second); }),
                 splits.end());
    for (il::Oud* b : order) {
        const bool at_start = in.count(b), at_end = out.count(b);
        // No block entered from outside the unit starts with values on the
        // stack, and none that ends with them may return.
        if (at_start && flow.entry_blocks.count(b)) return false;
        if (at_end && !ends_with_values(b)) return false;
        (at_start && at_end ? carrying : at_end ? entering : left_for).push_back(b);
    }
    return !entering.empty();
}

// The blocks of the edges that leave the region, each storing the values.
void split_edges(il::Pud* unit, const std::vector<Edge>& splits, BlockFlow& flow, BlockPredecessors& preds,
                 std::vector<il::Oud*>& left_for) {
    for (const auto& [from, to] : splits) {
        il::Oud* n = split_edge(unit, from, to, flow);
        // The new block is busy on exit with what its predecessor is.
        if (const auto* box = static_cast<const opt::Bvd*>(from->box); box && box->kind == opt::kind::kBvd) {
            opt::Bvd* copy = opt::new_bvd(box->length);
            opt::bv_copy(copy, box);
            n->box = copy;
        }
        for (il::Oud*& q : preds[to])
            if (q == from) q = n;
        preds[n] = {from};
        left_for.push_back(n);
    }
}

// A region's globals: four, or seven for every region when no value of the
// procedure is NG and at most seven have a positive weight over it.
constexpr std::size_t kRegionGlobals = 4;
constexpr std::size_t kProcedureGlobals = 7;

struct Candidate {
    il::Prg* prg;
    int weight;
    bool not_global;
};

// The floating PRG values of a region's blocks, each with its weight and
// its not-global mark, from the blocks' def, ref, busy-on-exit (box) and
// defined-before-referenced (dbr) bits: a block that defines or reads the
// value gains 1 when it defines it and it is busy on exit, and 1 when the
// value is not defined before it is read; a value busy across a block
// whose calls need an empty stack cannot stay on the stack (NG); one busy
// on exit where a successor is also entered from a block in which it is
// not loses 1 (not below 1).
std::vector<Candidate> weigh_candidates(Procedure& p, il::Scr* region, BlockFlow& flow, BlockPredecessors& preds) {
    std::vector<Candidate> candidates;
    std::unordered_map<il::Prg*, std::size_t> index;
    for (il::Oud* b = region->first_member; b; b = b->next_in_region)
        for (Gen* g : gens_of(b)) {
            if (g->opcode == opc::kCont) continue;
            auto note = [&](Record*& r) {
                if (!is_fprg(r) || p.sse2_values.count(r) || (r->type != il::type::kR4 && r->type != il::type::kR8))
                    return;
                auto* q = static_cast<il::Prg*>(r);
                if (index.emplace(q, candidates.size()).second) candidates.push_back({q, 0, false});
            };
            for_each_source(g, note);
            for_each_result(g, note);
        }
    for (il::Oud* b = region->first_member; b; b = b->next_in_region) {
        const bool calls = calls_with_empty_stack(b);
        for (Candidate& c : candidates) {
            const bool d = has_bit(b->def, c.prg), r = has_bit(b->ref, c.prg);
            const bool busy = has_bit(b->box, c.prg), x = has_bit(b->dbr, c.prg);
            if (d || r) c.weight += (d && busy ? 1 : 0) + (x ? 0 : 1);
            if (!busy) continue;
            if (calls) {
                c.not_global = true;
                continue;
            }
            bool joined = false;
            for (il::Oud* s : flow.successors[b])
                for (il::Oud* q : preds[s]) joined = joined || !live_on_exit(q, c.prg);
            if (joined && c.weight > 1) --c.weight;
        }
    }
    return candidates;
}

// The region's globals: the first values by weight (NG and negative
// weights counting as 0, ties by coordinate), as many as `limit`, each
// with a positive weight, not NG and live where each entering block ends.
std::vector<Candidate> choose_globals(std::vector<Candidate> candidates, const std::vector<il::Oud*>& entering,
                                      std::size_t limit) {
    auto rank = [](const Candidate& c) { return c.not_global || c.weight < 0 ? 0 : c.weight; };
    std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& a, const Candidate& b) {
        return rank(a) != rank(b) ? rank(a) > rank(b) : a.prg->coordinate_id < b.prg->coordinate_id;
    });
    std::vector<Candidate> chosen;
    for (std::size_t i = 0; i < candidates.size() && i < limit; ++i) {
        const Candidate& c = candidates[i];
        if (rank(c) <= 0) continue;
        bool live = true;
        for (il::Oud* e : entering) live = live && live_on_exit(e, c.prg);
        if (live) chosen.push_back(c);
    }
    return chosen;
}

// Each use of a global in a body block reads its current STD, each
// definition starts a new one; the value found on the stack at the start
// is the first, and a move leaves the last there for the successors.
void rename_globals(Procedure& p, il::Oud* b, const std::vector<il::Prg*>& globals) {
    std::vector<Record*> current, entry, exit;
    for (il::Prg* q : globals) {
        entry.push_back(il::new_std(register_type(q->type)));
        current.push_back(entry.back());
    }
    auto index = [&](const Record* r) -> int {
        for (std::size_t i = 0; i < globals.size(); ++i)
            if (globals[i] == r) return static_cast<int>(i);
        return -1;
    };
    std::vector<bool> entry_read(globals.size(), false);
    for (Gen* g : gens_of(b)) {
        if (g->opcode == opc::kCont) continue;
        for_each_source(g, [&](Record*& r) {
            if (int i = index(r); i >= 0) {
                r = current[static_cast<std::size_t>(i)];
                if (r == entry[static_cast<std::size_t>(i)]) entry_read[static_cast<std::size_t>(i)] = true;
            }
        });
        for_each_result(g, [&](Record*& r) {
            if (int i = index(r); i >= 0) {
                r = il::new_std(register_type(r->type));
                current[static_cast<std::size_t>(i)] = r;
                p.global_values.insert(r);
            }
        });
    }
    // An entry value the block overwrites before reading it is popped at the start.
    for (std::size_t i = 0; i < globals.size(); ++i)
        if (!entry_read[i] && current[i] != entry[i])
            make_gen(opc::kMove, entry[i]->type, il::ListPosition(static_cast<Record*>(b->begin)),
                     il::new_std(static_cast<il::ValueTypeCode>(entry[i]->type)), entry[i]);
    Gen* closing = closing_gen(b);
    for (std::size_t i = 0; i < globals.size(); ++i) {
        exit.push_back(il::new_std(register_type(globals[i]->type)));
        make_gen(opc::kMove, current[i]->type, before(closing), exit.back(), current[i]);
    }
    for (Record* v : entry) p.pinned_values.insert(v), p.global_values.insert(v);
    for (Record* v : exit) p.kept_values.insert(v), p.pinned_values.insert(v), p.global_values.insert(v);
    p.entry_values[b] = std::move(entry);
    p.exit_values[b] = std::move(exit);
}

bool is_memory(const Record* r);

// An entering block loads the globals from their slots after its last
// call (a global that is not live there, which every way on defines before
// reading, gets a zero in its place); a block left for stores them back
// first thing.
void transfer_globals(Procedure& p, il::Oud* b, Procedure::Role role, const std::vector<il::Prg*>& globals) {
    std::vector<Record*> values;
    if (role == Procedure::Role::kEntry) {
        Gen* closing = closing_gen(b);
        for (il::Prg* q : globals) {
            const il::ValueTypeCode type = register_type(q->type);
            values.push_back(il::new_std(type));
            if (has_vectors(b) && !live_on_exit(b, q)) {
                make_gen(opc::kMove, type, before(closing), values.back(), il::zero_constant(type));
                continue;
            }
            int slot_type = 0;
            il::Lgs* m = temporary_memory(p, q, &slot_type);
            make_gen(opc::kLoad, slot_type, before(closing), values.back(), m);
        }
        for (Record* v : values) p.kept_values.insert(v), p.pinned_values.insert(v);
        p.exit_values[b] = std::move(values);
        return;
    }
    // A value that the block does not read from its slot and that is not
    // live on its exit is popped instead of stored.
    auto read_here = [&](il::Prg* q) {
        const auto slot = p.temporaries.find(q);
        if (slot == p.temporaries.end() || !slot->second) return false;
        for (Gen* g : gens_of(b)) {
            if (g->opcode != opc::kLoad || !is_memory(g->operand(2))) continue;
            const auto* m = static_cast<const il::Lgs*>(g->operand(2));
            if (m->displacement == slot->second && m->second == il::pud_fp_var(p.unit)) return true;
        }
        return false;
    };
    for (il::Prg* q : globals) {
        values.push_back(il::new_std(register_type(q->type)));
        // Each goes in at the start: the last made, the top value, is stored first.
        const il::ListPosition start(static_cast<Record*>(b->begin));
        if (has_vectors(b) && !live_on_exit(b, q) && !read_here(q)) {
            make_gen(opc::kMove, values.back()->type, start, il::new_std(register_type(q->type)), values.back());
            continue;
        }
        int type = 0;
        il::Lgs* m = temporary_memory(p, q, &type);
        make_gen(opc::kStore, type, start, m, values.back());
    }
    for (Record* v : values) p.pinned_values.insert(v);
    p.entry_values[b] = std::move(values);
}

// ---- folding single-use loads ------------------------------------------------------------

bool is_memory(const Record* r) { return r && (r->kind == il::kind::kBxd || r->kind == il::kind::kAxd); }

// Whether the gen ends the forward search of a load from the memory: any
// gen but the register operations below (no calls, no writes to memory,
// no block operations), and one that gives the address's registers a new
// value.
bool stops_search(Gen* g, const il::Lgs* memory) {
    const int op = g->opcode;
    const bool register_operation =
        op == opc::kLoad || op == 517 || op == opc::kMove || (op >= opc::kAdd && op <= opc::kDiv) ||
        op == opc::kAbs || op == opc::kRound || op == opc::kSqrt || (op >= 544 && op <= 548) ||
        op == opc::kConv || op == opc::kTrans || (op >= 560 && op <= 573) || op == 589 || op == opc::kFcmpi ||
        op == opc::kCmp || op == opc::kCvload || op == 709 || op == 728 || (op >= 715 && op <= 727) ||
        op == opc::kUmin || is_float_move(op);
    if (!register_operation || !defines_result(g)) return true;
    Record* result = g->operand(1);
    if (!result) return false;
    if (is_memory(result)) return true;
    if (result->kind == il::kind::kCtd) {
        auto* pair = static_cast<il::Ctd*>(result);
        return pair->first == memory->first || pair->first == memory->second || pair->second == memory->first ||
               pair->second == memory->second;
    }
    return result == memory->first || result == memory->second;
}

int count_uses(il::Oud* b, const Record* v) {
    int n = 0;
    for (Gen* g : gens_of(b)) {
        if (g->opcode == opc::kCont) continue;
        for_each_source(g, [&](Record*& r) { n += r == v; });
    }
    return n;
}

// A floating load or an INTEGER(2)/(4) cvload whose value only feeds
// arithmetic as its third operand (or, for add and mult, as either) is
// folded into those uses as a memory operand.
void fold_loads(il::Oud* b) {
    for (Gen* load : gens_of(b)) {
        const int op = load->opcode;
        // Only these have a second operand to read.
        if (op != opc::kLoad && op != opc::kCvload) continue;
        Record* v = load->operand(1);
        Record* m = load->operand(2);
        if (!is_fstd(v) || !is_memory(m)) continue;
        if (op == opc::kLoad) {
            if ((load->type != il::type::kR4 && load->type != il::type::kR8) || m->type != load->type) continue;
        } else if (m->type != il::type::kI4 && m->type != il::type::kI2) {
            continue;
        }
        auto* memory = static_cast<il::Lgs*>(m);
        int uses = count_uses(b, v);
        for (Record* r = load->link; uses > 0 && r && r != b->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == opc::kCont || (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags &
                                            il::opflag::kMarker))
                continue;
            bool used = false;
            for_each_source(g, [&](Record*& x) { used = used || x == v; });
            if (!used) {
                if (stops_search(g, memory)) break;
                continue;
            }
            if (!is_arithmetic(g->opcode)) break;
            Record*& second = g->operand(2);
            Record*& third = g->operand(3);
            const bool commutes = g->opcode == opc::kAdd || g->opcode == opc::kMult;
            if (second == third) break;
            if (third == v && is_fstd(second)) {
            } else if (second == v && commutes && is_fstd(third)) {
                std::swap(second, third);
            } else {
                break;
            }
            third = uses == 1 ? m : il::copy_lgs(memory);
            if (--uses == 0) load->opcode = opc::kCont;
            if (stops_search(g, memory)) break;
        }
    }
}

// ---- results through memory (letter c) --------------------------------------------------

// Each REAL(4) and REAL(8) result of arithmetic, conversion, elementary
// functions and calls is stored to a slot of its type and loaded again.
void round_results(Procedure& p, il::Oud* b) {
    std::int32_t slots[2] = {0, 0};
    for (Gen* g : gens_of(b)) {
        const int op = g->opcode;
        if (op == opc::kCont || !defines_result(g)) continue;
        if (!is_arithmetic(op) && !is_fix(op) && op != opc::kConv && op != opc::kTrans && op != opc::kCall &&
            op != opc::kVcallpe && !is_two_stack(op) && !is_remainder(op))
            continue;
        Record* r = g->operand(1);
        if (!is_fstd(r) || (r->type != il::type::kR4 && r->type != il::type::kR8)) continue;
        std::int32_t& slot = slots[r->type == il::type::kR8];
        if (!slot) slot = allocate_frame_slot(p.unit, r->type);
        Std* reloaded = il::new_std(static_cast<il::ValueTypeCode>(r->type));
        for (Gen* h : gens_of(b))
            if (h != g)
                for_each_source(h, [&](Record*& x) {
                    if (x == r) x = reloaded;
                });
        Gen* load = make_gen(opc::kLoad, r->type, after(g), reloaded, frame_operand(p.unit, r->type, slot));
        (void)load;
        make_gen(opc::kStore, r->type, after(g), frame_operand(p.unit, r->type, slot), r);
    }
}

// ---- store-to-load forwarding (letter p) ------------------------------------------------

// Memory a VOLATILE variable names: its stores and loads stay as they are.
bool volatile_memory(const Record* m) {
    const Record* base = is_memory(m) ? static_cast<const il::Lgs*>(m)->link : nullptr;
    return base && base->kind == il::kind::kVar &&
           (static_cast<const il::Var*>(base)->flags & il::var_flag::kVolatile);
}

bool same_memory(const Record* x, const Record* y) {
    if (!is_memory(x) || !is_memory(y) || x->kind != y->kind || x->type != y->type) return false;
    const auto* a = static_cast<const il::Lgs*>(x);
    const auto* b = static_cast<const il::Lgs*>(y);
    return a->link == b->link && a->displacement == b->displacement && a->first == b->first &&
           a->second == b->second && a->third == b->third && a->mode == b->mode && a->alignment == b->alignment;
}

// A popping REAL(8) store followed by a load of the same place keeps the
// value: the store does not pop and the load becomes a plain copy. An SSE2
// gen between them (which may store the place) keeps the load.
void forward_stores(il::Oud* b) {
    std::vector<Gen*> gens = gens_of(b);
    for (Gen* store : gens) {
        if (store->opcode != opc::kStore || store->type != il::type::kR8 || !store->extra ||
            !(store->extra->bytes[1] & hdi_flag::kPop) || !is_fstd(store->operand(2)) ||
            volatile_memory(store->operand(1)))
            continue;
        Gen* load = nullptr;
        for (Record* r = store->link; r && r != b->end; r = r->link) {
            if (r->kind != il::kind::kGen) continue;
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == opc::kCont ||
                (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kMarker))
                continue;
            load = g;
            break;
        }
        if (!load || (load->flags & kSse2Mark) || load->opcode != opc::kLoad || load->type != il::type::kR8 ||
            !is_fstd(load->operand(1)) || !same_memory(store->operand(1), load->operand(2)))
            continue;
        store->extra->bytes[1] &= static_cast<std::uint8_t>(~hdi_flag::kPop);
        load->opcode = opc::kMove;
        load->operand(2) = store->operand(2);
        set_registers(load, 1, reg::kSt0);
        set_registers(load, 2, reg::kSt0);
        load->extra->bytes[1] = hdi_flag::kReverse;
    }
}

// ---- consumable operands ---------------------------------------------------------------

Std* copy_before(Gen* g, Record* v, LastUses& last) {
    Std* c = il::new_std(static_cast<il::ValueTypeCode>(v->type));
    make_gen(opc::kMove, v->type, before(g), c, v);
    last[c] = g;
    return c;
}

// A move after the gen that consumes the value (pops it).
void consume_after(Gen* g, Record* v, LastUses& last) {
    Std* dead = il::new_std(static_cast<il::ValueTypeCode>(v->type));
    last[v] = make_gen(opc::kMove, v->type, after(g), dead, v);
}

// `kept`: values left on the stack at the block's end, never popped.
void make_consumable(il::Oud* b, const std::unordered_set<const void*>& kept) {
    LastUses last = last_uses(b);
    auto used = [&](const Record* v) { return last.count(v) || kept.count(v); };
    auto dies = [&](const Record* v, const Gen* g) {
        auto it = last.find(v);
        return it != last.end() && it->second == g;
    };
    for (Gen* g : gens_of(b)) {
        const int op = g->opcode;
        if (op == opc::kCont || g->vector_length > 1 || !floating_gen(g)) continue;
        Record*& second = g->operand(2);
        if (is_arithmetic(op)) {
            Record*& third = g->operand(3);
            bool live = (is_fstd(second) && dies(second, g)) || (is_fstd(third) && dies(third, g));
            if (!live) {
                if (is_fstd(second) && second == third) {
                    second = third = copy_before(g, second, last);
                } else if (is_fstd(second)) {
                    second = copy_before(g, second, last);
                } else if (is_fstd(third)) {
                    third = copy_before(g, third, last);
                }
            }
        } else if (is_fix(op) || is_pair_result(op) || op == opc::kCvstore ||
                   (op == opc::kStore && is_extended(g->type))) {
            if (is_fstd(second) && !dies(second, g)) second = copy_before(g, second, last);
            Record* pair = g->operand(1);
            if (is_pair_result(op) && pair && pair->kind == il::kind::kCtd) {
                // Unused results are popped: the second (on top) first.
                auto* parts = static_cast<il::Ctd*>(pair);
                if (is_fstd(parts->first) && !last.count(parts->first)) consume_after(g, parts->first, last);
                if (is_fstd(parts->second) && !last.count(parts->second)) consume_after(g, parts->second, last);
                continue;
            }
        } else if (is_two_stack(op)) {
            Record*& third = g->operand(3);
            if (is_fstd(second) && !dies(second, g)) second = copy_before(g, second, last);
            if (is_fstd(third) && (!dies(third, g) || third == second)) third = copy_before(g, third, last);
        } else if (is_remainder(op)) {
            Record* third = g->operand(3);
            if (is_fstd(second) && (!dies(second, g) || second == third)) second = copy_before(g, second, last);
            if (is_fstd(third) && dies(third, g)) consume_after(g, third, last);
        } else if (is_float_move(op) && second && second->kind == il::kind::kCtd) {
            auto* pair = static_cast<il::Ctd*>(second);
            if (is_fstd(pair->first) && (!dies(pair->first, g) || pair->first == pair->second))
                pair->first = copy_before(g, pair->first, last);
            if (is_fstd(pair->second) && dies(pair->second, g)) consume_after(g, pair->second, last);
        } else if (is_call(op) && (one_argument_helper(helper_code(g)) || two_argument_helper(helper_code(g)))) {
            Record* previous = nullptr;
            for_each_source(g, [&](Record*& r) {
                if (is_fstd(r) && (!dies(r, g) || r == previous)) r = copy_before(g, r, last);
                if (is_fstd(r)) previous = r;
            });
        } else if (is_move(op)) {
            Record* destination = g->operand(1);
            if (is_fstd(destination) && !used(destination)) {
                if ((second && second->kind == il::kind::kCnt) || (is_fstd(second) && !dies(second, g)))
                    g->opcode = opc::kCont;
            }
            continue;
        }
        Record* result = defines_result(g) ? g->operand(1) : nullptr;
        if (is_fstd(result) && !used(result)) consume_after(g, result, last);
    }
}

// ---- allocation ------------------------------------------------------------------------

constexpr int kAnd = 560;

// The condition users' opcodes after a reversed compare.
int mirrored(int op) {
    static const int kPairs[][2] = {
        {564, 566}, {565, 567}, {568, 571}, {569, 572}, {570, 573},  // setltu .. setne
        {656, 658}, {657, 659}, {672, 675}, {673, 676}, {674, 677},  // bltucc .. bnecc
        {680, 682}, {681, 683}, {684, 686}, {685, 687}};             // fbltcc .. fbultcc
    for (const auto& p : kPairs) {
        if (op == p[0]) return p[1];
        if (op == p[1]) return p[0];
    }
    return op;
}

struct SpillSlot {
    int type;
    std::int32_t offset;
    bool in_use;
};

class BlockAllocator {
public:
    BlockAllocator(Procedure& p, il::Oud* b, StackModel& m, bool real, std::vector<Record*>* live_at_call = nullptr)
        : p_(p), b_(b), m_(m), real_(real), last_(last_uses(b)), live_at_call_(live_at_call) {}

    void run() {
        m_.clear();
        if (auto it = p_.entry_values.find(b_); it != p_.entry_values.end())
            for (Record* v : it->second) push(v);
        for (Gen* g : gens_of(b_)) {
            step(g);
            if (live_at_call_ && !live_at_call_->empty()) return;
        }
        arrange_exit_values();
    }

private:
    bool dies(const Record* v, const Gen* g) const {
        auto it = last_.find(v);
        return it != last_.end() && it->second == g;
    }
    bool unused(const Record* v) const { return !last_.count(v) && !p_.kept_values.count(v); }
    void field(Gen* g, int k, int position) {
        if (real_) set_registers(g, k, reg::kSt0 + position);
    }
    void flags(Gen* g, std::uint8_t f) {
        if (real_ && g->extra) g->extra->bytes[1] |= f;
    }
    void cont(Gen* g) {
        if (real_) g->opcode = opc::kCont;
    }
    int position(Gen* g, const Record* v, const char* message) {
        int i = m_.position(v);
        if (i < 0) fail(message, g);
        return i;
    }
    // An xch before the gen brings the value to the top.
    void to_top(Gen* g, Record* v, const char* message) {
        int i = position(g, v, message);
        if (i == 0) return;
        if (real_) {
            auto* top = static_cast<Record*>(m_.top());
            Gen* x = make_gen(opc::kXch, v->type, before(g), top, v);
            set_registers(x, 1, reg::kSt0);
            set_registers(x, 2, reg::kSt0 + i);
        }
        m_.exchange(i);
    }
    void push(Record* v) { m_.push(v); }

    void step(Gen* g) {
        const int op = g->opcode;
        const std::uint8_t f = il::opcode_property_table[static_cast<std::size_t>(op)].flags;
        if (op == opc::kSid) {
            const Record* r = g->operand(1);
            if (r && r->kind == il::kind::kCnt) line_ = static_cast<int>(static_cast<const il::Cnt*>(r)->word(0));
            return;
        }
        if (op == opc::kCont || (f & il::opflag::kMarker) || g->vector_length > 1) return;
        if (op == opc::kCall || op == opc::kVcallpe) return call(g);
        if (op == opc::kReturn) return leave(g);
        if (f & il::opflag::kControl) return;
        if (!floating_gen(g)) return;
        if (op == opc::kLoad || op == opc::kCvload) return load(g);
        if (op == opc::kStore || op == opc::kCvstore) return store(g);
        if (is_move(op)) return move(g);
        if (is_arithmetic(op)) return arithmetic(g);
        if (is_fix(op)) return fix(g);
        if (op == opc::kCmp || op == opc::kFcmpi) return compare(g);
        if (is_two_stack(op)) return two_stack(g);
        if (is_pair_result(op)) return pair_result(g);
        if (is_remainder(op)) return remainder(g);
        if (is_float_move(op)) return conditional_move(g);
        fail("local unknown lgh ", g);
    }

    void call(Gen* g) {
        const int code = helper_code(g);
        std::vector<Record*> arguments;
        for_each_source(g, [&](Record*& r) {
            if (is_fstd(r)) arguments.push_back(r);
        });
        if (one_argument_helper(code) && arguments.size() == 1) {
            Record* v = arguments[0];
            if (!dies(v, g)) fail("call not dead", g);
            to_top(g, v, "call not dead");
            m_.pop();
        } else if (two_argument_helper(code) && arguments.size() == 2) {
            Record *a = arguments[0], *b = arguments[1];
            if (m_.position(a) < 0 || m_.position(b) < 0) fail("fdiv not on reg", g);
            if (!dies(a, g)) fail("fdiv not dead1", g);
            if (!dies(b, g)) fail("fdiv not dead2", g);
            if (m_.position(a) != 1 || m_.position(b) != 0) {
                to_top(g, a, "fdiv not on reg");
                exchange_before(g, 1);
                if (m_.position(b) != 0) to_top(g, b, "fdiv not on reg");
            }
            m_.pop();
            m_.pop();
        } else if (!arguments.empty()) {
            fail("local unknown lgh ", g);
        }
        if (!(code && keeps_stack(code)) && !m_.empty() && live_at_call_) {
            // The values a call would find on the stack go to memory first.
            for (int i = 0; i < m_.depth(); ++i) live_at_call_->push_back(static_cast<Record*>(m_.below_top(i)));
            return;
        }
        if (!(code && keeps_stack(code)) && !m_.empty()) {
            char text[96];
            std::snprintf(text, sizeof text, "not empty stack on call line=%d obj=0x%8.8x", line_,
                          static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(m_.top())));
            fail(text, g);
        }
        Record* result = g->operand(1);
        if (is_fstd(result)) {
            push(result);
            field(g, 1, 0);
        }
    }
    void leave(Gen* g) {
        Record* value = g->operand(1);
        if (!is_fstd(value)) return;
        to_top(g, value, "return not on reg");
        field(g, 1, 0);
        m_.pop();
    }
    void load(Gen* g) {
        Record* result = g->operand(1);
        if (!is_fstd(result)) return;
        push(result);
        field(g, 1, 0);
    }
    void store(Gen* g) {
        Record* source = g->operand(2);
        if (!is_fstd(source)) return;
        to_top(g, source, "store not on reg");
        field(g, 2, 0);
        if (dies(source, g)) {
            flags(g, hdi_flag::kPop);
            m_.pop();
        } else if (g->opcode == opc::kCvstore) {
            fail("can not no-popup i8 cvstore", g);
        } else if (is_extended(g->type)) {
            fail("can not no-popup r10 store", g);
        }
    }
    void move(Gen* g) {
        Record* destination = g->operand(1);
        Record* source = g->operand(2);
        if (source && source->kind == il::kind::kCnt) {
            if (!is_fstd(destination)) fail("move cnt not std", g);
            if (unused(destination)) return cont(g);
            push(destination);
            field(g, 1, 0);
            return;
        }
        if (!is_fstd(source) || !is_fstd(destination)) fail("local unknown lgh ", g);
        if (dies(source, g)) {
            int i = position(g, source, "move prg std not on reg");
            if (!unused(destination)) {
                m_.replace(i, destination);
                return cont(g);
            }
            // The value ends here: fstp st(0).
            to_top(g, source, "move prg std not on reg");
            field(g, 1, 0);
            field(g, 2, 0);
            flags(g, hdi_flag::kPop | hdi_flag::kReverse);
            m_.pop();
            return;
        }
        int i = position(g, source, "move prg not on reg");
        if (unused(destination)) return cont(g);
        field(g, 1, 0);
        field(g, 2, i);
        push(destination);
    }
    void arithmetic(Gen* g) {
        Record* result = g->operand(1);
        Record* a = g->operand(2);
        Record* b = g->operand(3);
        if (!is_fstd(a) || !is_fstd(result)) fail("local unknown lgh ", g);
        const bool b_register = is_fstd(b);
        const bool da = dies(a, g);
        const bool db = b_register && dies(b, g);
        auto finish = [&](int r, int pa, int pb, bool pop) {
            field(g, 1, r);
            field(g, 2, pa);
            if (b_register) field(g, 3, pb);
            if (r != pa) flags(g, hdi_flag::kReverse);
            if (pop) {
                if (pa != 0 && pb != 0) fail("popup", g);
                flags(g, hdi_flag::kPop);
            }
        };
        if (a == b) {
            if (!da) fail("local unknown lgh ", g);
            to_top(g, a, "add not on reg");
            finish(0, 0, 0, false);
            m_.replace(0, result);
            return;
        }
        if (da && db) {
            if (m_.position(a) != 0 && m_.position(b) != 0) to_top(g, a, "add not on reg");
            int pa = position(g, a, "add not on reg"), pb = position(g, b, "add not on reg");
            if (pa == 0) {
                finish(pb, 0, pb, true);
                m_.replace(pb, result);
            } else {
                finish(pa, pa, 0, true);
                m_.replace(pa, result);
            }
            m_.pop();
            return;
        }
        if (db) {
            if (position(g, a, "add not on reg") == 0) {
                int pb = position(g, b, "add not on reg");
                finish(pb, 0, pb, false);
                m_.replace(pb, result);
            } else {
                to_top(g, b, "add not on reg");
                finish(0, position(g, a, "add not on reg"), 0, false);
                m_.replace(0, result);
            }
            return;
        }
        if (!da) fail("local unknown lgh ", g);
        if (b_register && position(g, b, "add not on reg") == 0) {
            int pa = position(g, a, "add not on reg");
            finish(pa, pa, 0, false);
            m_.replace(pa, result);
            return;
        }
        to_top(g, a, "add not on reg");
        finish(0, 0, b_register ? position(g, b, "add not on reg") : 0, false);
        m_.replace(0, result);
    }
    void fix(Gen* g) {
        Record* source = g->operand(2);
        if (!is_fstd(source)) fail("fix reg not std", g);
        if (!dies(source, g)) fail("fix reg not dead", g);
        to_top(g, source, "fix reg not std");
        field(g, 1, 0);
        field(g, 2, 0);
        m_.replace(0, g->operand(1));
    }
    // A value that dies at the gen without being consumed by it: an xch and
    // fstp st(0) after the gen.
    void consume(Gen* g, Record* v) {
        int i = position(g, v, "cmp not on reg");
        if (real_) {
            Gen* pop = make_gen(opc::kMove, v->type, after(g), il::new_std(static_cast<il::ValueTypeCode>(v->type)), v);
            set_registers(pop, 1, reg::kSt0);
            set_registers(pop, 2, reg::kSt0);
            pop->extra->bytes[1] |= hdi_flag::kPop | hdi_flag::kReverse;
            if (i) {
                Gen* x = make_gen(opc::kXch, v->type, after(g), static_cast<Record*>(m_.top()), v);
                set_registers(x, 1, reg::kSt0);
                set_registers(x, 2, reg::kSt0 + i);
            }
        }
        m_.exchange(i);
        m_.pop();
    }
    void compare(Gen* g) {
        Record* a = g->operand(2);
        Record* b = g->operand(3);
        if (!is_fstd(a)) fail("can not rev FCMP", g);
        position(g, a, "cmp not on reg");
        const bool b_register = is_fstd(b);
        if (b_register) position(g, b, "cmp not on reg");
        // Under I the compare may be reversed instead of exchanged, a dying
        // operand going to the top to be popped.
        bool reversed = false;
        if (fra_settings().I && b_register && a != b && m_.position(a) != 0 && mirrorable(g)) {
            bool b_top = m_.position(b) == 0;
            reversed = (b_top && (dies(b, g) || !dies(a, g))) || (dies(b, g) && !dies(a, g));
        }
        Record* top = reversed ? b : a;
        Record* other = reversed ? a : b;
        to_top(g, top, "can not rev FCMP");
        if (reversed && real_) {
            g->operand(2) = top;
            g->operand(3) = other;
            mirror_users(g);
        }
        field(g, 2, 0);
        const bool other_dies = b_register && other != top && dies(other, g);
        if (b_register) field(g, 3, m_.position(other));
        if (dies(top, g)) {
            m_.pop();
            if (other_dies && m_.position(other) == 0 && g->opcode == opc::kCmp) {
                flags(g, hdi_flag::kPopTwice);
                m_.pop();
                return;
            }
            flags(g, hdi_flag::kPop);
        }
        if (other_dies) consume(g, other);
    }
    // Whether every user of the compare's result up to the next compare
    // reads a floating condition, which a reversed compare mirrors (the
    // status word and integer conditions are left to the unreversed form).
    // Of the conditional moves only movefeq and movefne: an unordered compare
    // sets the carry the others test whichever operand comes first.
    bool mirrorable(Gen* compare) {
        Record* result = compare->operand(1);
        for (Record* r = compare->link; r && r != b_->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            const int op = g->opcode;
            if (op == opc::kCmp || op == opc::kFcmpi) return true;
            if (op == 728) return false;  // nstsw
            bool user = false;
            for (int k = 1; k <= il::operand_count(op); ++k) user = user || (result && g->operand(k) == result);
            if (user && !(op >= 678 && op <= 687) && op != opc::kMovefeq && op != opc::kMovefne) return false;
        }
        return true;
    }
    // After a reversed compare the users of its result read the mirrored
    // condition, up to the next compare.
    void mirror_users(Gen* compare) {
        Record* result = compare->operand(1);
        if (!result) return;
        for (Record* r = compare->link; r && r != b_->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == opc::kCmp || g->opcode == opc::kFcmpi) return;
            bool user = false;
            for (int k = 1; k <= il::operand_count(g->opcode); ++k) user = user || g->operand(k) == result;
            if (!user) continue;
            if (g->opcode == kAnd) {
                il::Record*& mask = g->operand(3);
                if (mask && mask->kind == il::kind::kCnt) {
                    std::uint32_t w = static_cast<il::Cnt*>(mask)->word(0);
                    if (w == 0x4000) return;
                    if (w == 0x4100 || w == 0x100)
                        mask = il::make_il_constant(static_cast<il::ValueTypeCode>(mask->type), 0, w ^ 0x4000);
                }
                continue;
            }
            g->opcode = static_cast<std::int16_t>(mirrored(g->opcode));
        }
    }
    // sincos, tan, separate: the first result replaces the operand at the
    // top, the second is pushed.
    void pair_result(Gen* g) {
        Record* pair = g->operand(1);
        Record* source = g->operand(2);
        if (!pair || pair->kind != il::kind::kCtd) fail("local unknown lgh ", g);
        auto* parts = static_cast<il::Ctd*>(pair);
        if (!is_fstd(source)) fail("fix reg not std", g);
        if (!dies(source, g)) fail("fix reg not dead", g);
        if (!is_fstd(parts->first) || !is_fstd(parts->second) || unused(parts->second)) fail("tan reg dead", g);
        to_top(g, source, "fix reg not std");
        m_.replace(0, parts->first);
        push(parts->second);
    }
    void two_stack(Gen* g) {
        Record* a = g->operand(2);
        Record* b = g->operand(3);
        if (!is_fstd(a) || !is_fstd(b)) fail("atan not on reg", g);
        if (!dies(a, g)) fail("atan not dead2", g);
        if (!dies(b, g)) fail("atan not dead3", g);
        // The second operand to st(1), the third to st(0).
        if (m_.position(a) != 1 || m_.position(b) != 0) {
            to_top(g, a, "atan not on reg");
            exchange_before(g, 1);
            if (m_.position(b) != 0) to_top(g, b, "atan not on reg");
        }
        field(g, 1, 1);
        field(g, 2, 1);
        field(g, 3, 0);
        m_.pop();
        m_.replace(0, g->operand(1));
    }
    void remainder(Gen* g) {
        Record* a = g->operand(2);
        Record* b = g->operand(3);
        if (!is_fstd(a) || !is_fstd(b)) fail("scale not on reg", g);
        if (!dies(a, g)) fail("scale not dead", g);
        // The third operand to st(1), the second to st(0).
        position(g, a, "scale not on reg");
        if (m_.position(a) != 0 || m_.position(b) != 1) {
            to_top(g, b, "scale not on reg");
            exchange_before(g, 1);
            if (m_.position(a) != 0) to_top(g, a, "scale not on reg");
        }
        field(g, 1, 0);
        field(g, 2, 0);
        field(g, 3, 1);
        m_.replace(0, g->operand(1));
    }
    void conditional_move(Gen* g) {
        Record* pair = g->operand(2);
        if (!pair || pair->kind != il::kind::kCtd) fail("movecc not on reg", g);
        auto* p = static_cast<il::Ctd*>(pair);
        if (!is_fstd(p->first) || !is_fstd(p->second)) fail("movecc not on reg", g);
        position(g, p->second, "movecc not on reg");
        to_top(g, p->first, "movecc not on reg");
        field(g, 1, 0);
        if (real_) set_registers(g, 2, reg::kSt0, reg::kSt0 + m_.position(p->second));
        m_.replace(0, g->operand(1));
    }
    // The values the block leaves on the stack, exchanged into their order
    // (the first at the bottom) before its closing branches.
    void arrange_exit_values() {
        auto it = p_.exit_values.find(b_);
        const int n = it == p_.exit_values.end() ? 0 : static_cast<int>(it->second.size());
        if (m_.depth() != n) fail("not empty stack at block end", b_->end);
        if (!n) return;
        Gen* closing = closing_gen(b_);
        for (int t = n - 1; t >= 0; --t) {
            Record* v = it->second[static_cast<std::size_t>(n - 1 - t)];
            const int i = m_.position(v);
            if (i < 0) fail("not empty stack at block end", b_->end);
            if (i == t) continue;
            if (i) exchange_before(closing, i);
            exchange_before(closing, t);
        }
    }

    // An xch of the top with position i before the gen.
    void exchange_before(Gen* g, int i) {
        if (i >= m_.depth()) fail("local unknown lgh ", g);
        if (real_) {
            auto* top = static_cast<Record*>(m_.top());
            auto* other = static_cast<Record*>(m_.below_top(i));
            Gen* x = make_gen(opc::kXch, top->type, before(g), top, other);
            set_registers(x, 1, reg::kSt0);
            set_registers(x, 2, reg::kSt0 + i);
        }
        m_.exchange(i);
    }

    Procedure& p_;
    il::Oud* b_;
    StackModel& m_;
    bool real_;
    LastUses last_;
    std::vector<Record*>* live_at_call_;  // the probe run's: values on the stack at a call
    int line_ = 0;
};

// In an optimised procedure a value loaded from an address without
// register parts, whose memory nothing may write before its last use, is
// loaded again at each use instead of spilled.
bool rematerialise(il::Oud* b, Gen* definition, Record* v) {
    Record* m = definition->operand(2);
    if (definition->opcode != opc::kLoad || !is_memory(m) ||
        (definition->type != il::type::kR4 && definition->type != il::type::kR8))
        return false;
    auto* memory = static_cast<il::Lgs*>(m);
    auto register_part = [](const Record* r) {
        return r && (r->kind == il::kind::kStd || r->kind == il::kind::kPrg || r->kind == il::kind::kCtd);
    };
    if (register_part(memory->first) || register_part(memory->second)) return false;
    LastUses last = last_uses(b);
    auto it = last.find(v);
    if (it == last.end()) return false;
    for (Record* r = definition->link; r && r != it->second; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == opc::kCont ||
            (il::opcode_property_table[static_cast<std::size_t>(g->opcode)].flags & il::opflag::kMarker))
            continue;
        if (stops_search(g, memory)) return false;
    }
    for (Record* r = definition->link; r; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        Std* reload = nullptr;
        for_each_source(g, [&](Record*& x) {
            if (x != v) return;
            if (!reload) {
                reload = il::new_std(static_cast<il::ValueTypeCode>(v->type));
                make_gen(opc::kLoad, definition->type, before(g), reload, il::copy_lgs(memory));
            }
            x = reload;
        });
        if (g == it->second) break;
    }
    definition->opcode = opc::kCont;
    return true;
}

// Spills the value to a frame slot: a store after its definition and a
// load before each other use.
void spill_value(Procedure& p, il::Oud* b, Record* v, std::vector<SpillSlot>& cache) {
    Gen* definition = nullptr;
    for (Gen* g : gens_of(b))
        if (g->opcode != opc::kCont && defines_result(g) && g->operand(1) == v) definition = g;
    // A value found on the stack at the block's start is stored first thing.
    const auto entry = p.entry_values.find(b);
    const bool on_entry = !definition && entry != p.entry_values.end() &&
                          std::find(entry->second.begin(), entry->second.end(), v) != entry->second.end();
    if (!definition && !on_entry) fail("spill value without definition", nullptr);
    if (definition && p.optimised && rematerialise(b, definition, v)) return;
    // A global value keeps the stack's precision in memory.
    const int type = p.global_values.count(v) ? il::type::kR16 : spill_type(v->type);
    SpillSlot* slot = nullptr;
    for (SpillSlot& s : cache)
        if (s.type == type && !s.in_use) slot = &s;
    if (!slot) {
        cache.push_back({type, allocate_frame_slot(p.unit, slot_code(type)), false});
        slot = &cache.back();
    }
    slot->in_use = true;
    const il::ListPosition at = definition ? after(definition) : il::ListPosition(static_cast<Record*>(b->begin));
    Gen* stored = make_gen(opc::kStore, type, at, frame_operand(p.unit, type, slot->offset), v);
    for (Gen* g : gens_of(b)) {
        if (g == stored || g->opcode == opc::kCont) continue;
        Std* reload = nullptr;
        for_each_source(g, [&](Record*& r) {
            if (r != v) return;
            if (!reload) {
                reload = il::new_std(static_cast<il::ValueTypeCode>(v->type));
                make_gen(opc::kLoad, type, before(g), reload, frame_operand(p.unit, type, slot->offset));
                if (p.global_values.count(v)) p.global_values.insert(reload);
            }
            r = reload;
        });
    }
}

// ---- loop-end scheduling (letter s) ----------------------------------------------------

int block_line(il::Oud* b);

bool loop_branch(int op) { return (op >= 656 && op <= 661) || (op >= 672 && op <= 677); }
bool integer_step(Gen* g) {
    if ((g->opcode != opc::kAdd && g->opcode != opc::kCmp) || g->type != il::type::kI4 || (g->flags & kSse2Mark))
        return false;
    // A memory operand may read what the store writes.
    for (int k = il::operand_count(g->opcode); k >= 1; --k)
        if (g->operand(k) && il::is_lgs_kind(g->operand(k)->kind)) return false;
    return true;
}

// A REAL store followed only by INTEGER(4) adds and compares of register
// values and constants and one
// conditional branch moves down to just before the branch, when no add in
// between changes its index or, but by one constant step that its
// displacement takes back, its base. A store to a VOLATILE variable stays.
bool schedule_loop_end(il::Oud* b) {
    // Every gen: the SSE2 phase's among them stop the walk.
    std::vector<Gen*> gens;
    for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link)
        if (r->kind == il::kind::kGen) gens.push_back(static_cast<Gen*>(r));
    Gen* branch = nullptr;
    std::size_t i = gens.size();
    while (i-- > 0) {
        Gen* g = gens[i];
        const int op = g->opcode;
        if (op == opc::kCont || (il::opcode_property_table[static_cast<std::size_t>(op)].flags & il::opflag::kMarker))
            continue;
        if (loop_branch(op) && !branch) {
            branch = g;
            continue;
        }
        if (integer_step(g)) continue;
        break;
    }
    if (!branch || i >= gens.size()) return false;
    Gen* store = gens[i];
    if (store->opcode != opc::kStore || (store->flags & kSse2Mark) || (store->type != il::type::kR4 && store->type != il::type::kR8) ||
        !is_memory(store->operand(1)))
        return false;
    auto* memory = static_cast<il::Lgs*>(store->operand(1));
    if (volatile_memory(memory)) return false;
    Record* base = memory->second;
    Record* index = memory->first;
    std::int32_t step = 0;
    bool stepped = false;
    for (std::size_t k = i + 1; k < gens.size() && gens[k] != branch; ++k) {
        Gen* g = gens[k];
        if (g->opcode != opc::kAdd) continue;
        Record* result = g->operand(1);
        if (!result) continue;
        if (result == index) return false;
        if (result != base) continue;
        const Record* c = g->operand(3);
        if (stepped || g->operand(2) != base || !c || c->kind != il::kind::kCnt) return false;
        stepped = true;
        step = static_cast<std::int32_t>(static_cast<const il::Cnt*>(c)->word(0));
    }
    il::unlink_gen(store);
    il::insert_gen_after(store, il::ListPosition(branch->previous));
    if (step) {
        // The reference may be shared: the store gets its own.
        il::Lgs* moved = il::copy_lgs(memory);
        moved->displacement -= step;
        store->operand(1) = moved;
    }
    return true;
}

// The blocks of each loop region whose ways out are entered only from it.
void schedule_loop_ends(Procedure& p) {
    RegionFlow f = region_flow_of(p.unit);
    if (!f.root || !f.flow.known) return;
    for (il::Scr* r : f.regions) {
        if (!r->back_target || !closed_loop(r, f.preds, f.flow)) continue;
        for (il::Oud* m = r->first_member; m; m = m->next_in_region)
            if (m->region == r && schedule_loop_end(m) && fra_settings().d)
                std::fprintf(il::get_dump_stream(), " Schedule line %d\n", block_line(m));
    }
}

// Loads and stores of the extended spill type become 80-bit ones.
void retype_extended(il::Oud* b) {
    for (Gen* g : gens_of(b)) {
        if ((g->opcode != opc::kLoad && g->opcode != opc::kStore) || g->type != il::type::kR16) continue;
        g->type = il::type::kR10;
        Record* m = g->operand(g->opcode == opc::kLoad ? 2 : 1);
        if (m && (m->kind == il::kind::kBxd || m->kind == il::kind::kAxd)) m->type = il::type::kR10;
    }
}

// The source line of the block's first sid marker that carries one, else of its begin marker.
int block_line(il::Oud* b) {
    auto line = [](const Record* r) {
        return r && r->kind == il::kind::kCnt ? static_cast<int>(static_cast<const il::Cnt*>(r)->word(0)) : 0;
    };
    for (Gen* g : gens_of(b))
        if (g->opcode == opc::kSid && line(g->operand(1))) return line(g->operand(1));
    // The begin marker's line otherwise.
    return b->begin ? line(b->begin_marker()->operand(1)) : 0;
}

}  // namespace

// ---- the stack model -------------------------------------------------------------------

void StackModel::clear() {
    depth_ = 0;
    highest_ = 0;
}
void StackModel::push(void* value) {
    if (depth_ >= kCapacity - 1) il::report_internal_error(kFraInternalError);
    values_[depth_++] = value;
    if (depth_ > highest_) {
        highest_ = depth_;
        for (int i = 0; i < depth_; ++i) snapshot_[i] = values_[i];
    }
}
void StackModel::pop() {
    if (depth_ == 0) il::report_internal_error(kFraInternalError);
    --depth_;
}
void* StackModel::top() const { return depth_ ? values_[depth_ - 1] : nullptr; }
void* StackModel::below_top(int i) const { return i < depth_ ? values_[depth_ - 1 - i] : nullptr; }
int StackModel::position(const void* value) const {
    for (int i = 0; i < depth_; ++i)
        if (values_[depth_ - 1 - i] == value) return i;
    return -1;
}
void StackModel::exchange(int i) {
    if (i < 0 || i >= depth_) il::report_internal_error(kFraInternalError);
    std::swap(values_[depth_ - 1], values_[depth_ - 1 - i]);
}
void StackModel::replace(int i, void* value) {
    if (i < 0 || i >= depth_) il::report_internal_error(kFraInternalError);
    values_[depth_ - 1 - i] = value;
}

// ---- the procedure's steps --------------------------------------------------------------

int spill_type(int type) {
    const FraSettings& s = fra_settings();
    if (type == il::type::kR10) return il::type::kR10;
    if (s.Q) return il::type::kR16;
    if (s.S) return type;
    return type == il::type::kR8 ? il::type::kR8 : il::type::kR16;
}

void collect_temporaries(Procedure& p) {
    for (il::Oud* b = p.unit->first_block; b; b = static_cast<il::Oud*>(b->link))
        for (Record* r = b->begin ? b->begin->link : nullptr; r && r != b->end; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (r->kind != il::kind::kGen || !(g->flags & kSse2Mark)) continue;
            auto note = [&](Record*& x) {
                if (is_fprg(x)) p.sse2_values.insert(x);
            };
            for_each_source(g, note);
            for_each_result(g, note);
        }
    il::Prg** link = &p.unit->prgs;
    while (*link) {
        il::Prg* prg = *link;
        if (is_fprg(prg) && !p.sse2_values.count(prg)) {
            p.temporaries.emplace(prg, 0);
            *link = static_cast<il::Prg*>(prg->link);
            prg->link = nullptr;
        } else {
            link = reinterpret_cast<il::Prg**>(&prg->link);
        }
    }
}

void plan_globals(Procedure& p) {
    if (!p.optimised) return;
    RegionFlow f = region_flow_of(p.unit);
    if (!f.root || !f.flow.known) return;
    il::Scr* root = f.root;
    BlockFlow& flow = f.flow;
    BlockPredecessors& preds = f.preds;
    const std::vector<il::Scr*>& regions = f.regions;
    // Innermost loops keep values on the stack; a procedure without loops
    // and of more than one block keeps them through all its blocks.
    const bool loopless = !root->first_child && root->first_member && root->first_member->next_in_region;
    auto innermost = [&](const il::Scr* r) {
        return r == root ? loopless : r->back_target && !r->first_child;
    };
    // The weights summed and the NG marks joined over the procedure's regions.
    std::unordered_map<il::Prg*, Candidate> whole;
    for (il::Scr* r : regions)
        if (innermost(r))
            for (const Candidate& c : weigh_candidates(p, r, flow, preds)) {
                Candidate& w = whole.emplace(c.prg, Candidate{c.prg, 0, false}).first->second;
                w.weight += c.weight;
                w.not_global = w.not_global || c.not_global;
            }
    std::size_t positive = 0;
    bool any_not_global = false;
    for (const auto& [q, c] : whole) {
        positive += !c.not_global && c.weight > 0;
        any_not_global = any_not_global || c.not_global;
    }
    // Seven for every loop when no value is NG and at most seven weigh, four
    // otherwise. A procedure without loops carries its list through every
    // block, each block's own arithmetic beside it, so it keeps four: seven
    // left one register, and a block needing two could not be allocated.
    const std::size_t limit = !any_not_global && positive <= kProcedureGlobals ? kProcedureGlobals : kRegionGlobals;
    if (fra_settings().d) {
        std::FILE* f = il::get_dump_stream();
        std::fprintf(f, " pud candidate list %d :", static_cast<int>(whole.size()));
        std::vector<const Candidate*> listed;
        for (const auto& [q, c] : whole) listed.push_back(&c);
        std::sort(listed.begin(), listed.end(), [](const Candidate* a, const Candidate* b) {
            return a->prg->coordinate_id < b->prg->coordinate_id;
        });
        for (const Candidate* c : listed)
            std::fprintf(f, " prg(0x%8.8x)/%ld%s", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c->prg)),
                         static_cast<long>(c->weight), c->not_global ? "/NG" : "");
        std::fputc('\n', f);
    }
    for (il::Scr* r : regions) {
        if (!innermost(r)) continue;
        std::vector<il::Oud*> body, entering, left_for;
        std::vector<Edge> splits;
        if (!region_blocks(r, flow, preds, body, entering, left_for, splits, r == root)) continue;
        bool taken = false;
        for (const auto* list : {&body, &entering, &left_for})
            for (il::Oud* b : *list) taken = taken || p.roles.count(b);
        if (taken) continue;
        // The procedure's list is carried through every block it holds: a
        // block whose calls need an empty stack cannot carry it.
        if (r == root && std::any_of(body.begin(), body.end(), calls_with_empty_stack)) continue;
        std::vector<Candidate> candidates = weigh_candidates(p, r, flow, preds);
        if (fra_settings().d) {
            std::FILE* f = il::get_dump_stream();
            std::fprintf(f, " candidate list :");
            for (const Candidate& c : candidates)
                std::fprintf(f, " prg(0x%8.8x)/%ld%s", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.prg)),
                             static_cast<long>(c.weight), c.not_global ? "/NG" : "");
            std::fputc('\n', f);
        }
        // The procedure's values need not be live where it starts.
        std::vector<Candidate> chosen = choose_globals(std::move(candidates), r == root ? std::vector<il::Oud*>{} : entering,
                                                       r == root ? kRegionGlobals : limit);
        if (chosen.empty()) continue;
        split_edges(p.unit, splits, flow, preds, left_for);
        std::vector<il::Prg*> globals;
        for (const Candidate& c : chosen) globals.push_back(c.prg);
        p.region_globals.push_back(std::move(globals));
        const std::vector<il::Prg*>* list = &p.region_globals.back();
        for (il::Oud* b : body) p.roles[b] = {Procedure::Role::kBody, list};
        for (il::Oud* b : entering) p.roles[b] = {Procedure::Role::kEntry, list};
        for (il::Oud* b : left_for) p.roles[b] = {Procedure::Role::kExit, list};
        if (fra_settings().d) {
            std::FILE* f = il::get_dump_stream();
            std::fprintf(f, " dump scr(0x%8.8x):", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(r)));
            std::fprintf(f, " line %d global : \n", block_line(r->first_member));
            for (const Candidate& c : chosen)
                std::fprintf(f, "  prg(0x%8.8x)/%ld\n",
                             static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(c.prg)),
                             static_cast<long>(c.weight));
        }
    }
}

void allocate_block(Procedure& p, il::Oud* block) {
    static StackModel model;
    std::vector<SpillSlot> cache;
    const FraSettings& s = fra_settings();
    auto role = p.roles.find(block);
    if (role != p.roles.end() && role->second.role == Procedure::Role::kBody)
        rename_globals(p, block, *role->second.globals);
    if (p.optimised && s.o) promote_block(p, block);
    rewrite_temporaries(p, block);
    if (role != p.roles.end() && role->second.role != Procedure::Role::kBody)
        transfer_globals(p, block, role->second.role, *role->second.globals);
    if (s.c) round_results(p, block);
    if (p.optimised && !s.b) fold_loads(block);
    make_consumable(block, p.kept_values);
    const int limit = s.depth_limit;
    // Each retry spills at least one value, so the block's first size bounds
    // them (the size itself grows with each spill's stores and reloads).
    const std::size_t most_retries = gens_of(block).size();
    for (std::size_t retries = 0;; ++retries) {
        std::vector<Record*> live_at_call;
        BlockAllocator(p, block, model, false, &live_at_call).run();
        if (retries > most_retries) il::report_internal_error(kFraInternalError);
        if (!live_at_call.empty()) {
            for (Record* v : live_at_call) spill_value(p, block, v, cache);
            if (p.optimised && !s.b) fold_loads(block);
            make_consumable(block, p.kept_values);
            continue;
        }
        if (model.highest() <= limit) break;
        // The deepest values first, but for those kept on the stack across
        // blocks; then, in a block that finds values on the stack, those
        // values (to memory at the start). There the value on top at the
        // deepest point is left: it would be pushed there again.
        const auto entry = p.entry_values.find(block);
        const bool found = entry != p.entry_values.end() && !entry->second.empty();
        const int need = model.highest() - limit;
        const int reach = found ? model.highest() - 1 : model.highest();
        std::vector<Record*> spilled;
        for (int i = 0; i < reach && static_cast<int>(spilled.size()) < need; ++i)
            if (!p.pinned_values.count(model.deepest(i))) spilled.push_back(static_cast<Record*>(model.deepest(i)));
        for (int i = 0; found && i < reach && static_cast<int>(spilled.size()) < need; ++i) {
            auto* v = static_cast<Record*>(model.deepest(i));
            if (!p.kept_values.count(v) && std::find(entry->second.begin(), entry->second.end(), v) != entry->second.end())
                spilled.push_back(v);
        }
        if (spilled.empty()) il::report_internal_error(kFraInternalError);
        for (Record* v : spilled) spill_value(p, block, v, cache);
        // The reloads fold into their users as the first loads did.
        if (p.optimised && !s.b) fold_loads(block);
        make_consumable(block, p.kept_values);
        if (s.d) std::printf(" RETRY ! line %d \n", block_line(block));
    }
    BlockAllocator(p, block, model, true).run();
    if (p.optimised && s.p) forward_stores(block);
    retype_extended(block);
}

void finish_procedure(Procedure& p) {
    if (p.optimised && fra_settings().s) schedule_loop_ends(p);
}

}  // namespace rzq::back::fra
