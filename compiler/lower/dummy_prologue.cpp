// The binding of one entry's dummies through the GET operations: the
// argument addresses into the dummies' address slots and the hidden
// lengths of assumed-length CHARACTER dummies.
#include <cstring>
#include <utility>
#include <vector>

#include "front/const/temporaries.h"
#include "front/const/declaration_records.h"
#include "front/const/symbols.h"
#include "lower/allocation.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace get_opc {
inline constexpr int kGetdaa = 113, kGetada = 114, kGetadv = 115, kGetial = 117;
}  // namespace get_opc

bool is_character(int type) { return type == il::type::kChar || type == il::type::kNchar; }

// Assumed-length dummies and their length temporaries, for the unit.
std::vector<std::pair<const Var*, Var*>>& assumed_lengths() {
    static std::vector<std::pair<const Var*, Var*>> list;
    return list;
}

// Assumed-shape dummies and the temporaries their descriptors fill.
std::vector<ShapeDescriptor>& shape_descriptors() {
    static std::vector<ShapeDescriptor> list;
    return list;
}

void make_shape_descriptor(Var* v) {
    LoweringState& s = lowering_state();
    ShapeDescriptor d;
    d.entity = v;
    // The caller's descriptor is read through its address, as a dummy is.
    d.address = new_scalar_temporary(s.pointer_type);
    d.view = new_scalar_temporary(s.address_type);
    d.view->companion = d.address;
    d.view->storage_class = il::storage_class::kDummy;
    const int rank = static_cast<int>(specification_of(v)->rank);
    for (int i = 0; i < rank; ++i) {
        d.extent[i] = new_scalar_temporary(s.address_type);
        d.multiplier[i] = new_scalar_temporary(s.address_type);
    }
    shape_descriptors().push_back(d);
}

// Word n (from 0) of the caller's descriptor.
void load_descriptor_word(Var* target, Var* view, int n) {
    LoweringState& s = lowering_state();
    il::Lgs* word = nullptr;
    make_operand(&word, il::kind::kExd, view);
    word->type = s.address_type;
    word->displacement = n * s.address_size;
    IlTemplate t{};
    t.opcode = get_opc::kGetadv;
    t.operand[0] = target;
    t.operand[1] = word;
    emit_il(t);
}

bool data_dummy(const front::Der* d) { return d->object && static_cast<const Record*>(d->object)->kind == il::kind::kVar; }

// A pointee of the POINTER (pointer, pointee) form lives where its pointer
// points: the pointer is its address slot.
void bind_pointees(Pud* unit) {
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        Var* pointer = scan::cray_pointer_of(v);
        if (!pointer || v->companion) continue;
        v->companion = pointer;
        // Its storage may be any other: the optimizer keeps no value of it
        // across a store to storage whose address is taken, nor the reverse.
        v->flags |= il::var_flag::kAdref;
    }
}

}  // namespace

bool is_assumed_shape(const Var* v) {
    if (!(v->shape_flags & scan::kShapeArray)) return false;
    const decl::ArraySpec* spec = specification_of(v);
    return spec && (spec->shape & decl::kShapeAssumedShape) && spec->rank >= 1 &&
           spec->rank <= static_cast<std::uint32_t>(decl::kMaxRank);
}

const ShapeDescriptor* shape_descriptor_of(const Var* v) {
    for (const ShapeDescriptor& d : shape_descriptors())
        if (d.entity == v) return &d;
    return nullptr;
}

Var* assumed_length_of(const Var* v) {
    for (const auto& [entity, length] : assumed_lengths())
        if (entity == v) return length;
    return nullptr;
}

bool is_assumed_length(const Var* v) {
    if (assumed_length_of(v)) return true;
    // FE2 gives CHARACTER*(*) a type record of its own without a length.
    return is_character(v->type) && v->descriptor && (v->descriptor->flags & scan::kTypeCopyPerEntity) &&
           !v->descriptor->size;
}

