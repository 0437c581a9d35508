// What one gen defines, references and kills.
#include <cstdio>

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/backend_env.h"
#include "il/internal_error.h"
#include "il/operations.h"
#include "il/runtime_entry_names.h"
#include "il/storage_refs.h"
#include "il/type_descriptors.h"
#include "il/unit_records.h"
#include "il/variables.h"
#include "il/walkers.h"
#include "opt/dataflow.h"
#include "opt/switches.h"
#include "opt/unit_state.h"

namespace rzq::opt {

using il::Gen;
using il::Record;

DflowSwitches& dflow_switches() {
    static DflowSwitches s;
    return s;
}

namespace {

constexpr std::uint8_t ops(std::initializer_list<int> list) {
    std::uint8_t m = 0;
    for (int i : list) m = static_cast<std::uint8_t>(m | (1u << i));
    return m;
}
constexpr std::uint8_t kOp1 = 0x02, kOp2 = 0x04, kOp23 = 0x0c, kOp234 = 0x1c;

DflowEntry scalar_entry(int op) {
    const int n = il::operand_count(op);
    auto all_from = [&](int first) {
        std::uint8_t m = 0;
        for (int i = first; i <= n; ++i) m = static_cast<std::uint8_t>(m | (1u << i));
        return m;
    };
    switch (op) {
        case 52: case 53: case 54: case 55: return {0, 0, 0, 255, 255};
        case 138: case 152: case 176: case 177: case 181: case 178: case 179: return {0, 0, 0, 0, 0};
        case 4: case 192: return {kOp1, kOp2, 0, 1, 0};
        case 72: case 73: case 74: case 75: case 76: return {kOp1, kOp23, 0, 1, 0};
        case 118: case 119: case 120: case 121: return {kOp1, 0, kOp1, 1, 0};
        case 193: return {kOp1, 0, 0, 1, 0};
        // bct counts its counter (operand 1) down: it reads it as well as defining it.
        case 174: return {kOp1, ops({1, 2}), 0, 1, 0};
        case 180: return {kOp1, kOp23, 0, 1, 0};
        case 94: return {kOp1, 0, 0, 1, 9};
        case 95: case 96: return {ops({1, 3}), kOp23, kOp1, 1, 1};
        case 184: return {ops({1, 3}), ops({1, 2, 3}), 0, 1, 6};
        case 45: case 136: case 140: return {0, all_from(2), 0, 2, 0};
        case 137: case 142: case 143: return {0, kOp2, 0, 2, 0};
        // vshape reads its region's shape; its first operand only names the
        // compile unit's address temporary, which nothing stores into.
        case 182: return {0, kOp2, 0, 2, 0};
        case 153: return {0, ops({1, 2}), 0, 2, 0};
        case 154: case 156: return {0, ops({1, 2, 3}), 0, 2, 0};
        case 155: return {0, kOp1, 0, 2, 0};
        case 157: return {0, kOp23, 0, 2, 0};
        case 77: case 78: return {0, kOp23, 0, 2, 0};
        default: break;
    }
    if (op >= 158 && op <= 173) return {0, kOp23, 0, 2, 0};
    if (il::opcode_property_table[op].opcode == il::kUnusedOpcode) return {0, 0, 0, 255, 255};
    if (n == 0) return {0, 0, 0, 0, 0};
    // Operations: define the result, reference the sources, kill the result.
    return {kOp1, all_from(2), kOp1, 1, 0};
}

}  // namespace

DflowEntry dflow_entry(int op) {
    if (op < 0 || op >= 1024) return {0, 0, 0, 255, 255};
    if (il::opcode_property_table[op].opcode == il::kUnusedOpcode) return {0, 0, 0, 255, 255};
    if (op >= 512) {
        switch (op) {
            case 664: case 688: case 689: case 693: return {0, 0, 0, 0, 0};
            case 650: case 697: return {0, kOp1, 0, 2, 0};  // return and push read their operand
            case 605: return {kOp1, ops({1, 2}), 0, 1, 0};
            case 607: case 608: return {ops({1, 3}), kOp23, kOp1, 1, 8};
            case 864: return {ops({1, 3}), kOp234, kOp1, 1, 8};
            case 666: return {0, ops({1, 2}), 0, 2, 0};
            // xch defines and reads both operands.
            case 714: return {ops({1, 2}), ops({1, 2}), kOp1, 1, 0};
            default: break;
        }
        // A conditional move keeps its result when the condition fails:
        // the result is read as well as defined, and never killed.
        if (il::is_conditional_move(op)) return {kOp1, ops({1, 2, 3}), 0, 1, 0};
        if (il::opcode_property_table[op].flags & il::opflag::kControl) return {0, kOp23, 0, 2, 0};
        // setltu..setne define their result from two sources; 52-55 below them are cand..cnot.
        if (op >= 564 && op <= 573) return scalar_entry(op);
        return scalar_entry(op - 512 < 256 && il::opcode_property_table[op - 512].opcode != il::kUnusedOpcode &&
                                    il::operand_count(op - 512) == il::operand_count(op)
                                ? op - 512
                                : op);
    }
    if (op >= 256) {
        if (op == 352) return {ops({1, 3}), kOp234, kOp1, 1, 1};
        if (op >= 308 && op <= 311) return {0, 0, 0, 255, 255};
        if (op == 441) return {0, kOp2, 0, 2, 0};
        switch (op - 256) {
            case 9: case 10: case 11: case 12: case 48: case 49: case 50: return {0, kOp23, 0, 2, 0};
            default: break;
        }
        return scalar_entry(op);
    }
    return scalar_entry(op);
}

int coordinate_id_of(const Record* r) {
    if (!r) return -1;
    switch (r->kind) {
        case il::kind::kVar: return static_cast<const il::Var*>(r)->coordinate_id;
        case il::kind::kPrg: return static_cast<const il::Prg*>(r)->coordinate_id;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            return static_cast<std::int16_t>(static_cast<const il::Lgs*>(r)->field16);
        default: return -1;
    }
}

bool equivalence_member(const il::Var* v) {
    return (v->flags & il::var_flag::kEquivalenceMember) || (v->flags2 & scan::kVar2Equivalenced);
}

bool common_member(const il::Var* v) {
    return (v->flags & (il::var_flag::kCommon | il::var_flag::kIndirectCommon)) || (v->flags1 & scan::kVar1InCommon) ||
           (v->flags2 & scan::kVar2CommonMember) || v->storage_class == il::storage_class::kExtrCom;
}

std::uint32_t& coordinate_id_epoch() {
    static std::uint32_t epoch = 0;
    return epoch;
}

void set_coordinate_id(Record* r, int id) {
    ++coordinate_id_epoch();
    auto v = static_cast<std::int16_t>(id);
    switch (r->kind) {
        case il::kind::kVar: static_cast<il::Var*>(r)->coordinate_id = v; break;
        case il::kind::kPrg: static_cast<il::Prg*>(r)->coordinate_id = v; break;
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            static_cast<il::Lgs*>(r)->field16 = static_cast<std::uint16_t>(v);
            break;
        default: break;
    }
}

namespace {

struct Targets {
    Bvd* def;   // may be null
    Bvd* ref;   // may be null
    Bvd* kill;  // may be null
};

Bvd* scratch(int i) {
    CurrentUnit& u = current();
    if (!u.scratch[i] || u.scratch[i]->length < u.glgbit_length)
        u.scratch[i] = new_bvd(u.glgbit_length);
    else
        clear_bvd(u.scratch[i], u.glgbit_length);
    return u.scratch[i];
}

Bvd* alias_of(int id) {
    CurrentUnit& u = current();
    if (dflow_switches().exact_ids || !u.aliasbvd_tbl || id < 0 || id > u.bvale_num) return nullptr;
    return u.aliasbvd_tbl[id];
}

// Where the marks of a variable go: a vector, or a probe of a few ids.
struct VectorOut {
    Bvd* v;
    void set(int id) { bv_set(v, id); }
    void or_vector(const Bvd* a) { MP_bv_or(v, a); }
    void untracked() { v->flags |= bvd_flag::kUntracked; }
};

// Whether marks into a vector of `words` words would set any of the ids.
struct ProbeOut {
    const int* ids;
    int count;
    int words;
    bool hit = false;
    bool lost = false;  // the untracked flag
    bool in_range(int id) const { return id >= 0 && id / 32 < words; }
    void set(int id) {
        for (int i = 0; i < count; ++i)
            if (ids[i] == id && in_range(id)) hit = true;
    }
    void or_vector(const Bvd* a) {
        for (int i = 0; i < count; ++i)
            if (in_range(ids[i]) && ids[i] / 32 < a->words() && bv_test(a, ids[i])) hit = true;
        if (a->flags & bvd_flag::kUntracked) lost = true;
    }
    void untracked() { lost = true; }
};

template <class Out>
void mark_with_aliases_to(Out& out, int id) {
    if (id < 0)
        out.untracked();
    else
        out.set(id);
    if (Bvd* a = alias_of(id)) out.or_vector(a);
}

void mark_with_aliases(Bvd* v, int id) {
    if (!v) return;
    VectorOut out{v};
    mark_with_aliases_to(out, id);
}

}  // namespace

void MP_mark_with_aliases(Bvd* v, int id) { mark_with_aliases(v, id); }

namespace {

template <class Out>
void mark_var_to(il::Var* var, Out& v, bool kill) {
    CurrentUnit& u = current();
    int id = var->coordinate_id;
    if (id == -1 && kill) return;
    if (id == -1) {
        v.untracked();
        if ((var->flags & il::var_flag::kAdref) && u.adref_bvd &&
            (u.adref_bvd->flags & bvd_flag::kUntracked))
            v.set(0);
    } else if (kill) {
        v.set(id);
        if (Bvd* a = alias_of(id); a && (a->flags & bvd_flag::kExact)) v.or_vector(a);
        return;
    } else {
        mark_with_aliases_to(v, id);
        if (bv_test(u.adref_bvd, id)) v.set(0);
    }
    if (u.uses_pointers && (var->flags & il::var_flag::kTarget)) v.set(1);
}

void mark_var(il::Var* var, Bvd* v, bool kill) {
    if (!v) return;
    VectorOut out{v};
    mark_var_to(var, out, kill);
}

[[noreturn]] void invalid_prg(const Record* prg, int line) {
    std::FILE* f = il::error_stream();
    std::fprintf(f, "%s,%d:Internal error. \n", "rzqicsbv", line);
    std::fprintf(f, "+++ Invalid coordinate-id for prg:0x%x.\n",
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(prg)));
    il::backend_internal_error(0x420001);
}

void operand(Gen* g, Record* r, bool def, bool ref, bool kill, const Targets& t);

void address_part(Gen* g, Record* r, int line, const Targets& t) {
    if (!r || !t.ref) return;
    if (r->kind == il::kind::kPrg) {
        int id = coordinate_id_of(r);
        if (id < 0) invalid_prg(r, line);
        bv_set(t.ref, id);
    } else if (r->kind == il::kind::kVar) {
        auto* v = static_cast<il::Var*>(r);
        if (v->area_kind != il::area_kind::kSp && v->area_kind != il::area_kind::kFp)
            mark_var(v, t.ref, false);
    } else if (il::is_lgs_kind(r->kind)) {
        operand(g, r, false, true, false, t);
    }
}

void storage_reference(Gen* g, il::Lgs* l, bool def, bool ref, bool kill, const Targets& t) {
    CurrentUnit& u = current();
    Record* base = l->base();
    int rid = coordinate_id_of(l);
    auto apply = [&](Bvd* v, bool killing) {
        if (!v) return;
        if (base && base->kind == il::kind::kVar) {
            auto* var = static_cast<il::Var*>(base);
            int vid = var->coordinate_id;
            if (rid == -1 || vid == -1) {
                if (killing) return;
                v->flags |= bvd_flag::kUntracked;
                if (vid != -1) {
                    mark_with_aliases(v, vid);
                    if (bv_test(u.adref_bvd, vid)) bv_set(v, 0);
                } else if ((var->flags & il::var_flag::kAdref) && u.adref_bvd &&
                           (u.adref_bvd->flags & bvd_flag::kUntracked)) {
                    bv_set(v, 0);
                }
            } else if (killing) {
                // A whole, directly addressed reference is killed.
                if (rid != 0 && !l->second && !l->third) bv_set(v, rid);
                return;
            } else {
                mark_with_aliases(v, rid);
                if (bv_test(u.adref_bvd, vid)) bv_set(v, 0);
            }
            if (u.uses_pointers && (var->flags & il::var_flag::kTarget)) bv_set(v, 1);
        } else if (base && base->kind == il::kind::kTed && l->kind == il::kind::kBxd) {
            if (killing) return;
            if (!mpa_switches().mpa_precise_indirect || rid == -1 || rid == 1) {
                MP_bv_or(v, u.outside_bvd);
                MpUnitState* s = unit_state_of(u.owner);
                if (s) MP_bv_or(v, s->exposed_bvd);
                bv_mark(v, rid);
            } else if (rid == 0) {
                bv_set(v, 0);
            }
        }
    };
    if (def) apply(t.def, false);
    if (kill) apply(t.kill, true);
    if (ref) apply(t.ref, false);
    if (t.ref) {
        address_part(g, l->first, 900, t);
        address_part(g, l->second, 886, t);
        address_part(g, l->third, 913, t);
        address_part(g, l->fourth_operand(), 913, t);
    }
}

[[noreturn]] void invalid_operand(Gen* g, int operand_class) {
    std::FILE* f = il::error_stream();
    std::fprintf(f, "%s,%d:Invalid gen operand. gen(%#x)\n", "rzqicsbv", 374,
                 static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(g)));
    std::fprintf(f, "%s,%d:        optlba_xxx = code(%#x)\n", "rzqicsbv", 376,
                 static_cast<unsigned>(operand_class));
    il::backend_internal_error(0x420001);
}

