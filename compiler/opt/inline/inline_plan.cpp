// What keeps a callee from being copied, and the plan of one copy: the
// maps of the call and the binding of the dummy arguments to the actuals.
#include <algorithm>
#include <cstring>
#include <string>

#include "front/const/constant_nodes.h"
#include "front/const/data_items.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "il/front_records.h"
#include "il/memory_pool.h"
#include "il/storage_refs.h"
#include "il/unit_records.h"
#include "il/unit_copy.h"
#include "opt/inline/inline_expansion.h"

namespace rzq::opt {

using il::Gen;
using il::Oud;
using il::Pud;
using il::Record;
using il::Var;

namespace {

constexpr int kOmpKind = 61;
constexpr int kLoad = 1, kStore = 2, kAddr = 5, kMove = 8, kAdd = 9, kSub = 10, kGetdaa = 113, kGetial = 117, kGetifa = 119, kGetifl = 121, kGoext = 155,
              kSetrc = 142, kBnlt = 158, kBcne = 173, kVshape = 182, kLastVector = 511;

// A scalar COMPLEX, CHARACTER or derived-type function result that the
// callee stores through the caller's hidden result address (a CHARACTER one is followed
// by its hidden length).
bool result_through_address(const Pud* callee) {
    const Var* r = callee->result;
    return r && callee->result_address &&
           (il::type_in_class(r->type, il::type_class::kComplex) || r->type == il::type::kChar ||
            r->type == il::type::kStruct) &&
           r->storage_class == il::storage_class::kDummy && r->companion == callee->result_address &&
           !(r->shape_flags & il::kShapeArray) && !(r->flags & il::var_flag::kEquivalenceMember) &&
           (r->type == il::type::kChar || !callee->result_length);
}

const il::CommonMember* member_of(const il::CommonBlock* blocks, const Var* v, const il::CommonBlock** block) {
    for (const il::CommonBlock* b = blocks; b; b = b->next)
        for (const il::CommonMember* m = b->members; m; m = m->next)
            if (m->symbol == v) {
                *block = b;
                return m;
            }
    return nullptr;
}

// Whether the ENTRY points of a unit leave the main entry's copy
// expandable: the exit address of the entries set by the main entry's
// prologue, and a return where the copy leaves (a subroutine's last
// block, a function's main exit block).
bool entries_expandable(const Pud* callee) {
    const Gen* exit = MP_inline_entry_exit_address(callee);
    if (!exit || !callee->last_block) return false;
    const Oud* b = MP_inline_copy_exit_block(callee);
    for (Record* r = b ? b->begin : nullptr; r && r->kind == il::kind::kGen; r = r->link) {
        if (static_cast<Gen*>(r)->opcode == 138) return true;
        if (r == b->end) break;
    }
    return false;
}

// A saved or initialised local in static storage, of no EQUIVALENCE.
bool is_saved_local(const Var* v) {
    return (v->storage_class == il::storage_class::kStatic || v->storage_class == il::storage_class::kStaticSav) &&
           !(v->flags & il::var_flag::kEquivalenceMember);
}

// The unit whose list takes the saved locals of an internal or module
// procedure: its host (the module), unless that is a BLOCK DATA; else null.
Pud* saved_local_host(const Pud* callee) {
    Pud* h = callee->parent;
    return h && h->unit_kind != 2 ? h : nullptr;
}

bool on_unit_list(const Var* v, const Pud* u) {
    for (const Var* x = u->variables; x; x = static_cast<const Var*>(x->link))
        if (x == v) return true;
    return false;
}

bool in_unit_static(const Pud* callee, const Var* v);
bool in_host_class(const Pud* callee, const Var* v);

// Whether every object the unit's DATA statements (and compiler-made
// initialisations) name is one of its saved locals, which stay one
// storage, or an entity of another unit.
bool data_of_saved_locals(const Pud* callee) {
    for (const scan::DataItem* d = callee->data_list; d; d = d->next)
        for (const void* r = d->objects; r; r = *static_cast<void* const*>(r)) {
            const std::uint8_t k = scan::record_kind(r);
            const Var* v = nullptr;
            if (k >= front::kDataVariableKind && k <= front::kDataSectionSubstringKind) {
                v = static_cast<const front::DataItem*>(r)->variable;
            } else if (k == front::kDataComponentKind) {
                auto* path = static_cast<const front::DataComponentPath*>(r);
                v = path->part_count && path->parts[0] ? path->parts[0]->variable : nullptr;
            } else if (k == front::kDataDoStartKind || k == front::kDataDoEndKind) {
                continue;
            } else {
                return false;
            }
            // An object of another unit (a host's initial image of a
            // derived type) is not copied: the copies share it.
            if (!v || (on_unit_list(v, callee) && !is_saved_local(v) && !in_unit_static(callee, v) &&
                       !in_host_class(callee, v)))
                return false;
        }
    return true;
}

// The head sets of the unit's EQUIVALENCE classes.
template <typename F>
void each_equivalence_class(const Pud* u, F f) {
    for (il::EquivalenceSet* h = u->info ? u->info->equivalence_sets : nullptr; h; h = h->next)
        if (!h->class_head || h->class_head == h) f(h);
}

// Whether v is a member of one of the unit's classes that `wanted` takes.
template <typename P>
bool in_class(const Pud* callee, const Var* v, P wanted) {
    bool found = false;
    each_equivalence_class(callee, [&](il::EquivalenceSet* h) {
        if (!wanted(h)) return;
        for (const il::EquivalenceObject* o = h->first; o; o = o->next) found = found || o->variable == v;
    });
    return found;
}

bool in_equivalence_class(const Pud* callee, const Var* v) {
    return in_class(callee, v, [](const il::EquivalenceSet*) { return true; });
}

// A class of storage that lasts from call to call: SAVEd, or with initial values.
bool static_class(const il::EquivalenceSet* h) {
    if (h->common_block) return false;
    if (h->flags & (il::kSetInitialised | il::kSetStatic)) return true;
    for (const il::EquivalenceObject* o = h->first; o; o = o->next)
        if (o->variable && (o->variable->value_list || (o->variable->layout_flags & il::var_layout::kInitialised)))
            return true;
    return false;
}

// A SAVEd or initialised local (an EQUIVALENCE member too) of an external
// procedure compiled before the caller: the copies use its storage, which
// the procedure's own layout placed.
bool in_unit_static(const Pud* callee, const Var* v) {
    return MP_inline_callee_foreign(callee) && !callee->parent && on_unit_list(v, callee) &&
           (is_saved_local(v) || in_class(callee, v, static_class));
}

// Whether that storage is one the copies can address: a static area of the unit.
bool unit_static_placed(const Var* v) {
    return (v->layout_flags & il::var_layout::kOffsetAssigned) &&
           (v->area_kind == il::area_kind::kStatic || v->area_kind == il::area_kind::kStaticUnder4k ||
            v->area_kind == il::area_kind::kStaticUnix);
}

// An internal or module procedure's class of lasting storage moves to its
// host (the module), as its saved locals do.
bool host_class(const Pud* callee, const il::EquivalenceSet* h) {
    const Pud* host = saved_local_host(callee);
    if (!static_class(h) || !host || !host->info) return false;
    for (const il::EquivalenceObject* o = h->first; o; o = o->next)
        if (!o->variable || !on_unit_list(o->variable, callee) || o->variable == callee->result ||
            (o->variable->storage_class != il::storage_class::kFortLocal && !is_saved_local(o->variable) &&
             o->variable->storage_class != il::storage_class::kStatic))
            return false;
    return true;
}

bool in_host_class(const Pud* callee, const Var* v) {
    return in_class(callee, v, [&](const il::EquivalenceSet* h) { return host_class(callee, h); });
}

// The COMMON block a class extends, when it is one of the unit's own.
const il::CommonBlock* class_block(const Pud* u, const il::EquivalenceSet* h) {
    for (const il::CommonBlock* b = u->common_blocks; b; b = b->next)
        if (b == h->common_block) return b;
    return nullptr;
}

bool is_member(const il::CommonBlock* b, const Var* v) {
    for (const il::CommonMember* m = b ? b->members : nullptr; m; m = m->next)
        if (m->symbol == v) return true;
    return false;
}

// The class extending a COMMON block that holds v outside the block's
// member list, or null.
const il::EquivalenceSet* common_class_of(const Pud* callee, const Var* v) {
    const il::EquivalenceSet* found = nullptr;
    each_equivalence_class(callee, [&](il::EquivalenceSet* h) {
        if (!h->common_block) return;
        for (const il::EquivalenceObject* o = h->first; o; o = o->next)
            if (o->variable == v && !is_member(class_block(callee, h), v)) found = h;
    });
    return found;
}

// Classes of plain locals, or of COMMON members and the entities they
// place in the block; no SAVE or initial value: each caller lays out a
// copy of its own (in its block of that name).
// The class of a function's result and its ENTRY points' results, one
// storage: every copy binds them all to the one copy of the result.
bool shared_result_class(const Pud* callee, const il::EquivalenceSet* h) {
    if (!(h->flags & il::kSetResultAssociation) || (callee->unit_kind != 6 && callee->unit_kind != 9) ||
        !il::entry_results_shared(*callee))
        return false;
    for (const il::EquivalenceObject* o = h->first; o; o = o->next) {
        bool result = o->variable == callee->result;
        for (const il::Sed* e = callee->entries; e && !result; e = static_cast<const il::Sed*>(e->link))
            result = o->variable == e->result;
        if (!result) return false;
    }
    return h->first != nullptr;
}

bool equivalences_copyable(const Pud* callee) {
    bool ok = true;
    const bool foreign = MP_inline_callee_foreign(callee) && !callee->parent;
    each_equivalence_class(callee, [&](il::EquivalenceSet* h) {
        if (shared_result_class(callee, h)) return;
        if (foreign && h->first && static_class(h) && !(h->flags & (il::kSetErroneous | il::kSetResultAssociation))) {
            // Kept in the callee's storage, which its own layout placed.
            for (const il::EquivalenceObject* o = h->first; o; o = o->next)
                if (!o->variable || !unit_static_placed(o->variable) || o->variable == callee->result) ok = false;
            return;
        }
        if (h->first && !(h->flags & (il::kSetErroneous | il::kSetResultAssociation)) && host_class(callee, h))
            return;  // moves to the host
        if (!h->first ||
            (h->flags & (il::kSetInitialised | il::kSetStatic | il::kSetErroneous | il::kSetResultAssociation)))
            ok = false;
        const il::CommonBlock* block = h->common_block ? class_block(callee, h) : nullptr;
        if (h->common_block && !block) ok = false;
        for (const il::EquivalenceObject* o = h->first; o; o = o->next) {
            const Var* v = o->variable;
            const int wanted = block ? il::storage_class::kExtrCom : il::storage_class::kFortLocal;
            if (!v || v->storage_class != wanted || v->value_list ||
                (v->layout_flags & il::var_layout::kInitialised) || v == callee->result)
                ok = false;
        }
    });
    return ok;
}

// The first object of a class that the caller gets a copy of (a COMMON
// member stands for the caller's own member).
const il::EquivalenceObject* first_copied_object(const Pud* callee, const il::EquivalenceSet* h) {
    const il::CommonBlock* block = h->common_block ? class_block(callee, h) : nullptr;
    for (const il::EquivalenceObject* o = h->first; o; o = o->next)
        if (!is_member(block, o->variable)) return o;
    return nullptr;
}

struct BodyScan {
    const Pud* callee;
    std::vector<DummyUse>* dummies;
    int refusal = 0;
    bool foreign = false;  // the kept body of another compile unit's procedure
    const Record* read = nullptr;  // an operand the scanned gen only reads

