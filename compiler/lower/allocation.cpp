// ALLOCATE, DEALLOCATE and NULLIFY: each object's bounds, extents,
// multipliers and sizes go into its descriptor, then one rzv_xalc or
// rzv_xdal call serves every object of the statement; NULLIFY only clears
// the descriptors' base addresses.
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "front/scan/specification_items.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/omp_lowering.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/undefined_checks.h"

namespace rzq::lower {
namespace {

namespace rs = rzv::storage;

bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

// The entity or component an object of the statement names, with its descriptor.
StorageObject statement_object(const void* analysed) {
    const StorageObject o = storage_object(static_cast<Record*>(const_cast<void*>(analysed)));
    if (!o.descriptor) lowering_error(fe3_error::kNotBuilt);
    return o;
}

// A derived type whose values hold allocatable components: their set-up
// and release are not built here yet.
bool holds_allocatable_components(const Var* v) {
    if (v->type != il::type::kStruct || !v->attributes) return false;
    const scan::Attributes* a = scan::attributes_of(v);
    const auto* t = a && a->kind == scan::kAttributesKind ? static_cast<const scan::DerivedTypeDef*>(a->derived_type)
                                                          : nullptr;
    return !t || (t->type_flags & scan::kTypeFlagAllocatableComponent);
}

// A bound in the address-sized integer type: a constant, or a temporary
// set to the bound's value.
Record* bound_operand(const void* bound) {
    auto* r = static_cast<Record*>(const_cast<void*>(bound));
    if (!r) lowering_error(fe3_error::kOperandForm);
    if (is_cnt(r)) return address_constant(value_of(r));
    Var* t = new_address_temporary();
    LoweringRequest q{};
    q.target = t;
    q.source = r;
    lower_data_reference(q);
    return t;
}

// An ALLOCATE bound as the descriptor stores it (address-sized) and as
// its extent reads it: with 32-bit addresses in 64 bits, so that an
// INTEGER(8) bound past the word counts as it is.
struct ReadBound {
    Record* stored;
    Record* read;
};

ReadBound read_bound(const void* bound) {
    const LoweringState& s = lowering_state();
    auto* r = static_cast<Record*>(const_cast<void*>(bound));
    if (!r) lowering_error(fe3_error::kOperandForm);
    if (s.addr64) {
        Record* b = bound_operand(bound);
        return {b, b};
    }
    if (is_cnt(r)) {
        const std::int64_t v = value_of(r);
        const std::uint32_t w[2] = {static_cast<std::uint32_t>(v),
                                    static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
        return {address_constant(v), front::make_constant(il::type::kI8, 0, w)};
    }
    Var* t = new_scalar_temporary(il::type::kI8);
    LoweringRequest q{};
    q.target = t;
    q.source = r;
    lower_data_reference(q);
    return {convert_operand(t, s.address_type, 0, 0, nullptr, nullptr, nullptr), t};
}

Record* difference(Record* a, Record* b) {
    if (is_cnt(a) && is_cnt(b)) return address_constant(value_of(a) - value_of(b));
    if (is_cnt(b) && value_of(b) == 0) return a;
    return emit_index_op(opc::kSub, a, b);
}

Record* sum(Record* a, Record* b) {
    if (is_cnt(a) && is_cnt(b)) return address_constant(value_of(a) + value_of(b));
    return emit_index_op(opc::kAdd, a, b);
}

Record* product(Record* a, Record* b) {
    if (is_cnt(a) && is_cnt(b)) return address_constant(value_of(a) * value_of(b));
    return emit_index_op(opc::kMult, a, b);
}

// The shape of an ALLOCATE object stored into its descriptor: per
// dimension its bounds, multiplier and clamped extent, then the byte size
// and the element count.
void store_shape(const scan::AllocationObject& o, Var* entity, Var* descriptor) {
    const auto rank = static_cast<std::uint32_t>(o.rank);
    Record* multiplier = element_length_operand(entity);
    Record* count = address_constant(1);
    for (std::uint32_t d = 0; d < rank; ++d) {
        const ReadBound low = read_bound(o.bounds[2 * d]);
        const ReadBound high = read_bound(o.bounds[2 * d + 1]);
        Record* lower = low.stored;
        Record* upper = high.stored;
        Record* extent = bound_extent(low.read, high.read);
        emit_il_store(0, descriptor_word(descriptor, static_cast<int>(rs::dimension_word(d, rs::dimension_lower))),
                      lower, nullptr);
        emit_il_store(0, descriptor_word(descriptor, static_cast<int>(rs::dimension_word(d, rs::dimension_upper))),
                      upper, nullptr);
        emit_il_store(0,
                      descriptor_word(descriptor, static_cast<int>(rs::dimension_word(d, rs::dimension_multiplier))),
                      multiplier, nullptr);
        emit_il_store(0, descriptor_word(descriptor, static_cast<int>(rs::dimension_word(d, rs::dimension_extent))),
                      extent, nullptr);
        multiplier = size_product(multiplier, extent);
        count = product(count, extent);
    }
    emit_il_store(0, descriptor_word(descriptor, static_cast<int>(rs::word_byte_size)), multiplier, nullptr);
    if (rank > 0)
        emit_il_store(0, descriptor_word(descriptor, static_cast<int>(rs::word_element_count)), count, nullptr);
}

// An allocatable object that is allocated already keeps its shape: the
// run time refuses it, and its descriptor must still describe its storage.
void store_shape_if_unallocated(const scan::AllocationObject& o, const ListedObject& l) {
    if (l.pointer) {
        store_shape(o, l.entity, l.descriptor);
        return;
    }
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    emit_branch(ctl_opc::kBne, skip, load_descriptor_word(l.descriptor, rs::word_base), address_constant(0));
    fe3_start_block();
    store_shape(o, l.entity, l.descriptor);
    start_labelled_block(skip, lowering_state().statement_line_record);
}

// The STAT= variable's stand-in for the call: an address-sized temporary
// that the variable takes after the call.
struct Status {
    Record* variable = nullptr;
    Var* temporary = nullptr;
};

Status status_of(const void* stat) {
    Status s;
    if (!stat) return s;
    s.variable = static_cast<Record*>(const_cast<void*>(stat));
    s.temporary = new_address_temporary();
    return s;
}

void store_status(const Status& s) {
    if (!s.variable) return;
    LoweringRequest q{};
    q.target = s.variable;
    q.source = s.temporary;
    lower_data_reference(q);
}

ListedObject listed(const StorageObject& object) {
    ListedObject o;
    o.entity = object.entity;
    o.descriptor = object.descriptor;
    o.pointer = (object.entity->flags2 & scan::kVar2Pointer) != 0;
    return o;
}

// A new object's allocatable components start unallocated (when the
// status, if any, is 0).
// The elements of an allocated object: from its descriptor, 1 for a scalar.
Record* allocated_element_count(const ListedObject& l) {
    return is_array_entity(l.entity) ? load_descriptor_word(l.descriptor, rs::word_element_count)
                                     : address_constant(1);
}

void emit_allocated_nullification(const ListedObject& l, Record* status) {
    Oud* skip = nullptr;
    if (status) {
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBne, skip, status, address_constant(0));
        fe3_start_block();
    }
    nullify_allocatable_components(l.entity, load_descriptor_word(l.descriptor, rs::word_base),
                                   allocated_element_count(l));
    if (skip) start_labelled_block(skip, lowering_state().statement_line_record);
}

// Before DEALLOCATE: the allocated components of an allocated object go.
void emit_component_release(const ListedObject& l) {
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    Record* base = load_descriptor_word(l.descriptor, rs::word_base);
    emit_branch(ctl_opc::kBeq, skip, base, address_constant(0));
    fe3_start_block();
    release_allocatable_components(l.entity, base, allocated_element_count(l));
    start_labelled_block(skip, lowering_state().statement_line_record);
}

bool is_unit_result(const Pud* unit, const Var* v) {
    if (v == unit->result) return true;
    for (const il::Sed* e = unit->entries; e; e = static_cast<const il::Sed*>(e->link))
        if (v == e->result) return true;
    return false;
}

// The unit's own POINTER and ALLOCATABLE locals that live for one call.
std::vector<Var*> unit_locals() {
    std::vector<Var*> out;
    const Pud* unit = lowering_unit();
    for (Record* r = unit ? unit->variables : nullptr; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!entity_descriptor(v) || (v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered) continue;
        if ((v->flags1 & scan::kVar1Dummy) || (v->flags3 & scan::kVar3Saved) || (v->flags2 & scan::kVar2CommonMember))
            continue;
        if (v->companion->storage_class == il::storage_class::kStatic) continue;
        if (is_unit_result(unit, v)) continue;  // the caller receives its storage
        out.push_back(v);
    }
    return out;
}

}  // namespace

Record* clamp_extent(Record* extent) {
    if (is_cnt(extent)) return value_of(extent) > 0 ? extent : address_constant(0);
    IlTemplate t{};
    t.opcode = opc::kMax;
    t.operand[0] = new_address_temporary();
    t.operand[1] = extent;
    t.operand[2] = address_constant(0);
    return emit_il(t);
}

namespace {

// a OP b of two 32-bit sizes computed in 64 bits and held at the largest
// positive word, a size the run time never has storage for.
Record* held_at_largest_word(int opcode, Record* a, Record* b) {
    auto wide = [](Record* r) { return convert_operand(r, il::type::kI8, 0, 0, nullptr, nullptr, nullptr); };
    IlTemplate op{};
    op.opcode = static_cast<decltype(op.opcode)>(opcode);
    op.operand[1] = wide(a);
    op.operand[2] = wide(b);
    IlTemplate held{};
    held.opcode = opc::kMin;
    held.operand[1] = emit_il(op);
    held.operand[2] = wide(address_constant(0x7fffffff));
    return convert_operand(emit_il(held), lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr);
}

} // namespace

Record* size_product(Record* a, Record* b) {
    const LoweringState& s = lowering_state();
    constexpr std::int64_t most = 0x7fffffff;
    if (is_cnt(a) && is_cnt(b)) {
        const std::int64_t x = value_of(a), y = value_of(b);
        return address_constant(!s.addr64 && x > 0 && y > most / x ? most : x * y);
    }
    if (s.addr64 || (is_cnt(a) && value_of(a) == 1) || (is_cnt(b) && value_of(b) == 1))
        return emit_index_op(opc::kMult, a, b);
    // The product of two words below 2**31 fits in 64 bits.
    return held_at_largest_word(opc::kMult, a, b);
}

Record* size_sum(Record* a, Record* b) {
    const LoweringState& s = lowering_state();
    constexpr std::int64_t most = 0x7fffffff;
    if (is_cnt(a) && is_cnt(b)) {
        const std::int64_t x = value_of(a) + value_of(b);
        return address_constant(!s.addr64 && x > most ? most : x);
    }
    if (s.addr64) return emit_index_op(opc::kAdd, a, b);
    return held_at_largest_word(opc::kAdd, a, b);
}

Record* bound_extent(Record* lower, Record* upper) {
    const LoweringState& s = lowering_state();
    constexpr std::int64_t most = 0x7fffffff;
    if (is_cnt(lower) && is_cnt(upper)) {
        const std::int64_t x = value_of(upper) - value_of(lower) + 1;
        return address_constant(x <= 0 ? 0 : !s.addr64 && x > most ? most : x);
    }
    if (s.addr64) return clamp_extent(sum(difference(upper, lower), address_constant(1)));
    return wide_span(upper, lower, 0, most);
}

Record* wide_span(Record* upper, Record* lower, std::int64_t low, std::int64_t high) {
    // Formed in 64 bits, where the difference of two words cannot wrap.
    auto wide = [](Record* r) { return convert_operand(r, il::type::kI8, 0, 0, nullptr, nullptr, nullptr); };
    auto op = [](int opcode, Record* a, Record* b) {
        IlTemplate t{};
        t.opcode = static_cast<decltype(t.opcode)>(opcode);
        t.operand[1] = a;
        t.operand[2] = b;
        return emit_il(t);
    };
    Record* x = op(opc::kAdd, op(opc::kSub, wide(upper), wide(lower)), wide(address_constant(1)));
    x = op(opc::kMax, op(opc::kMin, x, wide(address_constant(high))), wide(address_constant(low)));
    return convert_operand(x, lowering_state().address_type, 0, 0, nullptr, nullptr, nullptr);
}

bool is_automatic_object(const Var* v) {
    return v && v->kind == il::kind::kVar && v->storage_class == il::storage_class::kDynamic &&
           !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) && !(v->flags1 & scan::kVar1Dummy) &&
           (v->flags2 & scan::kVar2LengthNotConstant) && (v->flags & front::kTemporaryNumbered) != front::kTemporaryNumbered;
}

