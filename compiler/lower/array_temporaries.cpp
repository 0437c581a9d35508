// Temporaries of array statements.
#include "lower/array_temporaries.h"

#include "driver/base/context.h"
#include "driver/base/option_block.h"
#include "front/const/fold.h"
#include "front/const/services.h"
#include "lower/allocation.h"
#include "lower/array_regions.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

constexpr std::uint32_t kAllocatable = 0x40;      // second flag word
constexpr std::uint32_t kInitialised = 0x40;      // second flag word of a descriptor
constexpr std::uint8_t kDynamicClass = il::storage_class::kDynamic;

bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }
std::int64_t value_of(const Record* r) { return front::integer_value(static_cast<const Cnt*>(r)); }

const driver::OptionBlock* unit_options() { return driver::g_context ? driver::ctx().current_options : nullptr; }

// a * b, folded when both are constants, else a MULT into a new address temporary.
Record* product(Record* a, Record* b) {
    Cnt* folded = nullptr;
    if (is_cnt(a) && is_cnt(b) &&
        front::fold_operation(&folded, static_cast<Cnt*>(a), static_cast<Cnt*>(b), 5, nullptr, 0) == 0)
        return folded;
    IlTemplate t{};
    t.opcode = opc::kMult;
    t.operand[0] = new_address_temporary();
    t.operand[1] = a;
    t.operand[2] = b;
    return emit_il(t);
}

// A constant size counts as at least the threshold (an INTEGER(8) one by
// its words: high word positive, or zero with the low word at least it).
bool reaches_threshold(const Cnt* size, std::uint32_t threshold) {
    std::int64_t v = front::integer_value(size);
    if (size->type == il::type::kI8) {
        auto high = static_cast<std::int32_t>(static_cast<std::uint64_t>(v) >> 32);
        auto low = static_cast<std::uint32_t>(v);
        return high > 0 || (high == 0 && low >= threshold);
    }
    return v >= static_cast<std::int64_t>(threshold);
}

Cnt* length_constant(const il::Ted* type) {
    return type && is_cnt(type->size) ? static_cast<Cnt*>(type->size) : nullptr;
}

bool is_character(int t) { return t == il::type::kChar || t == il::type::kNchar; }

// The variable of the type record. A CHARACTER length known only at run
// time is made with a length of 0 and keeps the type record, whose length
// operand gives its element size; a derived type has its laid-out size.
Var* new_typed_temporary(const il::Ted* type, int rank) {
    if (!type) lowering_error(fe3_error::kOperandBase);
    Cnt* size = nullptr;
    bool run_time_length = false;
    if (is_character(type->type)) {
        size = length_constant(type);
        if (!size) {
            if (!type->size) lowering_error(fe3_error::kNotBuilt);
            size = address_constant(0);
            run_time_length = true;
        }
    } else if (type->type == il::type::kStruct) {
        size = length_constant(type);
        if (!size && scan::has_laid_out_size(*type)) size = address_constant(static_cast<std::int64_t>(type->size_bytes));
        if (!size) lowering_error(fe3_error::kNotBuilt);
    }
    Var* v = nullptr;
    front::make_temporary(&v, type->type, rank, 1, size, front::kVarRecordSize, 0);
    if (run_time_length) v->descriptor = const_cast<il::Ted*>(type);
    return v;
}

void note_io_temporary() {
    LoweringState& s = lowering_state();
    if (s.io_statement && s.descriptor_init) s.temporary_in_io_item = 1;
}

// The data address of a heap object: a LOAD of its descriptor's first word.
Record* load_data_address(Var* descriptor, Gen* before) {
    LoweringState& s = lowering_state();
    Gen* saved = s.insertion_point;
    Gen* after = nullptr;
    if (before && before->previous) {
        // Placed just before the operation: after its predecessor.
        for (Record* r = s.current_block ? s.current_block->begin : nullptr; r && r->kind == il::kind::kGen;
             r = r->link) {
            if (r == before) break;
            after = static_cast<Gen*>(r);
        }
        if (after) s.insertion_point = after;
    }
    Record* value = emit_il_load(0, new_address_temporary(), descriptor_word(descriptor, 0), nullptr);
    if (after && saved != after) s.insertion_point = saved;
    return value;
}

}  // namespace