    DummyUse* dummy_of(const Record* r) {
        for (DummyUse& d : *dummies)
            if (d.dummy == r) return &d;
        return nullptr;
    }
    DummyUse* slot_dummy(const Record* r) {
        for (DummyUse& d : *dummies)
            if (d.dummy && r && d.slot == r) return &d;
        return nullptr;
    }
    bool is_slot(const Record* r) {
        for (DummyUse& d : *dummies)
            if (d.slot == r) return true;
        return false;
    }
    // Virtual origins of array dummies: values a gen makes of a dummy's
    // address slot and an offset (an add, or the slot less the offset), and
    // local variables such values alone are moved into; read only as the
    // address of that dummy's references.
    std::vector<std::pair<const Record*, const DummyUse*>> origins;
    const DummyUse* origin_of(const Record* r) {
        for (const auto& [value, d] : origins)
            if (value == r) return d;
        return nullptr;
    }
    // The array dummy whose slot the gen offsets into a value, and the
    // offset; null for other gens.
    const DummyUse* offsets_slot(Gen* g, const Record** offset) {
        if ((g->opcode != kAdd && g->opcode != kSub) || !g->operand(1) || g->operand(1)->kind != il::kind::kStd)
            return nullptr;
        for (int i = 2; i <= 3; ++i) {
            if (i == 3 && g->opcode == kSub) break;
            const Record* other = g->operand(i == 2 ? 3 : 2);
            for (const DummyUse& d : *dummies)
                if (d.dummy && d.slot == g->operand(i) && other != d.slot && !is_slot(other) &&
                    (d.dummy->shape_flags & il::kShapeArray)) {
                    *offset = other;
                    return &d;
                }
        }
        return nullptr;
    }
    // A move of an origin into a local variable of the callee's own.
    const DummyUse* moves_origin(Gen* g) {
        if (g->opcode != kMove || !g->operand(1) || g->operand(1)->kind != il::kind::kVar) return nullptr;
        auto* v = static_cast<const Var*>(g->operand(1));
        if (!on_callee_list(v) || dummy_of(v) || is_slot(v) ||
            (v->storage_class != il::storage_class::kFortLocal && v->storage_class != il::storage_class::kAuto) ||
            (v->flags & il::var_flag::kEquivalenceMember))
            return nullptr;
        return origin_of(g->operand(2));
    }
    // Before the scan: the origins of the body and the slots of member views.
    void find_origins(const Pud* unit) {
        for (Oud* b = unit->first_block; b; b = static_cast<Oud*>(b->link))
            for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (il::operand_count(g->opcode) > 0) note_slot_definition(g);
                const Record* offset = nullptr;
                if (const DummyUse* d = offsets_slot(g, &offset)) origins.emplace_back(g->operand(1), d);
                if (const DummyUse* d = moves_origin(g)) {
                    const DummyUse* known = origin_of(g->operand(1));
                    if (known && known != d) refuse(8110);  // one variable, two dummies' origins
                    if (!known) origins.emplace_back(g->operand(1), d);
                }
                if (g == b->end) break;
            }
    }
    // A gen making an origin: its offset scanned. False for other gens.
    bool origin_gen(Gen* g) {
        const Record* offset = nullptr;
        if (offsets_slot(g, &offset)) {
            operand(offset);
            return true;
        }
        if (const DummyUse* d = moves_origin(g)) return origin_of(g->operand(1)) == d;
        return false;
    }
    // A view of a descriptor through an address slot of the callee's own
    // that holds a module's POINTER or ALLOCATABLE variable's address, or
    // the address of a local copied with the callee (a structure with
    // ALLOCATABLE components), or null.
    const Var* descriptor_view(const Record* r) {
        if (!r || r->kind != il::kind::kVar || !on_callee_list(r) || dummy_of(r)) return nullptr;
        auto* v = static_cast<const Var*>(r);
        const Record* slot = v->companion;
        if (!MP_inline_is_descriptor_view(v) || !slot || slot->kind != il::kind::kVar || !on_callee_list(slot) ||
            is_slot(slot) || dummy_of(slot))
            return nullptr;
        return address_slot(slot, 0) ? v : nullptr;
    }
    // Whether the slot, a local of the callee's own, is set only to such an
    // address, or by moves of other such slots.
    bool address_slot(const Record* slot, int depth) {
        if (depth > 8 || !slot || slot->kind != il::kind::kVar || !on_callee_list(slot)) return false;
        const int k = static_cast<const Var*>(slot)->storage_class;
        if (k != il::storage_class::kFortLocal && k != il::storage_class::kAuto) return false;
        for (const SlotDefinitions& d : address_slots)
            if (d.slot == slot) {
                if (!d.only) return false;
                for (const Record* from : d.moved_from)
                    if (!address_slot(from, depth + 1)) return false;
                return true;
            }
        return false;
    }
    // A plain local that each copy gets its own of.
    bool copied_local(const Record* r) {
        if (!r || r->kind != il::kind::kVar || !on_callee_list(r) || dummy_of(r) || is_slot(r)) return false;
        auto* v = static_cast<const Var*>(r);
        return (v->storage_class == il::storage_class::kFortLocal || v->storage_class == il::storage_class::kAuto) &&
               !(v->flags & il::var_flag::kEquivalenceMember) && !v->value_list &&
               !(v->layout_flags & il::var_layout::kInitialised);
    }
    // Address slots set only to the address of a COMMON member (a module's
    // POINTER or ALLOCATABLE variable) or of a plain local, or from other
    // such slots: each with whether no other gen sets it.
    struct SlotDefinitions {
        const Record* slot;
        bool only;
        std::vector<const Record*> moved_from;
    };
    std::vector<SlotDefinitions> address_slots;
    void note_slot_definition(Gen* g) {
        const Record* slot = g->operand(1);
        if (!slot || slot->kind != il::kind::kVar) return;
        const Record* target = g->opcode == kAddr ? g->operand(2) : nullptr;
        const Record* base = target && il::is_lgs_kind(target->kind) ? target->link : nullptr;
        const il::CommonBlock* block = nullptr;
        const bool member = base && base->kind == il::kind::kVar &&
                            (member_of(callee->common_blocks, static_cast<const Var*>(base), &block) ||
                             (!static_cast<const il::Lgs*>(target)->first && copied_local(base)));
        // A move of another slot, or a constant offset added to it (a component's address).
        const Record* from = nullptr;
        if (g->opcode == kMove) {
            from = g->operand(2);
        } else if (g->opcode == kAdd) {
            for (int i = 2; i <= 3; ++i)
                if (g->operand(5 - i) && g->operand(5 - i)->kind == il::kind::kCnt) from = g->operand(i);
        }
        if (from && (from->kind != il::kind::kVar || from == slot)) from = nullptr;
        for (SlotDefinitions& d : address_slots)
            if (d.slot == slot) {
                d.only = d.only && (member || from);
                if (from) d.moved_from.push_back(from);
                return;
            }
        address_slots.push_back({slot, member || from, from ? std::vector<const Record*>{from} : std::vector<const Record*>{}});
    }
    bool on_callee_list(const Record* r) {
        for (const Var* v = callee->variables; v; v = static_cast<const Var*>(v->link))
            if (v == r) return true;
        return false;
    }
    void refuse(int code) {
        if (!refusal || code == 8111) refusal = code;
    }
    // An extent, count or multiplier of an array statement's shape: a
    // constant, a variable or a value, remapped with the copy.
    void shape_entry(const Record* r) {
        if (!r) return;
        if (r->kind != il::kind::kCnt && r->kind != il::kind::kVar && r->kind != il::kind::kStd &&
            r->kind != il::kind::kPrg) {
            refuse(8110);
            return;
        }
        operand(r);
    }