// Argument lists: setup 3 (immediate) carries no storage and a value (2) is
// only read; direction 1 reads, 2 writes, others both. Definitions here never
// kill.
void argument_list(Gen* g, il::Esd* e, const Targets& t) {
    for (; e && e->kind == il::kind::kEsd; e = static_cast<il::Esd*>(e->link)) {
        for (int i = 0; i < e->argument_count; ++i) {
            il::EsdEntry& a = e->entries()[i];
            if (a.kind == 3 || !a.operand) continue;
            int mode = a.bytes[1];
            bool def = mode != 1 && a.kind != 2;
            bool ref = mode != 2;
            operand(g, a.operand, def, ref, false, t);
        }
        if (!(e->flags & 0x08)) break;
    }
}

void operand(Gen* g, Record* r, bool def, bool ref, bool kill, const Targets& t) {
    if (!r) return;
    Targets use{def ? t.def : nullptr, ref ? t.ref : nullptr, kill ? t.kill : nullptr};
    switch (r->kind) {
        case il::kind::kVar: {
            auto* v = static_cast<il::Var*>(r);
            mark_var(v, use.def, false);
            mark_var(v, use.kill, true);
            mark_var(v, use.ref, false);
            return;
        }
        case il::kind::kPrg: {
            int id = coordinate_id_of(r);
            if (use.def) bv_mark(use.def, id);
            if (use.kill) bv_mark(use.kill, id);
            if (use.ref) bv_mark(use.ref, id);
            return;
        }
        case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd:
            storage_reference(g, static_cast<il::Lgs*>(r), def, ref, kill, t);
            return;
        case il::kind::kEsd: argument_list(g, static_cast<il::Esd*>(r), t); return;
        case il::kind::kAad: {
            auto* a = static_cast<il::Aad*>(r);
            // The arguments: each is read; one passed by reference may be written.
            for (Record* e = a->words[0]; e && e->kind == il::kind::kAae; e = e->link) {
                auto* arg = static_cast<il::Aae*>(e);
                const bool written = !(arg->flags & 0x01) && arg->use != 1;
                operand(g, arg->value, written && t.def != nullptr, t.ref != nullptr, false, t);
            }
            for (Record* w : a->words)
                if (w && w->kind != il::kind::kAae) operand(g, w, t.def != nullptr, t.ref != nullptr, false, t);
            return;
        }
        case il::kind::kTed: {
            Record* size = static_cast<il::Ted*>(r)->size;
            if (size && size->kind == il::kind::kVar) mark_var(static_cast<il::Var*>(size), use.ref, false);
            return;
        }
        case il::kind::kGpl:
            for (Record* e = r; e && e->kind == il::kind::kGpl; e = e->link) {
                Record* item = *il::record_word(e, 3);
                if (item && (item->kind == il::kind::kVar || item->kind == il::kind::kPrg))
                    operand(g, item, def, ref, false, t);
            }
            return;
        case il::kind::kCtd: {
            auto* c = static_cast<il::Ctd*>(r);
            int line = 1376;
            for (Record* part : {c->first, c->second}) {
                if (part && (part->kind == il::kind::kVar || part->kind == il::kind::kPrg)) {
                    operand(g, part, def, ref, kill, t);
                } else if (part && part->kind != il::kind::kStd && part->kind != il::kind::kCnt) {
                    std::fprintf(il::error_stream(), line == 1376 ? "%s,%d:invalid CTD_firststd_tn (%#x)\n"
                                                                  : "%s,%d:invalid CTD_secondstd_tn (%#x)\n",
                                 "rzqicsbv", line, part->kind);
                    if (!(mpa_switches().mpb_mask & 0x1000)) il::backend_internal_error(0x420001);
                }
                line = 1394;
            }
            return;
        }
        case il::kind::kSfd: {
            // A stride list reads its multipliers; its first word is its rank.
            auto* list = reinterpret_cast<front::Sfd*>(r);
            for (std::uint32_t i = 0; i < list->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i) {
                Record* m = list->multipliers[i];
                if (m && (m->kind == il::kind::kVar || m->kind == il::kind::kPrg)) operand(g, m, false, ref, false, t);
            }
            return;
        }
        case il::kind::kSzd: case il::kind::kLpe: case il::kind::kVsr:
        case il::kind::kVsf: case il::kind::kNln: case il::kind::kVid: {
            Record* named = r->link;
            if (named && (named->kind == il::kind::kVar || named->kind == il::kind::kPrg))
                operand(g, named, def, ref, false, t);
            return;
        }
        case il::kind::kPud: case il::kind::kErd: case il::kind::kInd: case il::kind::kLbd:
        case il::kind::kMrd: case il::kind::kCnt: case il::kind::kStd: case il::kind::kVtd:
        case il::kind::kVct: case il::kind::kOud: case il::kind::kAdd: case il::kind::kAde:
        case il::kind::kAae: case il::kind::kSpl: case il::kind::kSib: case il::kind::kBtl:
        case il::kind::kAdc: case il::kind::kSed: case il::kind::kFnd: case 62: case 63: case 50:
            return;
        default:
            if (mpa_switches().mpb_mask & 0x1000) return;
            invalid_operand(g, r->kind);
    }
}