Record* element_length_operand(const Var* v) {
    const il::Ted* ted = v->descriptor;
    if (ted && is_character(ted->type) && ted->size && !is_cnt(ted->size)) return ted->size;
    return address_constant(element_size_of(v));
}

ArrayTemporary make_array_temporary(Var** out, int rank, const il::Ted* type, const front::Szd* shape,
                                    const front::Sfd* multipliers, int no_heap) {
    LoweringState& s = lowering_state();
    if (rank < 1) lowering_error(fe3_error::kRankZeroTemporary);
    if (rank > front::kMaxRank || !shape || shape->rank < rank) lowering_error(fe3_error::kOperandForm);
    const driver::OptionBlock* o = unit_options();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    ArrayTemporary result;
    Var* v = new_typed_temporary(type, rank);
    front::Ard* ard = front::array_of(v);
    result.variable = v;
    result.shape = ard->szd;
    result.strides = ard->sfd;
    Record* one = address_constant(1);
    for (int k = 0; k < rank; ++k) {
        Record* extent = shape->extents[k];
        if (!extent) lowering_error(fe3_error::kOperandForm);
        // An empty dimension holds no storage.
        if (is_cnt(extent) && value_of(extent) < 0) extent = address_constant(0);
        ard->szd->extents[k] = extent;
        ard->uld->bounds[k][0] = one;
        ard->uld->bounds[k][1] = extent;
    }
    // Multipliers, and the size: the last multiplier times the last extent.
    Gen* before = s.insertion_point;
    Record* element = element_length_operand(v);
    for (int k = 0; k < rank; ++k) {
        if (multipliers) ard->sfd->multipliers[k] = multipliers->multipliers[k];
        else ard->sfd->multipliers[k] = k == 0 ? element : product(ard->sfd->multipliers[k - 1], ard->szd->extents[k - 1]);
    }
    Record* size = product(ard->sfd->multipliers[rank - 1], ard->szd->extents[rank - 1]);
    ard->total_size = size;
    result.size = size;
    RegionRecord* region = current_region();
    // The size is computed at the region's start: an extent or element
    // length the open region computes itself is not available there.
    if (region && region->open && before) {
        std::vector<Record*> bounds(ard->szd->extents, ard->szd->extents + rank);
        bounds.push_back(element);
        if (defined_in_region(region, before, bounds)) lowering_error(fe3_error::kNotBuilt);
    }
    if (region && region->open && s.insertion_point != before && before) {
        Gen* first = before->link && before->link->kind == il::kind::kGen ? static_cast<Gen*>(before->link) : nullptr;
        if (first && first != region->open && before != region->open) move_il_range(region->open, first, s.insertion_point);
    }
    // Heap or static.
    const std::uint32_t threshold = o ? o->variable_heap_size : 0;
    bool heap = (s.temporaries_on_heap && v->storage_class == il::storage_class::kAuto && !no_heap) || !is_cnt(size) ||
                (threshold != 0 && !no_heap && reaches_threshold(static_cast<Cnt*>(size), threshold));
    if (heap) {
        Var* descriptor = front::make_word_record_temporary(2, 1, 0);
        if (s.descriptor_init) {
            const std::uint32_t zero[2] = {0, 0}, count[2] = {1, 0};
            const int t = front::bound_type();
            descriptor->storage_class = front::kStorageFortLocal;
            descriptor->value_list = reinterpret_cast<Record*>(
                front::make_value_run(front::make_constant(t, 0, count), front::make_constant(t, 0, zero)));
            descriptor->flags2 |= kInitialised;
        }
        descriptor->flags1 |= kTemporaryDescriptor;
        v->storage_class = kDynamicClass;
        auto* entry = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        entry->object = v;
        entry->link = s.heap_temporaries;
        s.heap_temporaries = entry;
        result.descriptor = descriptor;
        // Before the region's VSHAPE, which must stay right before its OVCR.
        Gen* open = region ? region->open : nullptr;
        Gen* shape_gen = nullptr;
        if (open)
            for (Record* r = s.current_block ? s.current_block->begin : nullptr; r && r->kind == il::kind::kGen;
                 r = r->link) {
                if (r->link == open) {
                    shape_gen = static_cast<Gen*>(r);
                    break;
                }
            }
        result.address = load_data_address(descriptor, shape_gen ? shape_gen : open);
    } else {
        // Static: the element count is the size over the element length
        // (the product of the extents for elements of length 0).
        std::int64_t length = value_of(element);
        if (rank == 1) {
            ard->szd->count = ard->szd->extents[0];
        } else if (length > 0) {
            ard->szd->count = address_constant(value_of(size) / length);
        } else {
            Record* count = ard->szd->extents[0];
            for (int k = 1; k < rank; ++k) count = product(count, ard->szd->extents[k]);
            ard->szd->count = count;
        }
    }
    note_io_temporary();
    if (out) *out = v;
    return result;
}