    // The array record of a temporary of the callee's own: its entries are
    // remapped with the copy.
    std::vector<const Var*> arrays_seen;
    bool in_array_record = false;
    void array_record(const Var* v) {
        if (std::find(arrays_seen.begin(), arrays_seen.end(), v) != arrays_seen.end() || !on_callee_list(v)) return;
        arrays_seen.push_back(v);
        const Var* state = MP_inline_callee_var_state(callee, v);
        if (!state->array_descriptor) return;
        struct Enter {
            bool& flag;
            bool saved;
            ~Enter() { flag = saved; }
        } enter{in_array_record, in_array_record};
        in_array_record = true;
        auto* a = reinterpret_cast<const front::Ard*>(state->array_descriptor);
        if (a->kind != front::kArdKind) return;
        shape_entry(a->total_size);
        if (a->szd) operand(reinterpret_cast<const Record*>(a->szd));
        if (a->sfd) operand(reinterpret_cast<const Record*>(a->sfd));
        if (a->uld)
            for (std::uint32_t i = 0; i < a->uld->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
                for (int k = 0; k < 2; ++k) shape_entry(a->uld->bounds[i][k]);
    }

    void operand(const Record* r) {
        if (!r) return;
        if (r->kind == il::kind::kVar) array_record(static_cast<const Var*>(r));
        if (foreign) {
            switch (r->kind) {
                // Records of the callee's compile unit that have no counterpart in the
                // caller's.
                case il::kind::kPud:
                    // The callee's own contained procedures stay calls of
                    // the originals (they reach nothing of its frame).
                    if (!MP_inline_calls_hosted_procedure(callee, r)) refuse(8110);
                    return;
                case il::kind::kSed: case il::kind::kMrd: case il::kind::kVsf:
                    refuse(8110);
                    return;
                case il::kind::kVar:
                    // A module's or another unit's variable is refused; an
                    // array record's entries may name components of one of
                    // the callee's descriptors, shared as an internal
                    // callee's are.
                    if (!on_callee_list(r) &&
                        !(in_array_record && (static_cast<const Var*>(r)->flags1 & front::kVarGroupMember)))
                        refuse(8110);
                    break;
                default:
                    break;
            }
        }
        switch (r->kind) {
            case il::kind::kVar:
                if (dummy_of(r) || is_slot(r)) refuse(8110);  // only through its storage references
                if (origin_of(r)) refuse(8110);  // an origin read or written otherwise
                // A unit variable addressed like a dummy that no argument binds.
                if (static_cast<const Var*>(r)->storage_class == il::storage_class::kDummy && on_callee_list(r) &&
                    !dummy_of(r))
                    refuse(8110);
                return;
            case il::kind::kStd:
                if (origin_of(r)) refuse(8110);  // an origin read as a value
                return;
            case il::kind::kCnt: case il::kind::kPrg: case il::kind::kOud:
            case il::kind::kSib: case il::kind::kPud: case il::kind::kErd: case il::kind::kInd:
            case il::kind::kLbd: case il::kind::kSed: case il::kind::kTed: case il::kind::kSpl:
            case il::kind::kLpe: case il::kind::kMrd: case il::kind::kVsf: case il::kind::kBtl:
                return;
            case il::kind::kQlf:
                // A qualifier chain names the objects a reference reaches;
                // the complex part qualifiers name compile-unit records.
                for (const Record* q = r; q && q->kind == il::kind::kQlf; q = q->link) {
                    const Record* object = static_cast<const il::Qlf*>(q)->object;
                    if (object && object->kind == il::kind::kVar && on_callee_list(object)) refuse(8110);
                }
                return;
            case il::kind::kCtd: {
                auto* c = static_cast<const il::Ctd*>(r);
                operand(c->first);
                operand(c->second);
                return;
            }
            case il::kind::kVtd:
                return;
            case il::kind::kVct: {
                auto* v = static_cast<const il::Vtd*>(r);
                if (!v->words[0] || v->words[0]->kind != il::kind::kVtd || !v->words[2] ||
                    v->words[2]->kind != il::kind::kVtd)
                    refuse(8110);
                return;
            }
            case il::kind::kSzd: {
                auto* z = reinterpret_cast<const front::Szd*>(r);
                if (z->rank > front::kMaxRank) refuse(8110);
                shape_entry(z->count);
                for (int i = 0; i < z->rank && i < front::kMaxRank; ++i) shape_entry(z->extents[i]);
                return;
            }
            case il::kind::kSfd: {
                auto* f = reinterpret_cast<const front::Sfd*>(r);
                if (f->rank > static_cast<std::uint32_t>(front::kMaxRank)) refuse(8110);
                for (std::uint32_t i = 0; i < f->rank && i < static_cast<std::uint32_t>(front::kMaxRank); ++i)
                    shape_entry(f->multipliers[i]);
                return;
            }
            case il::kind::kAdc:
                operand(r->link);
                return;
            case il::kind::kSst:
                for (auto* x = static_cast<const il::Sst*>(r); x; x = static_cast<const il::Sst*>(x->link))
                    for (int i = 0; i < x->count; ++i) operand(const_cast<il::Sst*>(x)->entries()[i].operand);
                return;
            case il::kind::kAad: {
                auto* a = static_cast<const il::Aad*>(r);
                if (a->words[1]) refuse(8110);
                for (const Record* e = a->words[0]; e; e = e->link) operand(static_cast<const il::Aae*>(e)->value);
                operand(a->words[2]);
                operand(a->words[3]);
                return;
            }
            case il::kind::kEsd:
                for (auto* e = static_cast<const il::Esd*>(r); e; e = static_cast<const il::Esd*>(e->link)) {
                    for (int i = 0; i < e->argument_count; ++i) {
                        const il::EsdEntry& x = const_cast<il::Esd*>(e)->entries()[i];
                        if (x.kind != il::esd_entry::kImmediate) operand(x.operand);
                    }
                    if (!(e->flags & 0x08)) break;
                }
                return;
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<const il::Lgs*>(r);
                // A whole dummy (or result) as storage of its type, through
                // its slot: a default initialisation.
                if (DummyUse* d = l->kind == il::kind::kBxd ? slot_dummy(l->second) : nullptr) {
                    d->referenced = true;
                    d->written = true;
                    d->scalar_only = false;
                    // An array's elements one by one, at a byte offset.
                    if ((l->first && !(d->dummy->shape_flags & il::kShapeArray)) || l->type != d->dummy->type)
                        refuse(8110);
                    operand(l->third);
                    if (l->fourth_operand()) operand(l->fourth.operand);
                    return;
                }
                if (DummyUse* d = dummy_of(l->link)) {
                    if (l->kind != il::kind::kExd || (l->second != d->slot && origin_of(l->second) != d))
                        refuse(8110);
                    d->referenced = true;
                    if (l != read) d->written = true;
                    if (l->first || l->displacement != 0 || l->type != d->dummy->type || l->fourth_operand())
                        d->scalar_only = false;
                } else if (const Var* view = descriptor_view(l->link)) {
                    // A descriptor read through the address in its slot, a
                    // local of the callee's own: copied with it.
                    if (l->kind != il::kind::kExd || l->second != view->companion) refuse(8110);
                } else {
                    operand(l->link);
                    operand(l->second);
                }
                operand(l->first);
                operand(l->third);
                if (l->fourth_operand()) operand(l->fourth.operand);
                return;
            }
            default:
                refuse(r->kind == kOmpKind ? 8111 : 8110);
        }
    }
};

}  // namespace

