// The objects of the storage statements: a POINTER or ALLOCATABLE entity
// with its descriptor variable, or a component whose descriptor sits in
// its structure and is reached through its address; and the descriptors
// of POINTER and ALLOCATABLE dummies, which are the caller's, and of
// module storage members, which are their storage in the block.
#include <utility>
#include <vector>

#include "rzv/storage_request.h"

#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/calls.h"
#include "lower/components.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

constexpr int kAddrOpcode = 5;

bool pointer_or_allocatable(const Var* v) { return v && (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)); }

// The unit's POINTER and ALLOCATABLE block members and the temporaries
// that hold their addresses.
std::vector<std::pair<Var*, Var*>>& block_descriptors() {
    static std::vector<std::pair<Var*, Var*>> list;
    return list;
}

// The unit's OPTIONAL POINTER and ALLOCATABLE dummies with the view of
// their stand-in descriptors and their address slots.
struct StandIn {
    Var* dummy;
    Var* slot;
    Var* view;   // through the caller's descriptor's address, or the zeros'
    Var* zeros;
};
std::vector<StandIn>& stand_ins() {
    static std::vector<StandIn> list;
    return list;
}

}  // namespace

Var* descriptor_view(Var* address) {
    Var* view = new_address_temporary();
    view->storage_class = il::storage_class::kDummy;
    view->companion = address;
    view->flags2 |= front::kVar2DescriptorObject;
    return view;
}

bool is_descriptor_view(const Var* d) {
    return d && (d->flags2 & front::kVar2DescriptorObject) && d->storage_class == il::storage_class::kDummy && d->companion;
}

Record* descriptor_storage(Var* descriptor) {
    if (!is_descriptor_view(descriptor)) return descriptor;
    il::Lgs* l = make_operand(nullptr, il::kind::kExd, descriptor);
    l->flags |= operand_flag::kAggregate;
    return l;
}

StorageObject storage_object(Record* object) {
    StorageObject o;
    if (Var* v = whole_variable(object)) {
        o.entity = v;
        o.descriptor = entity_descriptor(v);
        return o;
    }
    if (!object || object->kind != kDseKind) return o;
    auto* chain = reinterpret_cast<Dse*>(object);
    Dse* last = chain;
    while (last->next) last = last->next;
    if (last == chain || last->subscripts || last->substring || !pointer_or_allocatable(last->component)) return o;
    // The component's descriptor is its storage in the structure.
    il::Lgs* place = lower_component_descriptor(chain);
    Var* address = new_address_temporary();
    IlTemplate a{};
    a.opcode = kAddrOpcode;
    a.operand[0] = address;
    a.operand[1] = place;
    emit_il(a);
    o.entity = last->component;
    o.descriptor = descriptor_view(address);
    return o;
}

bool is_storage_dummy(const Var* v) {
    return v && (v->flags1 & scan::kVar1Dummy) && pointer_or_allocatable(v) && !(v->flags2 & scan::kVar2DummyProcedure);
}

Var* dummy_address_slot(const Var* v) {
    Var* c = v ? v->companion : nullptr;
    for (const StandIn& s : stand_ins())
        if (s.view == c) return s.slot;
    return is_descriptor_view(c) ? c->companion : c;
}

void clear_stand_in_descriptors() { stand_ins().clear(); }

void note_stand_in_descriptors(const front::Der* dummies) {
    if (lowering_state().managed_target) return;
    for (const front::Der* d = dummies; d; d = d->next) {
        auto* v = static_cast<Var*>(d->object);
        if (!v || v->kind != il::kind::kVar || !is_storage_dummy(v) || !(v->flags2 & scan::kVar2Optional)) continue;
        bool known = false;
        for (const StandIn& x : stand_ins()) known = known || x.dummy == v;
        if (!known) stand_ins().push_back({v, dummy_address_slot(v), nullptr, nullptr});
    }
}

Var* emit_stand_in_descriptor(const Var* dummy) {
    constexpr int kSelectEq = 243;  // operand 1 = (operand 4 == operand 5) ? operand 2 : operand 3
    StandIn* known = nullptr;
    for (StandIn& x : stand_ins()) known = x.dummy == dummy ? &x : known;
    if (!known || !known->slot) return nullptr;
    const LoweringState& s = lowering_state();
    if (!known->view) {
        // Zero words of a descriptor of any rank: no storage, no extents.
        known->zeros = front::make_word_record_temporary(
            static_cast<int>(rzv::storage::descriptor_words(static_cast<std::uint32_t>(front::kMaxRank))), 1, 0);
        known->zeros->storage_class = il::storage_class::kStatic;
        known->view = descriptor_view(new_scalar_temporary(s.pointer_type));
    }
    IlTemplate a{};
    a.opcode = kAddrOpcode;
    a.operand[1] = known->zeros;
    Record* zeros = emit_il(a);
    IlTemplate select{};
    select.opcode = kSelectEq;
    select.type = static_cast<std::uint8_t>(s.pointer_type);
    select.operand[0] = known->view->companion;
    select.operand[1] = zeros;
    select.operand[2] = known->slot;
    select.operand[3] = known->slot;
    select.operand[4] = address_constant(0);
    emit_il(select);
    return known->view;
}

bool has_stand_in_descriptor(const Var* dummy) {
    for (const StandIn& s : stand_ins())
        if (s.dummy == dummy) return true;
    return false;
}

void bind_block_descriptors(Pud* unit) {
    block_descriptors().clear();
    for (Pud* p = unit; p; p = p->parent)
        for (il::CommonBlock* b = p->common_blocks; b; b = b->next)
            for (il::CommonMember* m = b->members; m; m = m->next) {
                Var* v = m->symbol;
                if (!pointer_or_allocatable(v) || (v->flags2 & scan::kVar2DummyProcedure)) continue;
                bool known = false;
                for (const auto& [entity, address] : block_descriptors()) known = known || entity == v;
                if (known) continue;
                Var* address = new_scalar_temporary(lowering_state().pointer_type);
                v->companion = descriptor_view(address);
                block_descriptors().emplace_back(v, address);
            }
}

bool is_block_descriptor(const Var* descriptor) {
    if (!descriptor) return false;
    for (const auto& [entity, address] : block_descriptors())
        if (entity->companion == descriptor) return true;
    return false;
}

void emit_block_descriptor_addresses() {
    for (const auto& [v, address] : block_descriptors()) {
        IlTemplate a{};
        a.opcode = kAddrOpcode;
        a.operand[0] = address;
        a.operand[1] = make_operand(nullptr, il::kind::kAxd, v);
        emit_il(a);
    }
}

}  // namespace rzq::lower