bool is_value_slot(const Record* r) {
    return r && (r->kind == il::kind::kStd || r->kind == il::kind::kVtd);
}

Record* callee_of(Gen* g) { return il::operand_count(g->opcode) >= 2 ? g->operand(2) : nullptr; }

int call_special(Gen* g, int table_special) {
    Record* c = callee_of(g);
    if (!c) return table_special;
    const bool vector = g->opcode == 352 || g->opcode == 864;
    switch (c->kind) {
        case il::kind::kPud: {
            // A procedure of another compile unit (an inline copy's call of
            // a contained procedure of its callee): its summary sets count
            // that unit's variables.
            const void* owner = static_cast<il::Pud*>(c)->compile_unit;
            return owner && owner != il::current_compile_unit() ? 1 : 2;
        }
        case il::kind::kSed: return 2;
        case il::kind::kErd: return vector ? table_special : 1;
        case il::kind::kInd: return 4;
        case il::kind::kLbd:
            if (vector) return 5;
            return static_cast<std::int16_t>(static_cast<il::Lbd*>(c)->key) == 18 ? 0 : 5;
        default: return table_special;
    }
}

DflowEntry call_masks(Gen* g, DflowEntry e) {
    Record* c = callee_of(g);
    if (!c) return e;
    const bool vector = g->opcode == 352 || g->opcode == 864;
    if (vector) {
        if (c->kind == il::kind::kPud) return {ops({1, 3}), kOp234, kOp1, 1, e.special};
        if (c->kind == il::kind::kInd) return {kOp1, kOp234, kOp1, 1, e.special};
        if (c->kind == il::kind::kLbd) return {0, kOp234, 0, 1, e.special};
        return e;
    }
    switch (c->kind) {
        case il::kind::kPud: case il::kind::kLbd: return {ops({1, 3}), kOp23, kOp1, 1, e.special};
        case il::kind::kInd: return {kOp1, kOp23, kOp1, 1, e.special};
        default: return {ops({1, 3}), kOp23, ops({1, 3}), 1, e.special};
    }
}