namespace {

// The walk of one contained procedure's operands for the host's storage
// that lives in the host's frame (its dummies, result and automatic
// locals), which a copy of the host lays out elsewhere.
struct HostFrameScan {
    const Pud* host;
    bool reached = false;
    std::vector<const Record*> seen;

    bool frame_variable(const Var* v) const {
        if (!on_unit_list(v, host)) return false;
        switch (v->storage_class) {
            // COMMON and module storage, and saved locals: static storage
            // the copies reach as the same storage.
            case il::storage_class::kExtrCom: case il::storage_class::kExtrRef:
            case il::storage_class::kStatic: case il::storage_class::kStaticSav:
                return false;
            default:
                return true;
        }
    }

    void operand(const Record* r) {
        if (!r || reached) return;
        if (std::find(seen.begin(), seen.end(), r) != seen.end()) return;
        seen.push_back(r);
        switch (r->kind) {
            case il::kind::kVar: {
                auto* v = static_cast<const Var*>(r);
                if (frame_variable(v)) reached = true;
                if (v->companion) operand(v->companion);
                return;
            }
            case il::kind::kBxd: case il::kind::kAxd: case il::kind::kExd: {
                auto* l = static_cast<const il::Lgs*>(r);
                operand(l->link);
                operand(l->first);
                operand(l->second);
                operand(l->third);
                if (l->fourth_operand()) operand(l->fourth.operand);
                return;
            }
            case il::kind::kQlf:
                for (const Record* q = r; q && q->kind == il::kind::kQlf; q = q->link)
                    operand(static_cast<const il::Qlf*>(q)->object);
                return;
            case il::kind::kCtd:
                operand(static_cast<const il::Ctd*>(r)->first);
                operand(static_cast<const il::Ctd*>(r)->second);
                return;
            case il::kind::kAdc:
                operand(r->link);
                return;
            case il::kind::kSst:
                for (auto* x = static_cast<const il::Sst*>(r); x; x = static_cast<const il::Sst*>(x->link))
                    for (int i = 0; i < x->count; ++i) operand(const_cast<il::Sst*>(x)->entries()[i].operand);
                return;
            case il::kind::kAad: {
                auto* a = static_cast<const il::Aad*>(r);
                for (const Record* e = a->words[0]; e; e = e->link) operand(static_cast<const il::Aae*>(e)->value);
                operand(a->words[1]);
                operand(a->words[2]);
                operand(a->words[3]);
                return;
            }
            case il::kind::kEsd:
                for (auto* e = static_cast<const il::Esd*>(r); e; e = static_cast<const il::Esd*>(e->link)) {
                    for (int i = 0; i < e->argument_count; ++i) {
                        const il::EsdEntry& x = const_cast<il::Esd*>(e)->entries()[i];
                        if (x.kind != il::esd_entry::kImmediate) operand(x.operand);
                    }
                    if (!(e->flags & 0x08)) break;
                }
                return;
            case il::kind::kCnt: case il::kind::kStd: case il::kind::kPrg: case il::kind::kOud:
            case il::kind::kSib: case il::kind::kPud: case il::kind::kErd: case il::kind::kInd:
            case il::kind::kLbd: case il::kind::kSed: case il::kind::kTed: case il::kind::kSpl:
            case il::kind::kLpe: case il::kind::kMrd: case il::kind::kVsf: case il::kind::kBtl:
            case il::kind::kVtd: case il::kind::kVct: case il::kind::kSzd: case il::kind::kSfd:
                return;
            default:
                reached = true;  // a form not walked: taken as reaching the frame
        }
    }
};

}  // namespace

