#include "opt/unit_prepare.h"

#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "il/backend_env.h"
#include "il/front_records.h"
#include "il/operations.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_copy.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/cmcc.h"
#include "opt/copy_propagation.h"
#include "opt/dataflow.h"
#include "opt/flow_graph.h"
#include "opt/gen_utils.h"
#include "opt/placeholders.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

namespace {

constexpr int kAddr = 5, kAsub = 6, kAddrb = 7, kAdd = 9, kSub = 10, kMult = 11;
constexpr int kFence = 94, kStop = 157, kCvcr = 179, kAddressOperands = 180;
constexpr int kVcallpe = 352, kMachineSid = 688;

bool is(const Record* r, std::uint8_t k) { return r && r->kind == k; }
Gen* as_gen(Record* r) { return is(r, il::kind::kGen) ? static_cast<Gen*>(r) : nullptr; }

template <class Visit>
void each_gen(Pud* u, Visit visit) {
    for (Oud* b = u->first_block; b; b = next_block(b))
        for (Gen* g = as_gen(b->begin); g; g = as_gen(g->link)) {
            visit(b, g);
            if (g == b->end) break;
        }
}

}  // namespace

// ---- preparation ---------------------------------------------------------------

void MP_prepare_units() {
    note_placeholder_call("MP_prepare_units");
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        each_gen(u, [](Oud*, Gen* g) {
            // A result slot names its defining gen.
            if (il::operand_count(g->opcode) >= 1 && (dflow_entry(g->opcode).def_mask & 0x02)) {
                Record* result = g->operand(1);
                if (is(result, il::kind::kStd)) {
                    result->link = g;
                } else if (is(result, il::kind::kCtd)) {
                    auto* c = static_cast<il::Ctd*>(result);
                    c->link = g;
                    if (is(c->first, il::kind::kStd)) c->first->link = g;
                    if (is(c->second, il::kind::kStd)) c->second->link = g;
                }
            }
            switch (g->opcode) {
                case kAddr: case kAddrb: case kAdd: case kSub: case kMult: g->flags &= ~kGenCseMark; break;
                default: break;
            }
        });
    }
}

// ---- debug fences --------------------------------------------------------------

// With -zmpa=vv800000 every block gets a fence after its first gen, which the
// data flow takes as a write of all memory; with 0x2000000 also one after
// every third cvcr gen. Instruction expansion makes them gens without code.
void MP_insert_block_fences(Pud* u) {
    note_placeholder_call("MP_insert_block_fences");
    const std::uint32_t mask = mpa_switches().mpa_extra_mask;
    if (!u || !(mask & 0x800000)) return;
    for (Oud* b = u->first_block; b; b = next_block(b)) {
        Gen* first = MP_oud_first_gen(b);
        if (!first || !b->end) continue;
        MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, nullptr, first, kAfter);
        if (!(mask & 0x2000000)) continue;
        int conversions = 0;
        for (Gen* g = as_gen(first->link); g && g != b->end; g = as_gen(g->link))
            if (g->opcode == kCvcr && ++conversions % 3 == 0)
                g = MP_make_gen_from_template(kFence, il::type::kNone, nullptr, nullptr, nullptr, g, kAfter);
    }
}

// ---- unreferenced internal units ------------------------------------------------

namespace {

constexpr std::uint8_t kInternalFunction = 3, kInternalSubroutine = 4;
constexpr std::uint8_t kUnitKept = 0x40;  // flag byte: the unit stays whatever names it

struct UnitReferences {
    std::unordered_set<const Pud*> named;               // by the gens of one unit
    std::unordered_map<const Var*, const Pud*> owner;  // the candidates' own variables
};

// Every unit an operand names, directly, through an external reference or
// an argument list, and every candidate whose own variable it names (an
// inline copy may still use the storage of the unit it came from).
void note_references(UnitReferences& refs, Record* r, int depth = 0) {
    if (!r || depth > 16) return;
    switch (r->kind) {
        case il::kind::kPud: refs.named.insert(static_cast<Pud*>(r)); return;
        case il::kind::kErd:
            if (Pud* d = reinterpret_cast<il::ExternalReference*>(r)->definition) refs.named.insert(d);
            return;
        case il::kind::kVar:
            if (auto it = refs.owner.find(static_cast<Var*>(r)); it != refs.owner.end()) refs.named.insert(it->second);
            return;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            for (Record* x : {l->base(), l->first, l->second, l->third, l->fourth_operand()})
                note_references(refs, x, depth + 1);
            return;
        }
        case il::kind::kAdc: note_references(refs, static_cast<il::Adc*>(r)->substance(), depth + 1); return;
        case il::kind::kCtd:
            note_references(refs, static_cast<il::Ctd*>(r)->first, depth + 1);
            note_references(refs, static_cast<il::Ctd*>(r)->second, depth + 1);
            return;
        case il::kind::kAad: {
            auto* a = static_cast<il::Aad*>(r);
            for (Record* e = a->words[0]; is(e, il::kind::kAae); e = e->link)
                note_references(refs, static_cast<il::Aae*>(e)->value, depth + 1);
            for (int i = 1; i < 8; ++i)
                if (a->words[i] && !is(a->words[i], il::kind::kAae)) note_references(refs, a->words[i], depth + 1);
            return;
        }
        case il::kind::kEsd:
            for (auto* e = static_cast<il::Esd*>(r); e; e = il::next_in_chain(e))
                for (int i = 0; i < e->argument_count; ++i)
                    if (e->entries()[i].kind != il::esd_entry::kImmediate)
                        note_references(refs, e->entries()[i].operand, depth + 1);
            return;
        case il::kind::kGpl:
            for (Record* e = r; is(e, il::kind::kGpl); e = e->link)
                note_references(refs, *il::record_word(e, 3), depth + 1);
            return;
        default: return;
    }
}