namespace {

// The element count of a local of constant shape (1 for a scalar), or null.
Record* local_element_count(const Var* v) {
    if (!is_array_entity(v)) return address_constant(1);
    const std::int64_t element = front::element_length(v);
    if (is_automatic_object(v) || element <= 0) return nullptr;
    return address_constant(front::storage_length(v) / element);
}

// The unit's own locals of a type that owns storage through allocatable
// components, which live for one call. A main program's live to the end:
// for the setup only those on its frame (-Kauto), which start undefined.
std::vector<Var*> owning_locals(bool setup) {
    std::vector<Var*> out;
    const Pud* unit = lowering_unit();
    if (!unit || (unit->unit_kind == 1 && !setup)) return out;
    for (Record* r = unit->variables; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;
        auto* v = static_cast<Var*>(r);
        if (!owns_component_storage(v) || (v->flags & front::kTemporaryNumbered) == front::kTemporaryNumbered) continue;
        if (omp_private_copy(v)) continue;  // set up and released by its construct
        if ((v->flags1 & scan::kVar1Dummy) || (v->flags3 & scan::kVar3Saved)) continue;
        if (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable | scan::kVar2FunctionResult)) continue;
        if (v->storage_class != il::storage_class::kAuto && v->storage_class != il::storage_class::kFortLocal) continue;
        if (unit->unit_kind == 1 && v->storage_class != il::storage_class::kAuto) continue;
        if (is_array_entity(v) && !local_element_count(v)) lowering_error(fe3_error::kNotBuilt);
        out.push_back(v);
    }
    return out;
}


}  // namespace