bool MP_inline_hosted_procedures_separable(const Pud* callee) {
    if (!callee->first_child) return true;
    if (callee->unit_kind != 5 && callee->unit_kind != 6 && callee->unit_kind != 8 && callee->unit_kind != 9)
        return false;
    HostFrameScan scan{callee, false, {}};
    for (const Pud* c = callee->first_child; c && !scan.reached; c = static_cast<const Pud*>(c->link)) {
        if (c->kind != il::kind::kPud || c->first_child || c->parent != callee || !c->first_block) return false;
        for (Oud* b = c->first_block; b && !scan.reached; b = static_cast<Oud*>(b->link)) {
            for (Record* r = b->begin; r && r->kind == il::kind::kGen && !scan.reached; r = r->link) {
                auto* g = static_cast<Gen*>(r);
                if (g->opcode >= il::op::kFirstMachineOpcode) return false;
                for (int i = 1; i <= il::operand_count(g->opcode); ++i) scan.operand(g->operand(i));
                if (il::is_end_marker(g->opcode)) break;
            }
            if (b == c->last_block) break;
        }
    }
    return !scan.reached;
}

bool MP_inline_calls_hosted_procedure(const Pud* callee, const Record* r) {
    if (!r || r->kind != il::kind::kPud) return false;
    // A kept body stands for its original, the contained procedures' host.
    const Pud* host = callee;
    for (const il::KeptUnit& k : il::kept_units())
        if (k.body == callee) host = k.original;
    return static_cast<const Pud*>(r)->parent == host;
}

namespace {

// Whether the gen's operand in that slot is a source only: a value
// operation's source (the first operand is its result) or a compare
// branch's operand.
bool only_read(int opcode, int slot) {
    if (slot < 2) return false;
    if (opcode >= kBnlt && opcode <= kBcne) return true;
    switch (opcode) {
        case kLoad: case kStore: case kMove: case kAdd: case kSub: case 11: case 12: case 13:
        case 16: case 17: case 18: case 19: case 20: case 21: case 22: case 30:
        case 32: case 33: case 34: case 35: case 36: case 43: case 48: case 49: case 50: case 51:
            return true;
        default:
            return false;
    }
}

}  // namespace

