// Register-variable replacement: a local scalar that only its own unit
// names, and only as a plain operand, becomes a register value (PRG) in
// every gen of the unit. The VAR itself stays on the unit's variable list,
// unused: the two records lay out their fields differently, so the VAR's
// record is never relabelled as a PRG.
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "driver/base/option_block.h"
#include "il/front_records.h"
#include "il/il_dump.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/bit_vector.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/regions.h"
#include "opt/switches.h"
#include "opt/timers.h"
#include "opt/unit_prepare.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

namespace {

bool trace() { return (mpa_switches().message_group & (1u << ('z' - 'a'))) != 0; }

void trace_var(const char* label, Var* v) {
    if (!trace()) return;
    std::fputs(label, il::get_dump_stream());
    MP_print_var_gen(v);
}

bool real_type(il::ValueTypeCode t) { return t == il::type::kR4 || t == il::type::kR8; }

// Register types: the integer and LOGICAL kinds up to four bytes, and in
// SSE2 code REAL(4) and REAL(8). A REAL register value is rounded to its
// kind wherever it is assigned (a rounding conversion after the defining
// gen), as the store into the variable would round it. SSE2 registers hold
// the kind, so the conversion costs nothing there; on the x87 it is a store
// and a reload, dearer than the variable's own store, and REAL locals stay
// in memory.
bool register_type(il::ValueTypeCode t, bool reals) {
    switch (t) {
        case il::type::kI1: case il::type::kI2: case il::type::kI4:
        case il::type::kU1: case il::type::kU2: case il::type::kU4:
        case il::type::kL1: case il::type::kL2: case il::type::kL4:
            return true;
        default: return reals && real_type(t);
    }
}

bool sse2_code(const Pud* u) {
    const auto* o = static_cast<const driver::OptionBlock*>(u->option_block);
    return o && o->sse2;
}

// Variables the prologue, the epilogue or a caller reach other than through
// the unit's gens.
bool named_by_the_unit_record(const Pud* u, const Var* v) {
    if (v == u->result || v == u->result_address || v == u->result_length || v == u->fp_var || v == u->sp_var)
        return true;
    for (const il::DummyArgument* d = u->dummies; d; d = d->next)
        if (v == d->address || v == d->length) return true;
    return false;
}

// A plain local: an automatic or non-SAVE local of this unit (the user's
// or the compiler's own), a scalar of its own type's descriptor.
bool plain_local(const Pud* u, const Var* v) {
    if (v->storage_class != il::storage_class::kAuto && v->storage_class != il::storage_class::kFortLocal)
        return false;
    if (v->nesting_level != u->nesting_level || v->area_kind == il::area_kind::kSp ||
        v->area_kind == il::area_kind::kFp || v->area_kind == il::area_kind::kGotBase)
        return false;
    if (!v->descriptor || v->descriptor->type != v->type) return false;
    return !named_by_the_unit_record(u, v);
}

bool initialized(const Var* v) { return (v->flags1 & il::kVar1Initialised) || v->value_list; }

// ---- the operand walk ----------------------------------------------------------

// Every record slot reachable from a gen's operand. `pinned` marks slots
// inside records other units share (type descriptors); `unknown` is set on
// a record kind the walk does not know, which stops every replacement.
struct Walk {
    std::unordered_map<const Record*, int>* index;  // candidate -> its number
    std::vector<bool>* pinned;
    bool unknown = false;
    // Replacement mode: the candidate's register value (null: only looking).
    const std::vector<Record*>* replacement = nullptr;
    // Looking mode: called with the candidate number of a slot's record.
    std::vector<int>* seen = nullptr;

    void leaf(Record*& slot, bool inside_shared) {
        auto it = index->find(slot);
        if (it == index->end()) return;
        if (inside_shared) {
            (*pinned)[it->second] = true;
            return;
        }
        if (seen) seen->push_back(it->second);
        if (replacement && (*replacement)[it->second]) slot = (*replacement)[it->second];
    }

    void subscripts(il::Sst* s, int depth) {
        for (; s && s->kind == il::kind::kSst; s = static_cast<il::Sst*>(s->link))
            for (int i = 0; i < s->count; ++i) slot(s->entries()[i].operand, false, depth + 1);
    }