// The unit's DATA statements and initialisations are laid out with the
// unit, also those of the locals that inline expansion moved to the host.
bool removable(const Pud* u) {
    return (u->unit_kind == kInternalFunction || u->unit_kind == kInternalSubroutine) && effective_level(u) != 0 &&
           !(u->flag_byte & kUnitKept) && !u->entries && !u->data_list && !u->extra && !u->threadprivate;
}

void unlink_unit(Pud* u) {
    Pud** at = u->parent ? &u->parent->first_child : &il::current_compile_unit()->first_unit;
    for (; *at; at = reinterpret_cast<Pud**>(&(*at)->link))
        if (*at == u) {
            *at = static_cast<Pud*>(u->link);
            u->link = nullptr;
            return;
        }
}

}  // namespace

// After inlining, an internal procedure that no gen of any unit names any
// more (no call, no address, no argument, none of its variables) and that
// initialises no storage leaves the unit tree with its own internal units.
// -zmpa=x40 keeps every unit.
void MP_remove_unreferenced_internal_units() {
    note_placeholder_call("MP_remove_unreferenced_internal_units");
    if (mpa_switches().mpa_skip_mask & 0x40) return;
    UnitReferences refs;
    std::vector<Pud*> candidates;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        if (removable(u)) {
            candidates.push_back(u);
            for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) refs.owner.emplace(v, u);
        }
    if (candidates.empty()) return;
    std::unordered_set<const Pud*> kept;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u)) {
        refs.named.clear();
        each_gen(u, [&](Oud*, Gen* g) {
            for (int i = 1; i <= il::operand_count(g->opcode); ++i) note_references(refs, g->operand(i));
        });
        // Its own calls and variables do not keep a unit.
        for (const Pud* p : refs.named)
            if (p != u) kept.insert(p);
    }
    // A body kept for inline expansion in later units calls its contained
    // procedures: the copies' calls reach them.
    for (const il::KeptUnit& k : il::kept_units())
        for (Pud* u : candidates)
            if (u->parent == k.original) kept.insert(u);
    for (Pud* u : candidates)
        if (!kept.count(u)) unlink_unit(u);
}

// ---- loop statements -----------------------------------------------------------

namespace {

il::Iod* as_iod(Record* r) { return is(r, il::kind::kIod) ? static_cast<il::Iod*>(r) : nullptr; }

Record* last_statement_of(Oud* b) {
    if (!b || !b->end) return nullptr;
    for (Gen* g = b->end; g; g = gen_previous(g)) {
        if ((g->opcode == il::op::kSid || g->opcode == kMachineSid) && is(g->operand(1), il::kind::kSib))
            return g->operand(1);
        if (g == b->begin_marker()) break;
    }
    return nullptr;
}

void set_statements(il::Iod* d) {
    for (; d; d = as_iod(d->link)) {
        Record*& statement = d->operands[il::iod_slot::kStatement];
        if (!statement) statement = last_statement_of(static_cast<Oud*>(d->operands[il::iod_slot::kInitialBlock]));
        set_statements(d->first_child);
    }
}

}  // namespace

void MP_set_iod_statements(Pud*) {
    note_placeholder_call("MP_set_iod_statements");
    if (!il::current_compile_unit()) return;
    for (Pud* u = il::next_pud(0, nullptr); u; u = il::next_pud(0, u))
        if (il::Iod* root = as_iod(u->root_iod)) {
            if (root->not_root) set_statements(root);
            else set_statements(root->first_child);
        }
}