int MP_inline_body_refusal(const Pud* callee, InlineCallee* record) {
    auto* dummies = new (il::alloc_local(sizeof(std::vector<DummyUse>))) std::vector<DummyUse>();
    record->dummies = dummies;
    BodyScan scan{callee, dummies, 0, MP_inline_callee_foreign(callee), nullptr, {}, {}, {}};
    if (callee->threadprivate) scan.refuse(8111);
    const bool bound_result = result_through_address(callee);
    const bool with_entries = callee->entries != nullptr;
    Gen* exit_address = MP_inline_entry_exit_address(callee);
    if (with_entries && !entries_expandable(callee)) scan.refuse(8110);
    if ((callee->first_child && !MP_inline_hosted_procedures_separable(callee)) ||
        !data_of_saved_locals(callee) || (callee->result_address && !bound_result) || (callee->result_length && !bound_result))
        scan.refuse(8110);
    // A scalar COMPLEX, CHARACTER or derived-type result is bound like a
    // dummy to the hidden first argument, the caller's result area (a null
    // dummy stands for the hidden length after it); other results of those
    // types are not bound.
    if (callee->result && !bound_result &&
        (il::type_in_class(callee->result->type, il::type_class::kComplex) ||
         callee->result->type == il::type::kChar || callee->result->type == il::type::kNchar ||
         callee->result->type == il::type::kStruct || callee->result->type == il::type::kUnion))
        scan.refuse(8110);
    if (bound_result) dummies->push_back(DummyUse{callee->result, callee->result_address, false, false});
    if (bound_result && callee->result->type == il::type::kChar) dummies->push_back(DummyUse{});
    if (!equivalences_copyable(callee)) scan.refuse(8110);
    // Dummies: data objects passed by address, in argument order.
    int dummy_count = 0;
    for (const front::Der* d = callee->dummy_list; d; d = d->next) {
        auto* v = static_cast<Var*>(d->object);
        if (!v || v->kind != il::kind::kVar || v->storage_class != il::storage_class::kDummy || !v->companion ||
            v->companion->kind != il::kind::kVar || v->type == il::type::kNchar ||
            static_cast<Var*>(v->companion)->storage_class == il::storage_class::kDummy ||
            static_cast<Var*>(v->companion)->companion) {
            scan.refuse(8110);
            break;
        }
        // An array, CHARACTER or derived-type dummy is substituted, never
        // copied (an array's references through a virtual origin take the
        // origin's offset from the actual).
        const bool whole = !(v->shape_flags & il::kShapeArray) && v->type != il::type::kChar && v->type != il::type::kStruct;
        dummies->push_back(DummyUse{v, v->companion, whole, false});
        ++dummy_count;
    }
    int argument_count = 0;
    for (const il::DummyArgument* a = callee->dummies; a; a = a->next) {
        ++argument_count;
        if (a->by_value || a->length) scan.refuse(8110);
    }
    // With ENTRY points each prologue fetches the addresses: no argument list.
    if (argument_count != dummy_count && !with_entries) scan.refuse(8110);
    // Locals: automatic objects; COMMON members, which become the caller's
    // members at their places in the block (checked per call); and saved or
    // initialised locals of an internal procedure, whose one storage moves
    // to the host's list so that the copies and the callee share it.
    const il::CommonBlock* block = nullptr;
    for (const Var* v = callee->variables; v; v = static_cast<const Var*>(v->link)) {
        if (v->storage_class == il::storage_class::kDummy) continue;
        // A module's POINTER or ALLOCATABLE variable is a member of its block too.
        if (v->storage_class == il::storage_class::kExtrRef && member_of(callee->common_blocks, v, &block)) {
            if (v->flags & il::var_flag::kEquivalenceMember) scan.refuse(8110);
            continue;
        }
        if (v->storage_class == il::storage_class::kExtrCom) {
            if (common_class_of(callee, v)) continue;  // placed in the block by its class, copied with it
            if (!member_of(callee->common_blocks, v, &block) || (v->flags & il::var_flag::kEquivalenceMember))
                scan.refuse(8110);
            continue;
        }
        if (in_unit_static(callee, v)) {
            if (!unit_static_placed(v)) scan.refuse(8110);
            continue;
        }
        if (is_saved_local(v) || in_host_class(callee, v)) {
            if (!saved_local_host(callee)) scan.refuse(8110);
            continue;
        }
        if ((v->flags & il::var_flag::kEquivalenceMember) && v->storage_class == il::storage_class::kFortLocal &&
            !v->value_list && !(v->layout_flags & il::var_layout::kInitialised) && in_equivalence_class(callee, v))
            continue;  // its class is copied with it
        if (v->storage_class == il::storage_class::kStatic || v->storage_class == il::storage_class::kStaticSav ||
            v->storage_class == il::storage_class::kExtrRef ||
            v->value_list || (v->layout_flags & il::var_layout::kInitialised) ||
            (v->flags & il::var_flag::kEquivalenceMember))
            scan.refuse(8110);
    }
    scan.find_origins(callee);
    for (Oud* b = callee->first_block; b; b = static_cast<Oud*>(b->link)) {
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            const int op = g->opcode;
            if ((op == kGetifa && bound_result && g->operand(1) == callee->result_address) ||
                (op == kGetifl && bound_result && callee->result_length && g->operand(1) == callee->result_length)) {
                if (g == b->end) break;
                continue;  // the hidden result address and length: the bindings stand for them
            }
            if (with_entries && op == kGetdaa && scan.is_slot(g->operand(1))) {
                if (g == b->end) break;
                continue;  // an entry's address fetch: the binding stands for it
            }
            if (exit_address && (op == kAddr || op == kGoext) && g->operand(1) == exit_address->operand(1) &&
                (op == kGoext || (g->operand(2) && g->operand(2)->kind == il::kind::kOud))) {
                if (g == b->end) break;
                continue;  // the exit of an entry: the copy's exit stands for it
            }
            if (op == kGetial) {
                // An assumed length: the call's length of that argument.
                const Record* length = g->operand(1);
                const Record* number = g->operand(3);
                if (!length || length->kind != il::kind::kVar || !scan.on_callee_list(length) ||
                    static_cast<const Var*>(length)->storage_class == il::storage_class::kDummy || !number ||
                    number->kind != il::kind::kCnt)
                    scan.refuse(8110);
                if (g == b->end) break;
                continue;
            }
            if (op == kSetrc && !g->operand(1) && g->operand(2) && g->operand(2)->kind == il::kind::kCnt) {
                if (g == b->end) break;
                continue;  // the return code of a subroutine without alternate returns: dropped
            }
            // Array statements (vector gens between their region brackets)
            // are copied with fresh vector temporaries and shapes.
            if ((op >= 112 && op <= 126) || op == 136 || (op >= 139 && op <= 143) || op == 155 || op > kLastVector)
                scan.refuse(8110);
            if (scan.origin_gen(g)) {
                if (g == b->end) break;
                continue;
            }
            for (int i = 1; i <= il::operand_count(op); ++i) {
                scan.read = only_read(op, i) ? g->operand(i) : nullptr;
                // A region's shape names the compile unit's address
                // temporary, on no unit's list and never stored: shared.
                if (op == kVshape && i == 1) continue;
                scan.operand(g->operand(i));
            }
            if (g == b->end) break;
        }
    }
    return scan.refusal;
}

namespace {

// The block of that name that the caller or one of its hosts declares, or null.
il::CommonBlock* visible_block(const Pud* caller, const il::Spl* name) {
    for (const Pud* u = caller; u; u = u->parent)
        for (il::CommonBlock* b = u->common_blocks; b; b = b->next)
            if (il::same_spelling(b->name, name)) return b;
    return nullptr;
}

// Whether a block the caller does not see can be copied onto its list: one
// the linker does not resolve otherwise, whose members are plain entities.
bool block_copyable(const il::CommonBlock* b) {
    if (b->flags & (il::kCommonExternal | il::kCommonDll | il::kCommonExported | il::kCommonImported)) return false;
    for (const il::CommonMember* m = b->members; m; m = m->next)
        if (!m->symbol || m->replaced || (m->symbol->flags & il::var_flag::kEquivalenceMember)) return false;
    return true;
}

}  // namespace

Var* MP_inline_caller_common_member(const Pud* callee, const Pud* caller, const Var* v) {
    const il::CommonBlock* block = nullptr;
    const il::CommonMember* m = member_of(callee->common_blocks, v, &block);
    if (!m) return nullptr;
    const il::CommonBlock* b = visible_block(caller, block->name);
    if (!b) return nullptr;
    for (const il::CommonMember* x = b->members; x; x = x->next)
        if (x->symbol && x->offset == m->offset && x->symbol->type == v->type &&
            x->symbol->storage_class == v->storage_class &&
            (x->symbol->shape_flags & il::kShapeArray) == (v->shape_flags & il::kShapeArray) &&
            !(x->symbol->flags & il::var_flag::kEquivalenceMember))
            return x->symbol;
    return nullptr;  // the caller lays the block out otherwise
}

int MP_inline_commons_bindable(const Pud* callee, const Pud* caller) {
    bool saved = false;
    for (const Var* v = callee->variables; v; v = static_cast<const Var*>(v->link)) {
        saved = saved || (is_saved_local(v) && !in_unit_static(callee, v)) || in_host_class(callee, v);
        if (!MP_inline_is_common_member_class(v) || MP_inline_caller_common_member(callee, caller, v)) continue;
        // A block the caller does not see is copied onto its list.
        const il::CommonBlock* block = nullptr;
        if (const il::EquivalenceSet* h = common_class_of(callee, v)) {
            // Placed by its class in the caller's block of the name.
            block = class_block(callee, h);
            if (!visible_block(caller, block->name) && !block_copyable(block)) return 8110;
            continue;
        }
        if (!member_of(callee->common_blocks, v, &block) || visible_block(caller, block->name) ||
            !block_copyable(block))
            return 8110;
    }
    // The caller keeps copies of the callee's EQUIVALENCE classes.
    bool classes = false;
    each_equivalence_class(callee, [&](il::EquivalenceSet*) { classes = true; });
    if (classes && !caller->info) return 8110;
    // Saved locals are shared through the host, which the caller must see.
    if (saved) {
        const Pud* host = saved_local_host(callee);
        const Pud* u = caller;
        while (u && u != host) u = u->parent;
        if (!host || !u) return 8110;
    }
    return 0;
}