void emit_intent_out_release(Var* dummy) {
    const StorageObject object = storage_object(dummy);
    if (!object.entity || !object.descriptor) lowering_error(fe3_error::kNotBuilt);
    if (holds_allocatable_components(object.entity) && !owns_component_storage(object.entity))
        lowering_error(fe3_error::kNotBuilt);
    // Absent (an OPTIONAL dummy) or not allocated: nothing to release.
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    if (dummy->flags2 & scan::kVar2Optional) {
        emit_branch(ctl_opc::kBeq, skip, dummy_address_slot(dummy), address_constant(0));
        fe3_start_block();
    }
    const ListedObject l = listed(object);
    emit_branch(ctl_opc::kBeq, skip, load_descriptor_word(l.descriptor, rs::word_base), address_constant(0));
    fe3_start_block();
    if (owns_component_storage(l.entity))
        release_allocatable_components(l.entity, load_descriptor_word(l.descriptor, rs::word_base),
                                       allocated_element_count(l));
    emit_storage_release(l.descriptor);
    emit_runtime_call(kRoutineXdal, build_object_list_call_args({l}, rs::kind_deallocate, nullptr));
    start_labelled_block(skip, lowering_state().statement_line_record);
}

void emit_local_descriptor_setup() {
    for (Var* v : unit_locals()) {
        // A not allocated array's descriptor reads as a static one's, all
        // zero (the run time's checks and I/O of it read its size and bounds).
        const decl::ArraySpec* spec = specification_of(v);
        const std::uint32_t words =
            v->flags2 & scan::kVar2Allocatable ? rs::descriptor_words(spec ? spec->rank : 0) : 1;
        for (std::uint32_t w = 0; w < words; ++w)
            emit_il_store(0, descriptor_word(v->companion, static_cast<int>(rs::word_base + w)), address_constant(0),
                          nullptr);
    }
    for (Var* v : owning_locals(true)) clear_allocatable_components(v, address_of_variable(v), local_element_count(v));
}