il::Lgs* array_temporary_operand(const ArrayTemporary& temporary) {
    il::Lgs* l = nullptr;
    make_operand(&l, temporary.address ? il::kind::kExd : il::kind::kAxd, temporary.variable);
    if (temporary.address) l->second = temporary.address;
    l->flags |= operand_flag::kWholeArray;
    return l;
}

Var* make_dynamic_temporary(Var** out, int rank, const il::Ted* type, int, int keep, int no_queue) {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    Var* v = new_typed_temporary(type, rank);
    v->storage_class = kDynamicClass;
    v->flags2 |= kAllocatable;
    Var* descriptor = front::make_array_descriptor(v, 1, 0, 0, 0);
    if (!descriptor) lowering_error(fe3_error::kOperandBase);
    // A kept temporary's storage outlives the statement: nothing is queued.
    if (no_queue != 1 && !keep) {
        auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        r->object = descriptor;
        r->loop_depth = s.loop_depth;
        r->link = s.pending_releases;
        s.pending_releases = r;
    }
    descriptor->flags1 |= kTemporaryDescriptor;
    note_io_temporary();
    if (out) *out = v;
    return v;
}

namespace {

// rzv_xalc of the descriptor, then the data address from its first word,
// loaded into `into` (a new value when null).
Record* allocate_now(Var* descriptor, Record* into = nullptr) {
    emit_runtime_call(kRoutineXalc, build_allocation_call_args(descriptor, kAllocateUnchecked, nullptr, 1, kPlainList));
    if (!into) new_node_of_kind(&into, il::kind::kStd, lowering_state().address_type);
    return emit_il_load(0, into, descriptor_word(descriptor, 0), nullptr);
}

}  // namespace

Var* make_allocated_temporary(const il::Ted* type, int rank, Record** address) {
    if (!type) lowering_error(fe3_error::kOperandBase);
    Var* v = make_dynamic_temporary(nullptr, rank, type, 0, 0, 0);
    Var* descriptor = v->companion;
    emit_il_store(0, descriptor_word(descriptor, 1), element_length_operand(v), nullptr);
    // In a variable: the rest of the statement may run loops before it is read.
    Record* value = allocate_now(descriptor, new_address_temporary());
    if (address) *address = value;
    return v;
}

ArrayTemporary make_allocated_array(int rank, const il::Ted* type, const front::Szd* shape) {
    if (rank < 1) lowering_error(fe3_error::kRankZeroTemporary);
    if (!type || rank > front::kMaxRank || !shape || shape->rank < rank) lowering_error(fe3_error::kOperandForm);
    ArrayTemporary result;
    Var* v = make_dynamic_temporary(nullptr, rank, type, 0, 0, 0);
    front::Ard* ard = front::array_of(v);
    if (!ard) lowering_error(fe3_error::kOperandForm);
    Record* one = address_constant(1);
    Record* count = one;
    // The byte size held at the largest word when it passes it.
    Record* bytes = element_length_operand(v);
    for (int k = 0; k < rank; ++k) {
        Record* extent = shape->extents[k];
        if (!extent) lowering_error(fe3_error::kOperandForm);
        ard->szd->extents[k] = extent;
        ard->uld->bounds[k][0] = one;
        ard->uld->bounds[k][1] = extent;
        ard->sfd->multipliers[k] = k == 0 ? element_length_operand(v)
                                          : product(ard->sfd->multipliers[k - 1], ard->szd->extents[k - 1]);
        count = k == 0 ? extent : product(count, extent);
        bytes = size_product(bytes, extent);
    }
    ard->szd->count = count;
    ard->total_size = bytes;
    emit_il_store(0, descriptor_word(v->companion, 1), ard->total_size, nullptr);
    result.variable = v;
    result.descriptor = v->companion;
    result.address = allocate_now(v->companion, new_address_temporary());
    result.strides = ard->sfd;
    result.shape = ard->szd;
    result.size = ard->total_size;
    return result;
}