    void slot(Record*& r, bool inside_shared, int depth = 0) {
        if (!r) return;
        if (depth > 24) {
            unknown = true;
            return;
        }
        switch (r->kind) {
            case il::kind::kVar: case il::kind::kPrg: case il::kind::kCnt: case il::kind::kStd:
            case il::kind::kVtd: case il::kind::kOud:
                leaf(r, inside_shared);
                return;
            case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kLbd:
            case il::kind::kSpl: case il::kind::kSib: case il::kind::kBtl: case il::kind::kSed:
            case il::kind::kCom: case il::kind::kFnd:
                return;
            case il::kind::kTed: slot(static_cast<il::Ted*>(r)->size, true, depth + 1); return;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<il::Lgs*>(r);
                // A base names the storage itself.
                slot(l->link, true, depth + 1);
                slot(l->first, inside_shared, depth + 1);
                slot(l->second, inside_shared, depth + 1);
                slot(l->third, inside_shared, depth + 1);
                if (l->flags & il::lgs_flag::kFourthOperand) slot(l->fourth.operand, inside_shared, depth + 1);
                // The subscript forms name the loop variables too.
                if (l->forms) {
                    auto* f = const_cast<il::SubscriptForms*>(l->forms);
                    slot(f->index, inside_shared, depth + 1);
                    subscripts(f->list, depth);
                }
                return;
            }
            case il::kind::kSst: subscripts(static_cast<il::Sst*>(r), depth); return;
            case il::kind::kAdc: slot(r->link, inside_shared, depth + 1); return;
            case il::kind::kGpl:
                for (Record* g = r; g && g->kind == il::kind::kGpl; g = g->link)
                    slot(*il::record_word(g, 3), inside_shared, depth + 1);
                return;
            case il::kind::kCtd: {
                auto* c = static_cast<il::Ctd*>(r);
                slot(c->first, inside_shared, depth + 1);
                slot(c->second, inside_shared, depth + 1);
                return;
            }
            case il::kind::kAde: case il::kind::kAae: case il::kind::kLpe: case il::kind::kVsr:
                slot(*il::record_word(r, 3), inside_shared, depth + 1);
                return;
            case il::kind::kEsd:
                for (auto* e = static_cast<il::Esd*>(r); e; e = il::next_in_chain(e))
                    for (int i = 0; i < e->argument_count; ++i)
                        if (e->entries()[i].kind != il::esd_entry::kImmediate)
                            slot(e->entries()[i].operand, inside_shared, depth + 1);
                return;
            case il::kind::kAad: {
                auto* a = static_cast<il::Aad*>(r);
                for (Record* item = a->words[0]; item && item->kind == il::kind::kAae; item = item->link)
                    slot(static_cast<il::Aae*>(item)->value, inside_shared, depth + 1);
                for (int i = 1; i < 8; ++i) slot(a->words[i], inside_shared, depth + 1);
                return;
            }
            default: unknown = true; return;
        }
    }
};

Gen* gen_of(Record* r) { return r && r->kind == il::kind::kGen ? static_cast<Gen*>(r) : nullptr; }

template <class Visit>
void each_block_gen(Oud* b, Visit visit) {
    for (Gen* g = gen_of(b->begin); g; g = gen_of(g->link)) {
        visit(g);
        if (g == b->end) break;
    }
}

// ---- read before written ---------------------------------------------------------

using Bits = std::vector<std::uint64_t>;
bool test(const Bits& b, int i) { return (b[i / 64] >> (i % 64)) & 1; }
void set(Bits& b, int i) { b[i / 64] |= std::uint64_t{1} << (i % 64); }

struct BlockFacts {
    Bits read_first;  // read in the block before any write of it there
    Bits written;
    Bits in;          // written on every path from an entry
};