void prepare_dummy_bindings(Pud* unit) {
    assumed_lengths().clear();
    shape_descriptors().clear();
    bind_pointees(unit);
    if (unit->dummies) return;  // bound already
    LoweringState& s = lowering_state();
    std::vector<Var*> seen;
    il::DummyArgument** tail = &unit->dummies;
    // With ENTRY points an entity has an argument position per entry: each
    // prologue fills its address slot, which the frame does not place.
    const bool placed = !unit->entries;
    auto bind = [&](const front::Der* list, bool primary) {
        for (const front::Der* d = list; d; d = d->next) {
            if (!data_dummy(d)) continue;  // an alternate return passes no argument
            auto* v = static_cast<Var*>(d->object);
            bool known = false;
            for (Var* x : seen) known = known || x == v;
            if (known) continue;
            seen.push_back(v);
            if (v->companion) lowering_error(fe3_error::kNotBuilt);
            Var* slot = new_scalar_temporary(s.pointer_type);
            // A POINTER or ALLOCATABLE dummy's descriptor is the caller's, whose address the slot holds.
            v->companion = is_storage_dummy(v) ? descriptor_view(slot) : slot;
            v->storage_class = il::storage_class::kDummy;
            if (is_assumed_length(v)) {
                Var* length = new_scalar_temporary(s.address_type);
                assumed_lengths().emplace_back(v, length);
                v->descriptor->size = length;
            }
            if (is_assumed_shape(v)) make_shape_descriptor(v);
            if (!placed || !primary) continue;
            auto* argument = static_cast<il::DummyArgument*>(il::alloc_perm(sizeof(il::DummyArgument)));
            std::memset(static_cast<void*>(argument), 0, sizeof(il::DummyArgument));
            argument->address = slot;
            *tail = argument;
            tail = &argument->next;
        }
    };
    bind(unit->dummy_list, true);
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link)) bind(e->dummies, false);
}

void emit_dummy_prologue(const front::Der* dummies, bool bind_addresses, const Var* result) {
    Pud* unit = lowering_unit();
    il::Aad* list = il::new_aad(unit);
    Record** tail = &list->words[0];
    std::uint16_t position = 0;
    // The entry's hidden result words come first.
    const auto first = static_cast<std::uint16_t>(hidden_result_words(unit, result));
    for (const front::Der* d = dummies; d; d = d->next) {
        if (!data_dummy(d)) continue;
        auto* item = il::new_perm_record<il::Aae>(fe3_kind::kArgumentItem);
        item->value = static_cast<Var*>(d->object);
        item->position = static_cast<std::uint16_t>(first + ++position);
        item->type = item->value->type;
        *tail = item;
        tail = &item->link;
    }
    if (!position) return;
    list->count = position;
    list->offset_count = position;
    // Addresses: the argument's address into the dummy's address slot.
    if (bind_addresses) {
        for (Record* r = list->words[0]; r; r = r->link) {
            auto* item = static_cast<il::Aae*>(r);
            IlTemplate t{};
            t.opcode = get_opc::kGetdaa;
            t.operand[0] = dummy_address_slot(static_cast<Var*>(item->value));
            t.operand[1] = item;
            emit_il(t);
        }
    }
    // Descriptors: the address of the caller's descriptor for the argument,
    // then each dimension's extent and byte stride from it.
    for (Record* r = list->words[0]; r; r = r->link) {
        auto* item = static_cast<il::Aae*>(r);
        const ShapeDescriptor* d = shape_descriptor_of(static_cast<Var*>(item->value));
        if (!d) continue;
        IlTemplate t{};
        t.opcode = get_opc::kGetada;
        t.operand[0] = d->address;
        t.operand[1] = list;
        t.operand[2] = integer_constant(il::type::kI4, item->position - first);
        emit_il(t);
        const int rank = static_cast<int>(specification_of(d->entity)->rank);
        for (int i = 0; i < rank; ++i) {
            load_descriptor_word(d->extent[i], d->view, 2 * i);
            load_descriptor_word(d->multiplier[i], d->view, 2 * i + 1);
        }
    }
    // Hidden lengths, numbered among the CHARACTER dummies in argument order
    // (a CHARACTER dummy function's is its result length).
    int k = 0;
    for (Record* r = list->words[0]; r; r = r->link) {
        auto* v = static_cast<Var*>(static_cast<il::Aae*>(r)->value);
        const bool procedure = v->flags2 & scan::kVar2DummyProcedure;
        if (!is_character(v->type) || (procedure && v->type != il::type::kChar)) continue;
        ++k;
        Var* length = assumed_length_of(v);
        if (!length) continue;
        IlTemplate t{};
        t.opcode = get_opc::kGetial;
        t.operand[0] = length;
        t.operand[1] = list;
        t.operand[2] = integer_constant(il::type::kI4, k);
        emit_il(t);
    }
}

}  // namespace rzq::lower