void emit_local_allocatable_release() {
    const Pud* unit = lowering_unit();
    if (!unit || unit->unit_kind == 1) return;
    std::vector<ReleaseRecord*> records;
    auto release = [&](Var* descriptor, std::uint8_t flags) {
        auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        r->object = descriptor;
        r->flags = flags;
        records.push_back(r);
    };
    for (Var* v : unit_locals()) {
        if (!(v->flags2 & scan::kVar2Allocatable)) continue;
        // What an allocated array's elements own goes with it.
        if (owns_component_storage(v)) release_allocatable_storage(v->companion, v);
        else release(v->companion, 0);
    }
    for (Record* r = unit->variables; r; r = r->link) {
        auto* v = static_cast<Var*>(r);
        if (!is_automatic_object(v) || !v->companion || omp_construct_storage(v)) continue;
        // What an automatic array's elements own goes before the array.
        if (owns_component_storage(v) && !omp_components_released(v))
            release_allocatable_components(v, load_descriptor_word(v->companion, rs::word_base),
                                           load_descriptor_word(v->companion, rs::word_element_count));
        release(v->companion, kReleaseThroughTemporaries);
    }
    if (!records.empty()) emit_release_calls(records);
    for (Var* v : owning_locals(false)) release_allocatable_components(v, address_of_variable(v), local_element_count(v));
}