void MP_inline_copy_commons(const Pud* callee, Pud* caller) {
    for (const il::CommonBlock* b = callee->common_blocks; b; b = b->next) {
        if (visible_block(caller, b->name)) continue;
        il::copy_common_block(b, caller, false);
    }
}

void MP_inline_copy_equivalences(Pud* callee, Pud* caller) {
    if (!callee->info) return;
    each_equivalence_class(callee, [&](il::EquivalenceSet* h) {
        if (shared_result_class(callee, h)) return;
        // Once per set of variable copies.
        const il::EquivalenceObject* first = first_copied_object(callee, h);
        // Classes of lasting storage are shared, never copied.
        if (!first || (first->variable && in_unit_static(callee, first->variable)) || host_class(callee, h) ||
            MP_inline_map_lookup(first->variable, inline_state().request->owner->variable_map))
            return;
        const il::CommonBlock* block = h->common_block ? class_block(callee, h) : nullptr;
        auto* c = static_cast<il::EquivalenceSet*>(il::alloc_perm(sizeof(il::EquivalenceSet)));
        *c = *h;
        c->class_link = nullptr;
        c->class_head = h->class_head ? c : nullptr;
        // A class extending a COMMON block extends the caller's block of the name.
        if (block) c->common_block = visible_block(caller, block->name);
        il::EquivalenceObject** tail = &c->first;
        for (const il::EquivalenceObject* o = h->first; o; o = o->next) {
            auto* n = static_cast<il::EquivalenceObject*>(il::alloc_perm(sizeof(il::EquivalenceObject)));
            *n = *o;
            n->next = nullptr;
            if (is_member(block, o->variable)) {
                n->variable = MP_inline_caller_common_member(callee, caller, o->variable);
            } else {
                n->variable = MP_inline_copy_var(o->variable);
                if (block) n->variable->common_block = c->common_block;
            }
            *tail = n;
            tail = &n->next;
        }
        c->next = caller->info->equivalence_sets;
        caller->info->equivalence_sets = c;
    });
}

void MP_inline_hoist_saved_locals(Pud* callee) {
    Pud* host = saved_local_host(callee);
    if (!host) return;
    // Classes of lasting storage go with their members: every set of each.
    std::vector<const il::EquivalenceSet*> heads;
    each_equivalence_class(callee, [&](il::EquivalenceSet* h) {
        if (host_class(callee, h)) heads.push_back(h);
    });
    std::vector<Var*> members;
    for (const il::EquivalenceSet* h : heads)
        for (const il::EquivalenceObject* o = h->first; o; o = o->next) members.push_back(o->variable);
    if (!heads.empty()) {
        il::EquivalenceSet** link = &callee->info->equivalence_sets;
        while (il::EquivalenceSet* set = *link) {
            const il::EquivalenceSet* head = set->class_head ? set->class_head : set;
            if (std::find(heads.begin(), heads.end(), head) == heads.end()) {
                link = &set->next;
                continue;
            }
            *link = set->next;
            set->next = host->info->equivalence_sets;
            host->info->equivalence_sets = set;
        }
    }
    Var* kept = nullptr;
    Var* kept_tail = nullptr;
    for (Var* v = callee->variables; v;) {
        Var* next = static_cast<Var*>(v->link);
        if (is_saved_local(v) || std::find(members.begin(), members.end(), v) != members.end()) {
            v->link = host->variables;
            host->variables = v;
            v->nesting_level = host->nesting_level;
        } else {
            v->link = nullptr;
            if (kept_tail) kept_tail->link = v;
            else kept = v;
            kept_tail = v;
        }
        v = next;
    }
    callee->variables = kept;
}

namespace {

bool same_name(const Var* a, const Var* b) {
    const bool numbered = a->flags & il::var_flag::kNumbered;
    if (numbered != ((b->flags & il::var_flag::kNumbered) != 0)) return false;
    return numbered ? a->name.number == b->name.number : il::same_spelling(a->name.spelling, b->name.spelling);
}

}  // namespace

Var* MP_inline_unit_static_member(const Pud* callee, Pud* caller, const Var* v) {
    if (!in_unit_static(callee, v) || !unit_static_placed(v)) return nullptr;
    // One block per static area of the callee's compile unit, named by the
    // area's label; its members stand at the variables' places in the area.
    const char letter = v->area_kind == il::area_kind::kStaticUnix ? 'B' : 'S';
    const auto* unit = static_cast<const il::Cud*>(callee->compile_unit);
    const std::string label = std::string("$") + letter + std::to_string(unit->unit_number);
    il::CommonBlock** end = &caller->common_blocks;
    il::CommonBlock* block = nullptr;
    for (; *end; end = &(*end)->next)
        if (((*end)->flags & il::kCommonUnitStatic) && (*end)->name &&
            std::string((*end)->name->text(), (*end)->name->length) == label)
            block = *end;
    if (!block) {
        block = static_cast<il::CommonBlock*>(il::alloc_perm(sizeof(il::CommonBlock)));
        std::memset(static_cast<void*>(block), 0, sizeof(il::CommonBlock));
        block->kind = il::kind::kCom;
        block->flags = il::kCommonUnitStatic;
        block->name = il::make_spelling(label.c_str());
        *end = block;
    }
    il::CommonMember** tail = &block->members;
    for (; *tail; tail = &(*tail)->next)
        if ((*tail)->offset == v->offset && same_name((*tail)->symbol, v)) return (*tail)->symbol;
    Var* m = il::copy_var(v, caller);
    m->nesting_level = caller->nesting_level;
    m->coordinate_id = 0;
    m->offset = 0;
    m->layout_flags = 0;
    m->storage_group = nullptr;
    m->area_kind = 0;
    m->storage_class = il::storage_class::kExtrCom;
    m->common_block = block;
    m->value_list = nullptr;  // the initial values are the callee's
    m->flags1 &= ~il::kVar1Initialised;
    m->companion = nullptr;
    // Other units' code reaches it: a call may change it.
    m->flags &= ~(il::var_flag::kEquivalenceMember | il::var_flag::kRegisterHomed | il::var_flag::kRegisterCandidate);
    m->flags |= il::var_flag::kCommon | il::var_flag::kAssociationUntracked;
    auto* n = static_cast<il::CommonMember*>(il::alloc_perm(sizeof(il::CommonMember)));
    std::memset(static_cast<void*>(n), 0, sizeof(il::CommonMember));
    n->symbol = m;
    n->offset = v->offset;
    *tail = n;
    return m;
}

Gen* MP_inline_entry_exit_address(const Pud* callee) {
    const Oud* b = callee->first_block;
    if (!callee->entries || !b) return nullptr;
    for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
        auto* g = static_cast<Gen*>(r);
        if (g->opcode == kAddr && g->operand(1) && g->operand(1)->kind == il::kind::kVar && g->operand(2) &&
            g->operand(2)->kind == il::kind::kOud)
            return g;
        if (g == b->end) break;
    }
    return nullptr;
}