void or_into(Bvd* target, Bvd* ref, Bvd* set) {
    if (target) MP_bv_or(target, set);
    if (ref) MP_bv_or(ref, set);
}

void unknown_call(Bvd* target, Bvd* ref) {
    CurrentUnit& u = current();
    MpUnitState* s = unit_state_of(u.owner);
    for (Bvd* v : {target, ref})
        if (v) bv_set(v, 0);
    or_into(target, ref, u.outside_bvd);
    or_into(target, ref, u.call_touched_bvd);
    if (s) or_into(target, ref, s->exposed_bvd);
}

void unit_call(Gen* g, Bvd* target, Bvd* ref) {
    CurrentUnit& u = current();
    Record* c = callee_of(g);
    il::Pud* callee = c->kind == il::kind::kSed ? static_cast<il::Sed*>(c)->unit : static_cast<il::Pud*>(c);
    il::Pud* self = current_pud();
    MpUnitState* s = unit_state_of(u.owner);
    const int length = u.glgbit_length;
    Bvd* visible = scratch(2);
    if (u.host_visible_bvd) MP_bv_or(visible, u.host_visible_bvd);
    if (callee && self && callee->nesting_level > self->nesting_level && self->own_vars_bvd)
        MP_bv_or(visible, static_cast<Bvd*>(self->own_vars_bvd));
    auto* root = callee ? static_cast<il::Scr*>(callee->region_root) : nullptr;
    auto* cdef = root ? static_cast<Bvd*>(root->def) : nullptr;
    auto* cref = root ? static_cast<Bvd*>(root->ref) : nullptr;
    if (!cdef || !cref || bv_test(cdef, 0) || bv_test(cref, 0) || length == 0) {
        or_into(target, ref, visible);
        or_into(target, ref, u.outside_bvd);
        or_into(target, ref, u.call_touched_bvd);
        if (s) or_into(target, ref, s->exposed_bvd);
        return;
    }
    Bvd* r = scratch(3);
    MP_bv_or(r, cref);
    MP_bv_and(r, visible);
    if (ref) MP_bv_or(ref, r);
    if (target) {
        Bvd* d = scratch(4);
        MP_bv_or(d, cdef);
        MP_bv_and(d, visible);
        MP_bv_or(target, d);
    }
    or_into(target, ref, u.call_touched_bvd);
    if (s) or_into(target, ref, s->exposed_bvd);
    or_into(target, ref, u.outside_bvd);
}