Var* make_allocated_vector(const il::Ted* type, Record* count, Record** address) {
    if (!type || !count) lowering_error(fe3_error::kOperandBase);
    Var* v = make_dynamic_temporary(nullptr, 1, type, 0, 0, 0);
    // A count below zero holds no element.
    Record* elements = clamp_extent(is_cnt(count) ? address_constant(value_of(count))
                                                  : convert_operand(count, lowering_state().address_type, 0, 0,
                                                                    nullptr, nullptr, nullptr));
    // The byte size held at the largest word when it passes it.
    emit_il_store(0, descriptor_word(v->companion, 1), size_product(elements, element_length_operand(v)), nullptr);
    Record* value = allocate_now(v->companion, new_address_temporary());
    if (address) *address = value;
    return v;
}

Var* make_collected_vector(const il::Ted* type) {
    if (!type) lowering_error(fe3_error::kOperandBase);
    Var* v = make_dynamic_temporary(nullptr, 1, type, 0, 0, 0);
    lowering_state().pending_releases->flags |= kReleaseAreaBlock;
    return v;
}

Record* temporary_element(Var* temporary, Record* address, Var* offset, int type) {
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kExd, temporary);
    l->second = address;
    l->first = offset;
    l->type = static_cast<std::uint8_t>(type);
    return l;
}

Var* make_heap_array_copy(const ArrayTemporary& source, Record** address) {
    LoweringState& s = lowering_state();
    if (s.managed_target) lowering_error(fe3_error::kNotBuilt);
    const front::Ard* from = source.variable ? front::array_of(source.variable) : nullptr;
    if (!from) lowering_error(fe3_error::kOperandForm);
    Var* v = new_typed_temporary(source.variable->descriptor, from->rank);
    v->storage_class = kDynamicClass;
    v->flags2 |= kAllocatable;
    front::Ard* ard = front::array_of(v);
    Var* descriptor = front::make_array_descriptor(v, 1, 0, 0, 0);
    *ard->szd = *from->szd;
    *ard->sfd = *from->sfd;
    *ard->uld = *from->uld;
    ard->total_size = from->total_size;
    emit_il_store(0, descriptor_word(descriptor, 1), from->total_size, nullptr);
    Record* value = allocate_now(descriptor, new_address_temporary());
    if (address) *address = value;
    return v;
}

Record* make_subobject_operand(Record* base, Var* component, Record* value) {
    return emit_il_store(0, subobject_operand(base, component), value, nullptr);
}

il::Lgs* subobject_operand(Record* base, Var* component) {
    if (!base || !component) lowering_error(fe3_error::kOperandBase);
    il::Lgs* l = nullptr;
    if (base->kind == il::kind::kVar) {
        auto* v = static_cast<Var*>(base);
        if (v->companion) {
            make_operand(&l, il::kind::kBxd, v);
            l->second = v->companion;
        } else {
            make_operand(&l, il::kind::kAxd, v);
        }
        l->displacement = component->offset;
        auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
        q->object = component;
        l->third = q;
    } else if (il::is_lgs_kind(base->kind)) {
        l = copy_operand(static_cast<il::Lgs*>(base));
        l->displacement += component->offset;
        {
            Qualifier* head = nullptr;
            Qualifier* tail = nullptr;
            for (auto* q = static_cast<Qualifier*>(l->third); q; q = q->next()) {
                Qualifier* c = copy_qualifier(q);
                if (tail) tail->link = c;
                else head = c;
                tail = c;
            }
            auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
            q->object = component;
            if (tail) tail->link = q;
            else head = q;
            l->third = head;
        }
    } else {
        lowering_error(fe3_error::kOperandBase);
    }
    l->type = component->type;
    return l;
}

Record* emit_il_pair_op(Record* first, Record* second, int opcode) {
    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.flags = 0x1;
    t.operand[0] = first;
    t.operand[2] = second;
    emit_il(t);
    return lowering_state().insertion_point;
}

}  // namespace rzq::lower