// Candidates some path from an entry reads before writing them: their value
// would come from a previous call (or the storage's initial zero).
std::vector<bool> read_before_written(Pud* u, Walk& walk, int n) {
    std::vector<Oud*> blocks;
    std::unordered_map<const Oud*, int> number;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        number[b] = static_cast<int>(blocks.size());
        blocks.push_back(b);
    }
    const std::size_t words = (static_cast<std::size_t>(n) + 63) / 64;
    std::vector<BlockFacts> facts(blocks.size(), {Bits(words), Bits(words), Bits(words, ~std::uint64_t{0})});
    std::vector<std::vector<int>> predecessors(blocks.size());
    std::vector<int> seen;
    walk.seen = &seen;
    for (std::size_t k = 0; k < blocks.size(); ++k) {
        BlockFacts& f = facts[k];
        each_block_gen(blocks[k], [&](Gen* g) {
            const DflowEntry e = dflow_entry(g->opcode);
            const int count = il::operand_count(g->opcode);
            std::vector<int> defined;
            for (int i = 1; i <= count; ++i) {
                seen.clear();
                Record* r = g->operand(i);
                walk.slot(g->operand(i), false);
                const bool direct = r && (r->kind == il::kind::kVar);
                const bool defines = direct && i < 8 && (e.def_mask & (1u << i)) != 0;
                const bool reads = !defines || (e.ref_mask & (1u << i)) != 0;
                for (int c : seen) {
                    if (reads && !test(f.written, c)) set(f.read_first, c);
                    if (defines) defined.push_back(c);
                }
            }
            for (int c : defined) set(f.written, c);
        });
        for (auto* s = static_cast<Isd*>(blocks[k]->successors); s; s = static_cast<Isd*>(s->link)) {
            auto it = number.find(s->target);
            if (it != number.end()) predecessors[it->second].push_back(static_cast<int>(k));
        }
    }
    walk.seen = nullptr;
    // Entries (the first block, ENTRY prologues, blocks nothing reaches by an
    // edge) start with nothing written.
    for (std::size_t k = 0; k < blocks.size(); ++k)
        if (k == 0 || predecessors[k].empty() || (blocks[k]->flags & il::kOudAlternateEntry))
            facts[k].in.assign(words, 0);
    for (bool changed = true; changed;) {
        changed = false;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            if (k == 0 || predecessors[k].empty() || (blocks[k]->flags & il::kOudAlternateEntry)) continue;
            Bits in(words, ~std::uint64_t{0});
            for (int p : predecessors[k])
                for (std::size_t w = 0; w < words; ++w) in[w] &= facts[p].in[w] | facts[p].written[w];
            if (in != facts[k].in) {
                facts[k].in = in;
                changed = true;
            }
        }
    }
    std::vector<bool> out(n, false);
    for (const BlockFacts& f : facts)
        for (int c = 0; c < n; ++c)
            if (test(f.read_first, c) && !test(f.in, c)) out[c] = true;
    return out;
}

// Two or more loop regions name the variable (their def, ref or box summaries).
bool named_in_two_loops(Pud* u, int id) {
    auto* root = static_cast<il::Scr*>(u->region_root);
    int loops = 0;
    for_each_scr_postorder(root, [&](il::Scr* s) {
        if (s == root) return;
        for (Record* v : {s->def, s->ref, s->box}) {
            auto* b = static_cast<Bvd*>(v);
            if (b && id < b->words() * 32 && bv_test(b, id)) {
                ++loops;
                break;
            }
        }
    });
    return loops >= 2;
}

constexpr int kLoad = 1, kMove = 8, kConv = 43;

// A REAL candidate some gen defines in a slot it also reads stays in memory:
// the rounding gives the definition a new result.
void pin_real_defs_in_read_slots(Pud* u, const std::unordered_map<const Record*, int>& index,
                                 const std::vector<Var*>& candidates, std::vector<bool>& pinned) {
    for (Oud* b = u->first_block; b; b = next_block(b))
        each_block_gen(b, [&](Gen* g) {
            const DflowEntry e = dflow_entry(g->opcode);
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) {
                auto it = index.find(g->operand(i));
                if (it == index.end() || !real_type(candidates[it->second]->type)) continue;
                if ((e.def_mask & e.ref_mask & (1u << i)) != 0) pinned[it->second] = true;
            }
        });
}

// A value the REAL register value `p` receives from `g` that may hold more
// bits than its kind: not a load from storage of the kind, nor a move of a
// constant, a variable, such a load's value or another REAL register variable.
bool needs_rounding(const Gen* g, const Record* p, const Record* source, const std::vector<Record*>& replacement) {
    if (g->opcode == kLoad) return false;
    if (g->opcode != kMove || !source || source->type != p->type) return true;
    if (source->kind == il::kind::kCnt || source->kind == il::kind::kVar) return false;
    if (source->kind == il::kind::kStd) {
        const Gen* d = static_cast<const il::Std*>(source)->definition();
        if (d && d->kind == il::kind::kGen && d->opcode == kLoad && d->type == p->type) return false;
    }
    for (const Record* r : replacement)
        if (r == source) return false;
    return true;
}

// Each gen that defines a REAL register value gives its result to a new
// expression value, which a rounding conversion then moves into the register
// value.
void round_real_definitions(Pud* u, const std::vector<Record*>& replacement) {
    std::unordered_set<const Record*> real_value;
    for (Record* r : replacement)
        if (r && real_type(r->type)) real_value.insert(r);
    if (real_value.empty()) return;
    for (Oud* b = u->first_block; b; b = next_block(b))
        each_block_gen(b, [&](Gen* g) {
            if (g->flags & il::gen_flag::kRoundToKind) return;
            const DflowEntry e = dflow_entry(g->opcode);
            const int count = il::operand_count(g->opcode);
            for (int i = 1; i <= count && i < 8; ++i) {
                Record* p = g->operand(i);
                if (!(e.def_mask & (1u << i)) || !real_value.count(p)) continue;
                if (!needs_rounding(g, p, count >= 2 ? g->operand(2) : nullptr, replacement)) continue;
                il::Std* t = il::new_std(p->type);
                g->operand(i) = t;
                t->link = g;
                Gen* c = MP_make_gen_from_template(kConv, p->type, p, t, il::type_descriptor(p->type), g, kAfter);
                c->flags |= il::gen_flag::kRoundToKind;
                MP_adjust_use_counts(c, +1);
                return;
            }
        });
}

}  // namespace