// A call that passes one of the unit's internal procedures (an actual
// argument, or the outlined region of a fork-join): the procedure reads and
// writes the unit's variables through host association.
bool passes_internal_procedure(Gen* g) {
    il::Pud* self = current_pud();
    Record* args = il::operand_count(g->opcode) >= 3 ? g->operand(3) : nullptr;
    if (!self || !args) return false;
    auto internal = [&](Record* r) {
        il::Pud* u = nullptr;
        if (r && r->kind == il::kind::kPud) u = static_cast<il::Pud*>(r);
        if (r && r->kind == il::kind::kSed) u = static_cast<il::Sed*>(r)->unit;
        return u && u != self && u->nesting_level > self->nesting_level;
    };
    if (args->kind == il::kind::kAad) {
        for (Record* a = static_cast<il::Aad*>(args)->words[0]; a; a = a->link)
            if (a->kind == il::kind::kAae && internal(static_cast<il::Aae*>(a)->value)) return true;
    } else if (args->kind == il::kind::kEsd) {
        auto* e = static_cast<il::Esd*>(args);
        for (int i = 0; i < e->argument_count; ++i)
            if (e->entries()[i].kind != il::esd_entry::kImmediate && internal(e->entries()[i].operand)) return true;
    }
    return false;
}

void runtime_call(Gen* g, Bvd* target, Bvd* ref) {
    static const int kOutsideCodes[] = {43, 44, 221, 222, 223, 224, 226, 228, 232, 801, 802, 840, 841,
                                        2101, 2500, 2501};
    Record* c = callee_of(g);
    if (!c || c->kind != il::kind::kLbd) return;
    int code = static_cast<std::int16_t>(static_cast<il::Lbd*>(c)->key);
    // The fork-join runs the outlined region, which may call any procedure;
    // the other parallel entries order the team's accesses to shared
    // storage, which other threads read and write across them.
    if (il::is_parallel_entry(code)) {
        unknown_call(target, ref);
        return;
    }
    for (int k : kOutsideCodes)
        if (k == code) or_into(target, ref, current().outside_bvd);
}

}  // namespace