bool MP_inline_in_common_class(const Pud* callee, const Var* v) { return common_class_of(callee, v) != nullptr; }

bool MP_inline_is_common_member_class(const Var* v) {
    return v->storage_class == il::storage_class::kExtrCom || v->storage_class == il::storage_class::kExtrRef;
}

bool MP_inline_is_descriptor_view(const Var* v) {
    return v->storage_class == il::storage_class::kDummy && (v->flags2 & front::kVar2DescriptorObject) && v->companion;
}

Oud* MP_inline_copy_exit_block(const Pud* callee) {
    if (!callee->entries) return callee->exit_block ? callee->exit_block : callee->last_block;
    if (!callee->result) return callee->last_block;
    Gen* exit = MP_inline_entry_exit_address(callee);
    return exit ? static_cast<Oud*>(exit->operand(2)) : nullptr;
}

il::EsdEntry* MP_inline_call_length(const il::Aad* args, const Gen* fetch) {
    const std::int64_t k = front::integer_value(static_cast<const il::Cnt*>(const_cast<Gen*>(fetch)->operand(3)));
    Record* list = args ? args->words[2] : nullptr;
    if (!list || list->kind != il::kind::kEsd || k < 1) return nullptr;
    auto* lengths = static_cast<il::Esd*>(list);
    if (k > lengths->argument_count) return nullptr;
    il::EsdEntry* e = &lengths->entries()[k - 1];
    return e->kind == il::esd_entry::kValue ? e : nullptr;
}

int MP_inline_arguments_bindable(const InlineCallee* record, const il::Aad* args) {
    if (!record->dummies) return 0;
    // Each assumed length the callee fetches: a constant or a value of the
    // length variable's type among the call's lengths.
    for (Oud* b = static_cast<const Pud*>(record->callee)->first_block; b; b = static_cast<Oud*>(b->link))
        for (Record* r = b->begin; r && r->kind == il::kind::kGen; r = r->link) {
            auto* g = static_cast<Gen*>(r);
            if (g->opcode == kGetial) {
                const il::EsdEntry* e = MP_inline_call_length(args, g);
                const Record* v = e ? e->operand : nullptr;
                if (!v || (v->kind != il::kind::kCnt && v->kind != il::kind::kVar && v->kind != il::kind::kStd) ||
                    v->type != g->operand(1)->type)
                    return 8120;
            }
            if (g == b->end) break;
        }
    const Record* item = args ? args->words[0] : nullptr;
    const Var* result_length = static_cast<const Pud*>(record->callee)->result_length;
    for (const DummyUse& d : *record->dummies) {
        if (!item) return 8120;  // fewer actual arguments than dummies
        auto* e = static_cast<const il::Aae*>(item);
        const Record* v = e->value;
        if (!d.dummy) {
            // The hidden length of a CHARACTER result, passed by value.
            if (!(e->flags & 0x01) || !v ||
                (v->kind != il::kind::kCnt && v->kind != il::kind::kVar && v->kind != il::kind::kStd) ||
                (result_length && v->type != result_length->type))
                return 8120;
            item = item->link;
            continue;
        }
        if (e->flags & 0x01) return 8120;
        if (d.referenced) {
            if (!v) return 8120;
            const int k = v->kind;
            const bool plain = k == il::kind::kVar && static_cast<const Var*>(v)->storage_class != il::storage_class::kDummy;
            const bool reference = il::is_lgs_kind(k);
            const bool value = k == il::kind::kCnt || k == il::kind::kStd;
            if (!plain && !reference && !(value && d.scalar_only)) return 8120;
            if (k == il::kind::kStd && !d.scalar_only) return 8120;
        }
        item = item->link;
    }
    return 0;
}

// ---- the plan of one copy -------------------------------------------------------------------

void MP_inline_bind_dummies() {
    InlineState& s = inline_state();
    InlineCallee* c = s.request->owner;
    s.dummy_map = nullptr;
    s.store_backs.clear();
    Record* item = s.site.call_args ? s.site.call_args->words[0] : nullptr;
    s.result_length_value = nullptr;
    for (const DummyUse& d : *c->dummies) {
        auto* e = static_cast<il::Aae*>(item);
        item = item->link;
        if (!d.dummy) {
            s.result_length_value = e->value;
            continue;
        }
        InlineMapEntry* b = MP_inline_map_add(&s.dummy_map, e->value, d.dummy);
        b->flags |= kMapDone;
        if (!d.referenced) continue;
        Record* actual = e->value;
        const bool plain = actual->kind == il::kind::kVar;
        const bool reference = il::is_lgs_kind(actual->kind);
        // A complex value is a pair of parts, never one temporary: its
        // storage actual is substituted too.
        const bool pair = il::type_in_class(d.dummy->type, il::type_class::kComplex);
        if (plain || (reference && (!d.scalar_only || pair))) continue;  // substituted
        // A local copy: the actual's value before the body, given back after
        // it when the actual is storage.
        InlineMapEntry* kept = MP_inline_map_lookup(d.dummy, c->variable_map);
        Var* copy = kept ? static_cast<Var*>(kept->new_record) : nullptr;
        if (!copy) {
            copy = MP_inline_copy_var(d.dummy);
            copy->storage_class = il::storage_class::kAuto;
            copy->flags &= ~il::var_flag::kRegisterHomed;
            copy->companion = nullptr;
        }
        b->extra = copy;
        s.store_backs.push_back(LocalCopy{copy, actual, d.written});
    }
}

void MP_inline_prepare_copy(Record* omp_construct) {
    (void)omp_construct;
    InlineState& s = inline_state();
    InlineCallee* c = s.request->owner;
    s.block_map = nullptr;
    s.value_map = nullptr;
    // The calls of one caller share the callee's local variables; another
    // caller gets its own, and so does every copy that may stand inside
    // another copy of the same callee (a unit's copy of itself, or a later
    // expansion level).
    if (c->map_unit != s.unit || c->callee == s.unit || s.levels > 0) {
        c->variable_map = nullptr;
        c->map_unit = s.unit;
    }
    for (InlineMapEntry** e = &c->variable_map; *e;) {
        if ((*e)->flags & kMapFresh) *e = (*e)->next;
        else e = &(*e)->next;
    }
    MP_inline_hoist_saved_locals(static_cast<Pud*>(c->callee));
    MP_inline_copy_commons(static_cast<Pud*>(c->callee), s.unit);
    MP_inline_copy_equivalences(static_cast<Pud*>(c->callee), s.unit);
    // Every block of the callee gets a fresh copy for this call.
    for (const SnapshotBlock& b : s.snapshot) MP_inline_map_add(&s.block_map, nullptr, b.block);
    // The function result: the call's result variable stands for it.
    s.result_binding = nullptr;
    auto* callee = static_cast<Pud*>(c->callee);
    if (callee->result && s.site.call_result && s.site.call_result->kind == il::kind::kVar &&
        s.site.call_result->type == callee->result->type)
        s.result_binding = s.site.call_result;
    MP_inline_bind_dummies();
    c->flags |= kCalleePrepared;
}

}  // namespace rzq::opt