void give_descriptor(Pud& unit, Var& v) {
    constexpr std::uint8_t kModuleUnit = 7;
    if (!(v.flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) || v.companion || unit.unit_kind == kModuleUnit)
        return;
    if (v.flags2 & (scan::kVar2DummyProcedure | scan::kVar2CommonMember | scan::kVar2FunctionResult)) return;
    if ((v.flags1 & scan::kVar1Dummy) || (v.flags3 & scan::kVar3EntryResult)) return;
    const front::CurrentUnitScope scope(&unit);
    Var* d = front::make_array_descriptor(&v, 1, 0, 0, 0);
    // A SAVEd entity, or a POINTER initialised in its declaration (which
    // implies SAVE), keeps its descriptor from call to call.
    if ((v.flags3 & scan::kVar3Saved) || (v.flags1 & scan::kVar1Initialised))
        d->storage_class = il::storage_class::kStatic;
}

Var* entity_descriptor(const Var* v) {
    if (!v || !(v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable))) return nullptr;
    Var* d = v->companion;
    return d && (d->flags2 & front::kVar2DescriptorObject) ? d : nullptr;
}

Var* cray_pointer_of(const Var* v) {
    Var* p = v ? scan::cray_pointer_of(v) : nullptr;
    return p && v->companion == p ? p : nullptr;
}

Record* pointee_address(const Var* v) {
    Var* p = cray_pointer_of(v);
    if (!p) return v->companion;
    const LoweringState& s = lowering_state();
    Record* value = p;
    // A pointer that is itself a dummy is read through its address.
    if (p->storage_class == il::storage_class::kDummy) {
        Var* loaded = nullptr;
        front::make_temporary(&loaded, p->type, 0, 1, nullptr, front::kVarRecordSize, 0);
        value = emit_il_load(0, loaded, storage_operand(p), nullptr);
    }
    // A pointer of another INTEGER kind holds the address in its value.
    if (p->type != s.address_type) value = convert_operand(value, s.address_type, 1, 0, nullptr, nullptr, nullptr);
    return value;
}

Record* entity_base_holder(const Var* v) {
    if (Var* d = entity_descriptor(v)) return load_descriptor_word(d, rs::word_base);
    if (cray_pointer_of(v)) return pointee_address(v);
    if (is_automatic_object(v) && v->companion && (v->companion->flags2 & front::kVar2DescriptorObject))
        return load_descriptor_word(v->companion, rs::word_base);
    if (v->storage_class == il::storage_class::kDummy || (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)))
        return v->companion;
    return nullptr;
}

Record* storage_operand(Var* v) {
    if (entity_descriptor(v) || is_automatic_object(v)) {
        il::Lgs* l = make_operand(nullptr, il::kind::kExd, v);
        l->second = entity_base_holder(v);
        return l;
    }
    if (v->companion && v->storage_class == il::storage_class::kDummy)
        return make_operand(nullptr, il::kind::kExd, v);
    return v;
}

Record* load_descriptor_word(Var* descriptor, std::uint32_t word) {
    return emit_il_load(0, new_address_temporary(), descriptor_word(descriptor, static_cast<int>(word)), nullptr);
}