void MP_dflow_gen(Gen* g, Bvd* D, Bvd* R, Bvd* K) {
    DflowEntry e = dflow_entry(g->opcode);
    const bool call = e.special == 1 || e.special == 8;
    if (call) {
        e = call_masks(g, e);
        e.special = static_cast<std::uint8_t>(call_special(g, e.special));
    }
    if (e.dflow_class == 0) return;
    if (e.dflow_class != 1 && e.dflow_class != 2) {
        std::fprintf(il::error_stream(), "%s,%d:invalid gen code(%#x)\n", "MP_dflow_gen", 1074,
                     static_cast<unsigned>(g->opcode));
        il::backend_internal_error(0x420001);
    }
    const int mode = phase_mode();
    const int n = il::operand_count(g->opcode);
    Record* result = n >= 1 ? g->operand(1) : nullptr;
    Bvd* target = nullptr;
    Bvd* kill = nullptr;
    bool via_scratch = false;
    if (e.dflow_class == 2) {
        if (!R) return;
    } else if (!D) {
        if (!R) return;
    } else if (!K) {
        if (!R && mode != 1 && e.special == 0 && is_value_slot(result)) return;
        target = D;
    } else if (mode == 1 || e.special != 0 || !result || !is_value_slot(result)) {
        target = scratch(0);
        kill = scratch(1);
        via_scratch = true;
    }
    bool defined = false;
    if (e.special != 0) {
        if (target && !via_scratch) {
            target = scratch(0);
            via_scratch = true;
        }
        Bvd* handler_target = target;
        Record* c = callee_of(g);
        if (g->opcode != 94 && c && c->kind == il::kind::kPud &&
            (static_cast<il::Pud*>(c)->unit_attributes & il::pud_attr::kPure))
            handler_target = nullptr;
        switch (e.special) {
            case 1: unknown_call(handler_target, R); break;
            case 2: unit_call(g, handler_target, R); break;
            case 5: runtime_call(g, handler_target, R); break;
            case 8: {
                for (Bvd* v : {handler_target, R})
                    if (v) bv_set(v, 0);
                or_into(handler_target, R, current().outside_bvd);
                or_into(handler_target, R, current().call_touched_bvd);
                break;
            }
            case 9: {
                Record* third = n >= 3 ? g->operand(3) : nullptr;
                MpUnitState* s = unit_state_of(current().owner);
                if (!(third && third->kind == 65) && s) or_into(handler_target, R, s->unit_memory_bvd);
                break;
            }
            default: break;
        }
        if ((e.special == 1 || e.special == 2 || e.special == 5) && passes_internal_procedure(g))
            if (il::Pud* self = current_pud(); self && self->own_vars_bvd)
                or_into(handler_target, R, static_cast<Bvd*>(self->own_vars_bvd));
        defined = handler_target != nullptr && e.special != 4;
    }
    const Targets t{target, R, kill};
    bool any_kill = false;
    for (int i = 1; i <= n; ++i) {
        Record* r = g->operand(i);
        if (!r) continue;
        const std::uint8_t bit = static_cast<std::uint8_t>(1u << i);
        bool def = (e.def_mask & bit) && target;
        bool ref = (e.ref_mask & bit) && R;
        bool k = (e.kill_mask & bit) && kill;
        if (!def && !ref && !k) continue;
        operand(g, r, def, ref, k, t);
        defined |= def;
        any_kill |= k;
    }
    if (defined && via_scratch && D) MP_bv_or(D, target);
    if (any_kill && K) {
        for (int i = 0; i < kill->words() && i < K->words(); ++i) {
            if (!kill->bits()[i]) continue;
            std::uint32_t r = R && i < R->words() ? R->bits()[i] : 0;
            K->bits()[i] |= kill->bits()[i] & target->bits()[i] & ~r;
        }
        bv_reset(K, 0);
    }
}