Record* MP_iod_statement(Record* record) {
    il::Iod* d = as_iod(record);
    Record* s = d ? d->operands[il::iod_slot::kStatement] : nullptr;
    return is(s, il::kind::kSib) ? s : nullptr;
}

Record* MP_scr_iod_statement(Record* record) {
    if (!is(record, il::kind::kScr)) return nullptr;
    return MP_iod_statement(static_cast<il::Scr*>(record)->loop);
}

// ---- register candidates -------------------------------------------------------

namespace {

// Use modes of the operand walk.
constexpr int kAddressTaken = 0, kPlainUse = 1, kNotInRegister = 39, kListLink = 129;

struct Marking {
    Pud* unit;
    bool own;  // walking the unit's own gens (else those of an internal unit)
    int type_based = 0;
    int calls = 0;
};

void lose_candidacy(Var* v) {
    v->flags &= ~il::var_flag::kRegisterCandidate;
    v->cleared_byte |= var_register::kNoRegister;
}

void walk(Marking& m, Record* r, int mode, int depth = 0);

void walk_variable(Marking& m, Var* v, int mode) {
    // An internal unit's own variables are its own marking's.
    if (!m.own && v->nesting_level == m.unit->nesting_level) return;
    if (mode == kAddressTaken) v->flags |= il::var_flag::kExposure;
    // Named from an internal unit, or through its address: memory it stays.
    // COMMON and EQUIVALENCE storage is shared with other names: memory too.
    if (v->nesting_level != m.unit->nesting_level || !m.own || mode != kPlainUse || v->coordinate_id < 0 ||
        (v->cleared_byte & var_register::kNever) || common_member(v) || equivalence_member(v))
        v->flags &= ~il::var_flag::kRegisterCandidate;
    if (!(v->flags & il::var_flag::kRegisterCandidate)) v->cleared_byte |= var_register::kNoRegister;
}

void walk(Marking& m, Record* r, int mode, int depth) {
    if (!r || depth > 16) return;
    switch (r->kind) {
        case il::kind::kVar: walk_variable(m, static_cast<Var*>(r), mode); return;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
            auto* l = static_cast<il::Lgs*>(r);
            Record* base = l->base();
            if (is(base, il::kind::kVar)) {
                auto* v = static_cast<Var*>(base);
                if (mode == kAddressTaken) v->flags |= il::var_flag::kExposure;
                lose_candidacy(v);
            } else if (is(base, il::kind::kTed)) {
                ++m.type_based;
            }
            for (Record* x : {l->first, l->second, l->third, l->fourth_operand()}) walk(m, x, kPlainUse, depth + 1);
            return;
        }
        case il::kind::kAdc: walk(m, static_cast<il::Adc*>(r)->substance(), kAddressTaken, depth + 1); return;
        case il::kind::kCtd:
            walk(m, static_cast<il::Ctd*>(r)->first, mode, depth + 1);
            walk(m, static_cast<il::Ctd*>(r)->second, mode, depth + 1);
            return;
        case il::kind::kAad: {
            auto* a = static_cast<il::Aad*>(r);
            for (Record* e = a->words[0]; is(e, il::kind::kAae); e = e->link) {
                auto* arg = static_cast<il::Aae*>(e);
                walk(m, arg->value, (arg->flags & 0x01) ? kPlainUse : kNotInRegister, depth + 1);
            }
            for (int i = 1; i < 8; ++i)
                if (a->words[i] && !is(a->words[i], il::kind::kAae)) walk(m, a->words[i], kListLink, depth + 1);
            return;
        }
        case il::kind::kEsd:
            for (auto* e = static_cast<il::Esd*>(r); e; e = il::next_in_chain(e))
                for (int i = 0; i < e->argument_count; ++i) {
                    il::EsdEntry& a = e->entries()[i];
                    if (a.kind == il::esd_entry::kImmediate) continue;
                    walk(m, a.operand, a.kind == 2 ? kPlainUse : kListLink, depth + 1);
                }
            return;
        case il::kind::kGpl:
            for (Record* e = r; is(e, il::kind::kGpl); e = e->link) walk(m, *il::record_word(e, 3), kListLink, depth + 1);
            return;
        case il::kind::kTed: walk(m, static_cast<il::Ted*>(r)->size, kPlainUse, depth + 1); return;
        default: return;
    }
}