void fe3_lower_allocate() {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    auto* item = reinterpret_cast<scan::AllocateItem*>(s.current_statement);
    if (item->source) lowering_error(fe3_error::kNotBuilt);
    std::vector<ListedObject> objects;
    std::vector<bool> whole_variable;
    for (scan::AllocationObject* o = item->objects; o; o = o->next) {
        whole_variable.push_back(static_cast<const Record*>(static_cast<const void*>(o->object))->kind == il::kind::kVar);
        const StorageObject object = statement_object(o->object);
        Var* v = object.entity;
        // A type whose components are not known is not set up.
        if (holds_allocatable_components(v) && !owns_component_storage(v)) lowering_error(fe3_error::kNotBuilt);
        ListedObject l = listed(object);
        const decl::ArraySpec* spec = specification_of(v);
        if (o->rank != (spec ? static_cast<int>(spec->rank) : 0)) lowering_error(fe3_error::kOperandForm);
        store_shape_if_unallocated(*o, l);
        objects.push_back(l);
    }
    Status status = status_of(item->stat);
    emit_runtime_call(kRoutineXalc, build_object_list_call_args(objects, rs::kind_allocate, status.temporary));
    store_status(status);
    for (std::size_t k = 0; k < objects.size(); ++k) {
        const ListedObject& l = objects[k];
        emit_allocated_default_initialisation(l.entity, l.descriptor, status.temporary);
        if (owns_component_storage(l.entity)) emit_allocated_nullification(l, status.temporary);
        if (l.pointer && whole_variable[k]) emit_association_record(l.descriptor);
    }
    // After the defaults and the released descriptors, which the fill keeps.
    emit_allocated_fill(objects, whole_variable, status.temporary);
}

void fe3_lower_deallocate() {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    const bool nullify = current_statement_code() == scan::code::kNullify;
    scan::AllocationObject* list = nullptr;
    const void* stat = nullptr;
    if (nullify) {
        list = reinterpret_cast<scan::NullifyItem*>(s.current_statement)->objects;
    } else {
        auto* item = reinterpret_cast<scan::DeallocateItem*>(s.current_statement);
        list = item->objects;
        stat = item->stat;
    }
    std::vector<ListedObject> objects;
    for (scan::AllocationObject* o = list; o; o = o->next) {
        const StorageObject object = statement_object(o->object);
        ListedObject l = listed(object);
        if (nullify) {
            emit_il_store(0, descriptor_word(l.descriptor, static_cast<int>(rs::word_base)), address_constant(0),
                          nullptr);
            if (static_cast<const Record*>(static_cast<const void*>(o->object))->kind == il::kind::kVar) emit_association_record(l.descriptor);
            continue;
        }
        if (holds_allocatable_components(object.entity)) {
            if (!owns_component_storage(object.entity)) lowering_error(fe3_error::kNotBuilt);
            // What the object owns goes first.
            emit_component_release(l);
        }
        objects.push_back(l);
    }
    if (nullify) return;
    std::vector<StorageRange> ranges;
    for (const ListedObject& l : objects) ranges.push_back(saved_storage_range(l.descriptor));
    Status status = status_of(stat);
    // The pointers into the released storage go before it is freed, so
    // that storage another thread gets at once keeps its pointers; with
    // STAT= once the DEALLOCATE has succeeded (a failed one keeps the
    // storage; without STAT= a failure ends the run).
    const bool released = !ranges.empty() && ranges.front().descriptor;
    if (released && !status.temporary)
        for (const StorageRange& r : ranges) emit_storage_release(r);
    emit_runtime_call(kRoutineXdal, build_object_list_call_args(objects, rs::kind_deallocate, status.temporary));
    store_status(status);
    if (released && status.temporary) {
        Oud* skip = nullptr;
        front::make_label(&skip, 0);
        emit_branch(ctl_opc::kBne, skip, status.temporary, address_constant(0));
        fe3_start_block();
        for (const StorageRange& r : ranges) emit_storage_release(r);
        start_labelled_block(skip, lowering_state().statement_line_record);
    }
}

Var* address_of_operand(Record* operand) {
    Var* a = new_address_temporary();
    IlTemplate t{};
    t.opcode = ctl_opc::kAddr;
    t.operand[0] = a;
    t.operand[1] = operand;
    emit_il(t);
    return a;
}

// The address of a variable's storage in a new temporary.
Var* address_of_variable(Var* v) {
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, v);
    return address_of_operand(l);
}

}  // namespace rzq::lower