bool MP_constant_move_defines(Gen* g, const int* ids, int count, bool* defines, bool* untracked) {
    constexpr int kMove = 8;
    if (g->opcode != kMove) return false;
    const int n = il::operand_count(g->opcode);
    Record* result = n >= 1 ? g->operand(1) : nullptr;
    if (!result || result->kind != il::kind::kVar) return false;
    for (int i = 2; i <= n; ++i)
        if (Record* r = g->operand(i); r && r->kind != il::kind::kCnt && r->kind != il::kind::kStd) return false;
    ProbeOut probe{ids, count, current().glgbit_length / 4};
    mark_var_to(static_cast<il::Var*>(result), probe, false);
    *defines = probe.hit;
    *untracked = probe.lost;
    return true;
}

int MP_dflow_gen_internal_call(il::Pud* host, il::Pud* internal) {
    if (internal->nesting_level <= host->nesting_level) {
        bool same = internal->nesting_level == host->nesting_level;
        std::fprintf(il::error_stream(), same ? "%s,%d:Caller pud was not internal.\n"
                                              : "%s,%d:Called pud was not parent.\n",
                     "MP_dflow_gen", same ? 91 : 96);
        il::backend_internal_error(0x420001);
    }
    auto* root = static_cast<il::Scr*>(internal->region_root);
    auto* def = root ? static_cast<Bvd*>(root->def) : nullptr;
    auto* ref = root ? static_cast<Bvd*>(root->ref) : nullptr;
    if (!def || !ref || bv_test(def, 0) || bv_test(ref, 0)) return 1;
    if ((def->flags | ref->flags) & bvd_flag::kUntracked) return 1;
    CurrentUnit& u = current();
    for (int i = 0; i < def->words(); ++i) {
        std::uint32_t visible = 0;
        if (u.host_visible_bvd && i < u.host_visible_bvd->words()) visible |= u.host_visible_bvd->bits()[i];
        auto* own = static_cast<Bvd*>(host->own_vars_bvd);
        if (own && i < own->words()) visible |= own->bits()[i];
        std::uint32_t touched = def->bits()[i] | (i < ref->words() ? ref->bits()[i] : 0);
        if (touched & visible) return 1;
    }
    return 0;
}

}  // namespace rzq::opt