void MPA_reg_var_replace(Pud* u) {
    note_placeholder_call("MPA_reg_var_replace");
    if (!u || u->unit_kind == 2 || u->unit_kind == 7 || !u->first_block || effective_level(u) == 0) return;
    // The machine-level forms of MPB and MPA2 keep the variables they have.
    if (phase_mode() != 0) return;
    MpaSwitches& sw = mpa_switches();
    // -zmpa=x800 keeps every candidate in memory; so does the noprg word.
    if ((sw.mpa_skip_mask & 0x800) || sw.no_prg) return;
    if (trace()) std::fputs("! (MPA_reg_var_replace)\n", il::get_dump_stream());
    // The candidates: the unit's plain locals, less those the marking rules
    // exclude (exposed, shared, named by an internal unit or by address).
    std::vector<Var*> plain;
    for (Var* v = u->variables; v; v = static_cast<Var*>(v->link))
        if (plain_local(u, v) && !(v->flags & il::var_flag::kRegisterCandidate)) {
            v->flags |= il::var_flag::kRegisterCandidate;
            plain.push_back(v);
        }
    MP_mark_reg_candidates_unit(u, 2, nullptr);
    const bool reals = sse2_code(u);
    std::vector<Var*> candidates;
    std::unordered_map<const Record*, int> index;
    for (Var* v : plain) {
        const bool kept = (v->flags & il::var_flag::kRegisterCandidate) && !(v->cleared_byte & var_register::kNoRegister);
        v->flags &= ~il::var_flag::kRegisterCandidate;
        if (!kept) continue;
        if (initialized(v) || (v->flags & 0x1000) || v->coordinate_id < 0 || !register_type(v->type, reals)) {
            trace_var("ALIAS=", v);
            continue;
        }
        index[v] = static_cast<int>(candidates.size());
        candidates.push_back(v);
    }
    const int n = static_cast<int>(candidates.size());
    if (n == 0) {
        if (trace()) std::fputc('\n', il::get_dump_stream());
        return;
    }
    std::vector<bool> pinned(n, false);
    pin_real_defs_in_read_slots(u, index, candidates, pinned);
    Walk walk{&index, &pinned};
    // What the unit's entry records and external-symbol lists name, the
    // prologue and the epilogue read or write.
    for (il::Sed* e = u->entries; e && e->kind == il::kind::kSed; e = static_cast<il::Sed*>(e->link)) {
        Record* result = e->result;
        Record* arguments = e->argument_descriptor;
        walk.slot(result, true);
        walk.slot(arguments, true);
    }
    for (Record* e = u->esd_list; e && e->kind == il::kind::kEsd; e = e->link) walk.slot(e, true);
    const std::vector<bool> busy = read_before_written(u, walk, n);
    if (walk.unknown) {
        if (trace()) std::fputc('\n', il::get_dump_stream());
        return;
    }
    std::vector<Record*> replacement(n, nullptr);
    for (int c = 0; c < n; ++c) {
        Var* v = candidates[c];
        if (pinned[c]) {
            trace_var("ALIAS=", v);
            continue;
        }
        if ((busy[c] && !(sw.cmcc_peephole_mask & 0x04)) ||
            ((sw.mpa_extra_mask & 0x200000) && named_in_two_loops(u, v->coordinate_id))) {
            trace_var("BUSY=", v);
            continue;
        }
        il::Prg* p = il::new_prg(v->type, u);
        p->coordinate_id = v->coordinate_id;
        p->name = v->name.spelling;
        p->flags |= il::prg_flag::kNamed;
        replacement[c] = p;
        if (trace()) MP_print_var_gen(v);
    }
    walk.replacement = &replacement;
    for (Oud* b = u->first_block; b; b = next_block(b))
        each_block_gen(b, [&](Gen* g) {
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) walk.slot(g->operand(i), false);
        });
    round_real_definitions(u, replacement);
    for (int c = 0; c < n; ++c) {
        if (replacement[c]) {
            // The register value holds the id now; the variable is named nowhere.
            candidates[c]->coordinate_id = -1;
            candidates[c]->cleared_byte |= var_register::kNoRegister | var_register::kKeepVerdict;
        }
    }
    if (trace()) std::fputc('\n', il::get_dump_stream());
}

}  // namespace rzq::opt