void walk_gen(Marking& m, Gen* g) {
    if (g->opcode < 0 || (il::opcode_property_table[g->opcode].flags & il::opflag::kMarker)) return;
    if (MP_is_call_gen(g) || g->opcode == kVcallpe || g->opcode == kStop) ++m.calls;
    const int n = il::operand_count(g->opcode);
    for (int i = 1; i <= n; ++i) {
        const bool address = g->opcode == kAddressOperands || (i == 2 && (g->opcode == kAddr || g->opcode == kAsub));
        walk(m, g->operand(i), address ? kAddressTaken : kPlainUse);
    }
}

bool never_candidate(const Var* v, bool exclude_equivalenced) {
    constexpr std::uint32_t kFlagsOut = il::var_flag::kExposure | 0x80 | il::var_flag::kNeverTracked |
                                        il::var_flag::kVolatile | il::var_flag::kTarget | il::var_flag::kAdref;
    if ((v->flags & kFlagsOut) || (v->flags2 & (0x8000004u | 0x40000u | il::var_flag2::kDescriptorHeld)))
        return true;
    if (exclude_equivalenced && (v->flags2 & 0x100)) return true;
    if (v->companion || v->array_descriptor || (v->layout_flags & il::var_layout::kArray)) return true;
    return common_member(v) || equivalence_member(v);
}

// Initial marking of the unit's own variables.
void mark_initial(Pud* u, int threshold, bool exclude_equivalenced) {
    for (Var* v = u->variables; v; v = static_cast<Var*>(v->link)) {
        // Exposure found earlier stays: it is only ever added.
        const bool eligible = il::is_auto_var(v) || il::var_storage_group(v) >= threshold;
        if (!eligible) {
            if (v->flags & il::var_flag::kRegisterCandidate) lose_candidacy(v);
            continue;
        }
        if (v->flags2 & 0x80) continue;
        if (!(v->cleared_byte & var_register::kKeepVerdict)) v->cleared_byte &= ~var_register::kNoRegister;
        // Candidacy is only ever taken away here: the variables the
        // compiler made start as candidates, the user's stay in memory.
        if (never_candidate(v, exclude_equivalenced)) lose_candidacy(v);
    }
}

// The dummy arguments' local copies from the limit on, and their hidden lengths.
void limit_dummies(Pud* u) {
    int index = 0;
    for (const il::DummyArgument* d = u->dummies; d; d = d->next, ++index) {
        if (d->address && index >= mpa_switches().register_candidate_limit) lose_candidacy(d->address);
        if (d->length) lose_candidacy(d->length);
    }
}

template <class Blocks>
Marking walk_unit(Pud* u, Blocks blocks) {
    Marking m{u, true};
    blocks([&](Gen* g) { walk_gen(m, g); });
    // What internal units name of their hosts stays in memory. The units
    // below u follow it in the walk's order, up to the first that is not.
    Marking inner{u, false};
    for (Pud* d = il::next_pud(0, u); d; d = il::next_pud(0, d)) {
        bool below = false;
        for (Pud* h = d->parent; h && !below; h = h->parent) below = h == u;
        if (!below) break;
        inner.unit = d;
        each_gen(d, [&](Oud*, Gen* g) { walk_gen(inner, g); });
    }
    return m;
}

int mark(Pud* u, il::Scr* region, int threshold, bool dummy_limit, bool exclude_equivalenced, int* calls) {
    if (!u) return 0;
    // A unit left unoptimized keeps its variables as they are.
    if (effective_level(u) == 0) {
        if (calls) *calls = 0;
        return 0;
    }
    mark_initial(u, threshold, exclude_equivalenced);
    if (dummy_limit) limit_dummies(u);
    Marking m = walk_unit(u, [&](auto visit) {
        if (region) {
            for (Oud* b = region->first_member; b; b = b->next_in_region)
                for (Gen* g = as_gen(b->begin); g; g = as_gen(g->link)) {
                    visit(g);
                    if (g == b->end) break;
                }
        } else {
            each_gen(u, [&](Oud*, Gen* g) { visit(g); });
        }
    });
    if (calls) *calls = m.calls;
    return m.type_based;
}

}  // namespace

void MP_mark_reg_candidates_dataflow(Pud* unit) {
    note_placeholder_call("MP_mark_reg_candidates_dataflow");
    mark(unit, nullptr, 2, true, true, nullptr);
}

int MP_mark_reg_candidates_unit(Pud* unit, int threshold, int* calls) {
    return mark(unit, nullptr, threshold, false, true, calls);
}

int MP_mark_reg_candidates_region(Pud* unit, il::Scr* region, int threshold, int* calls) {
    return mark(unit, region, threshold, false, false, calls);
}

}  // namespace rzq::opt
