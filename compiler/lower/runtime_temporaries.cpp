// Run-time calls for temporaries and allocation.
#include "lower/runtime_temporaries.h"

#include <cstring>
#include <vector>

#include "front/const/fold.h"
#include "front/const/services.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/parameter_lists.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

constexpr std::uint8_t kChainEnd = 0x08;  // the block is the call's only list
constexpr std::uint32_t kDescriptorTemporary = 0x100000;   // var_flags and attr_flags

bool is_cnt(const Record* r) { return r && r->kind == il::kind::kCnt; }

// The entries of one parameter block.
using Block = ParameterList;


}  // namespace

Record* emit_runtime_call(int code, il::Esd* arguments) {
    IlTemplate tpl{};
    tpl.opcode = opc::kCalll;
    tpl.operand[1] = front::note_service_routine(code, 3);
    tpl.operand[2] = arguments;
    emit_il(tpl);
    return lowering_state().insertion_point;
}

Var* new_scalar_temporary(int type) {
    Var* v = nullptr;
    front::make_temporary(&v, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    return v;
}

Var* new_address_temporary() { return new_scalar_temporary(lowering_state().address_type); }

Cnt* address_constant(std::int64_t v) {
    std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    return make_typed_constant(lowering_state().address_type, 0, w);
}

// An operand of the n-th (from 0) word of a descriptor variable, as a component.
il::Lgs* descriptor_word(Var* descriptor, int n) {
    LoweringState& s = lowering_state();
    il::Lgs* l = nullptr;
    // A descriptor held elsewhere is reached through the address its companion holds.
    const bool through_address = descriptor->storage_class == il::storage_class::kDummy && descriptor->companion;
    make_operand(&l, through_address ? il::kind::kExd : il::kind::kAxd, descriptor);
    l->type = s.address_type;
    l->alignment = static_cast<std::uint8_t>(s.address_size);
    l->displacement = n * s.address_size;
    l->flags |= operand_flag::kAggregate;
    const scan::Attributes* a = scan::attributes_of(descriptor);
    if (Var* component = a && a->derived_type ? front::word_record_component(descriptor, n + 1) : nullptr) {
        auto* q = il::new_perm_record<Qualifier>(fe3_kind::kQualifier);
        q->object = component;
        l->third = q;
    }
    return l;
}

Record* emit_service_call(const ServiceCall& c) {
    LoweringState& s = lowering_state();
    const bool element_kind = c.kind == 1 || c.kind == 2 || c.kind == 3;
    const int rank = element_kind && c.shape ? c.shape->rank : 0;
    Block b;
    b.immediate(t::kU1, c.kind);
    b.immediate(t::kU1, rank);
    b.immediate(t::kI2, 0);
    b.filler();
    if (element_kind) {
        if (c.element_size == -1) b.value(c.element_size_operand, s.address_type);
        else b.address_immediate(c.element_size);
        Record* element = c.element;
        if (element && element->kind == fe3_kind::kComplexPair) {
            // The two parts joined into one COMPLEX value.
            auto* p = static_cast<ComplexPair*>(element);
            IlTemplate tpl{};
            tpl.opcode = static_cast<std::uint16_t>(c.shape ? 300 : 44);
            new_node_of_kind(&tpl.operand[0], c.shape ? il::kind::kVct : il::kind::kCtd, p->type);
            tpl.operand[1] = p->real;
            tpl.operand[2] = p->imaginary;
            element = emit_il(tpl);
        }
        b.reference(element, kUseBoth);
    } else {
        b.address_immediate(0);
        b.address_immediate(0);
    }
    if (c.kind == 3 || c.kind == 32) {
        b.reference(c.count_target, kUseBoth);
        b.reference(c.descriptor, kUseBoth);
    } else if (c.kind == 48) {
        b.address_immediate(0);
        b.reference(c.descriptor, kUseBoth);
    } else {
        b.address_immediate(0);
        b.address_immediate(0);
    }
    if (element_kind && c.shape) {
        auto* list = reinterpret_cast<front::Sfd*>(c.per_dimension);
        if (!list) lowering_error(fe3_error::kEsdValue);
        for (int k = 0; k < rank; ++k) {
            b.reference(list->multipliers[k], kUseBoth);
            b.reference(c.shape->extents[k], kUseBoth);
        }
    }
    Record* call = emit_runtime_call(kRoutineXars, b.make(2, kChainEnd));
    if (c.kind != 3 && c.kind != 32) return call;
    // The completed temporary's descriptor information from the run-time results.
    front::Ard* info = c.completed ? front::array_of(c.completed) : nullptr;
    if (!info || !info->sfd || !info->szd || !info->uld || c.descriptor->kind != il::kind::kVar)
        lowering_error(fe3_error::kOperandBase);
    info->sfd->multipliers[0] = c.element_size == -1 ? c.element_size_operand : address_constant(c.element_size);
    Var* count = new_address_temporary();
    emit_move_into(count, c.count_target);
    info->uld->bounds[0][1] = count;
    info->szd->extents[0] = count;
    info->szd->count = count;
    return emit_il_load(0, new_address_temporary(),
                        descriptor_word(static_cast<Var*>(c.descriptor), rzv::storage::word_base), nullptr);
}

il::Esd* build_allocation_call_args(Record* entities, int function_code, Record* status, int count, int flags) {
    LoweringState& s = lowering_state();
    if (!entities) lowering_error(3061);
    // Named entities with pointer marks and initialisers are the ALLOCATE statement's.
    if (flags == 255) lowering_error(fe3_error::kNotBuilt);
    Block b;
    b.immediate(t::kU1, function_code);
    b.immediate(t::kU1, 0);
    b.immediate(t::kU1, flags);
    b.immediate(t::kU1, 0);
    b.filler();
    b.address_immediate(s.current_position);
    if (entities->kind == il::kind::kVar) {
        b.address_immediate(1);
        b.address_immediate(0);
        b.reference(entities, kUseBoth);
        return b.make(2, kChainEnd);
    }
    if (entities->kind != fe3_kind::kRelease) lowering_error(3061);
    b.address_immediate(count);
    if (status) b.reference(status, kUseWritten);
    else b.address_immediate(0);
    for (Record* r = entities; r; r = r->link) {
        if (r->kind != fe3_kind::kRelease) lowering_error(3061);
        b.reference(static_cast<ReleaseRecord*>(r)->object, kUseBoth);
    }
    return b.make(2, kChainEnd);
}

namespace {

// A name record of the object-list form: {length, flag, text}, the name as
// the source spells it.
Cnt* object_name_record(const Var* entity) {
    const il::Spl* name = entity->name.spelling;
    if (name && name->twin()) name = name->twin();
    std::vector<unsigned char> text;
    if (name && (entity->flags & front::kTemporaryNumbered) != front::kTemporaryNumbered)
        for (std::uint16_t i = 0; i < name->length && text.size() < 255; ++i)
            text.push_back(static_cast<unsigned char>(name->text()[i]));
    std::vector<unsigned char> value(4 + 2 + text.size() + 4, 0);
    const auto length = static_cast<std::uint32_t>(2 + text.size());
    std::memcpy(value.data(), &length, 4);
    value[4] = static_cast<unsigned char>(text.size());
    if (!text.empty()) std::memcpy(value.data() + 6, text.data(), text.size());
    Cnt* c = front::make_constant(t::kChar, 0, value.data());
    c->flags |= il::cnt_flag::kMemory;
    return c;
}

}  // namespace

il::Esd* build_object_list_call_args(const std::vector<ListedObject>& objects, int function_code, Record* status) {
    LoweringState& s = lowering_state();
    if (objects.empty()) lowering_error(3061);
    Block descriptors, kinds, names;
    for (const ListedObject& o : objects) {
        if (!o.descriptor || !o.entity) lowering_error(3061);
        descriptors.reference(descriptor_storage(o.descriptor), kUseBoth);
        kinds.address_immediate(o.pointer ? rzv::storage::object_pointer : rzv::storage::object_allocatable);
        names.reference(object_name_record(o.entity), kUseRead);
    }
    il::Esd* descriptor_list = descriptors.make(2, kChainEnd);
    il::Esd* kind_list = kinds.make(2, kChainEnd);
    il::Esd* name_list = names.make(2, kChainEnd);
    Block b;
    b.immediate(t::kU1, function_code);
    b.immediate(t::kU1, 0);
    b.immediate(t::kU1, rzv::storage::form_list);
    b.immediate(t::kU1, 0);
    b.filler();
    b.address_immediate(s.current_position);
    b.address_immediate(static_cast<std::int64_t>(objects.size()));
    if (status) b.reference(status, kUseWritten);
    else b.address_immediate(0);
    b.reference(descriptor_list, kUseRead);
    b.reference(kind_list, kUseRead);
    b.reference(name_list, kUseRead);
    return b.make(2, kChainEnd);
}

Var* queue_descriptor_temporary(Var** out, int rank, const il::Ted* type, int kind_code) {
    LoweringState& s = lowering_state();
    if (kind_code == 30 || kind_code == 31) {
        release_descriptor_temporaries(kind_code);
        if (out) *out = nullptr;
        return nullptr;
    }
    if (!type) lowering_error(fe3_error::kOperandBase);
    Cnt* size = type->size && type->size->kind == il::kind::kCnt ? static_cast<Cnt*>(type->size) : nullptr;
    Var* temporary = nullptr;
    front::make_temporary(&temporary, type->type, rank, 1, size, front::kVarRecordSize, 0);
    temporary->storage_class = 7;
    temporary->flags2 |= kDescriptorTemporary;
    Var* descriptor = front::make_array_descriptor(temporary, 1, 0, 0, 0);
    if (!descriptor) lowering_error(fe3_error::kOperandBase);
    auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
    r->object = descriptor;
    if (kind_code == 10 || kind_code == 11) r->flags |= kReleaseAreaBlock;
    ReleaseRecord*& queue = kind_code == 11 ? s.unit_releases : s.construct_releases;
    r->link = queue;
    queue = r;
    descriptor->flags1 |= kDescriptorTemporary;
    if (out) *out = temporary;
    return temporary;
}

void emit_release_calls(const std::vector<ReleaseRecord*>& records) {
    ReleaseRecord* lists[2] = {nullptr, nullptr};
    ReleaseRecord* tails[2] = {nullptr, nullptr};
    int counts[2] = {0, 0};
    for (ReleaseRecord* r : records) {
        if (r->flags & kReleaseAreaBlock) {
            ServiceCall free_block;
            free_block.kind = 48;
            il::Lgs* c = nullptr;
            make_operand(&c, il::kind::kAxd, r->object);
            c->flags |= operand_flag::kAggregate;
            free_block.descriptor = c;
            emit_service_call(free_block);
            continue;
        }
        const int k = (r->flags & kReleaseThroughTemporaries) ? 1 : 0;
        auto* copy = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
        copy->flags = r->flags;
        copy->object = r->object;
        copy->loop_depth = r->loop_depth;
        if (tails[k]) tails[k]->link = copy;
        else lists[k] = copy;
        tails[k] = copy;
        ++counts[k];
    }
    for (int k = 0; k < 2; ++k)
        if (lists[k])
            emit_runtime_call(k ? kRoutineAlternateRelease : kRoutineXdal,
                              build_allocation_call_args(lists[k], kDeallocateTemporary, nullptr, counts[k], kPlainList));
}

void release_descriptor_temporaries(int list_code) {
    LoweringState& s = lowering_state();
    ReleaseRecord*& queue = list_code == 31 ? s.unit_releases : s.construct_releases;
    std::vector<ReleaseRecord*> records;
    for (ReleaseRecord* r = queue; r; r = static_cast<ReleaseRecord*>(r->link)) records.push_back(r);
    emit_release_calls(records);
    queue = nullptr;
}

il::Lgs* allocate_temporary_copy(const il::Ted* type, int rank, const front::Szd* shape, Record** byte_size) {
    LoweringState& s = lowering_state();
    if (rank > 0 && (!shape || shape->rank < rank)) lowering_error(fe3_error::kOperandForm);
    Var* v = make_dynamic_temporary(nullptr, rank, type, 0, 0, 0);
    Var* descriptor = v->companion;
    // Released with the statement's pending temporaries, whatever the loop depth.
    for (ReleaseRecord* r = s.pending_releases; r; r = static_cast<ReleaseRecord*>(r->link))
        if (r->object == descriptor) {
            r->loop_depth = 0;
            break;
        }
    Record* element = element_length_operand(v);
    Record* size = element;
    if (rank > 0) {
        Record* count = element_count_operand(shape, 0, s.address_type);
        Cnt* folded = nullptr;
        if (is_cnt(count) && is_cnt(element) &&
            front::fold_operation(&folded, static_cast<Cnt*>(count), static_cast<Cnt*>(element), 5, nullptr, 0) == 0) {
            size = folded;
        } else {
            IlTemplate tpl{};
            tpl.opcode = opc::kMult;
            tpl.operand[0] = new_address_temporary();
            tpl.operand[1] = count;
            tpl.operand[2] = element;
            size = emit_il(tpl);
        }
        if (byte_size) *byte_size = size;
    }
    emit_il_store(0, descriptor_word(descriptor, 1), size, nullptr);
    emit_runtime_call(kRoutineXalc, build_allocation_call_args(descriptor, kAllocateTemporary, nullptr, 1, kPlainList));
    Record* base = emit_il_load(0, new_address_temporary(), descriptor_word(descriptor, 0), nullptr);
    il::Lgs* result = nullptr;
    make_operand(&result, il::kind::kExd, v);
    result->type = v->type;
    result->second = base;
    result->flags |= operand_flag::kWholeArray;
    if (rank > 0) {
        // The descriptor information of the shape: bounds 1 to the extents,
        // column-major byte strides.
        front::Ard* info = front::array_of(v);
        if (!info || !info->uld || !info->sfd || !info->szd) lowering_error(fe3_error::kOperandBase);
        Record* one = address_constant(1);
        for (int k = 0; k < rank; ++k) {
            info->uld->bounds[k][0] = one;
            info->uld->bounds[k][1] = shape->extents[k];
        }
        info->sfd->multipliers[0] = element;
        for (int k = 1; k < rank; ++k) {
            Record* previous = info->sfd->multipliers[k - 1];
            Record* extent = shape->extents[k - 1];
            Cnt* folded = nullptr;
            if (is_cnt(previous) && is_cnt(extent) &&
                front::fold_operation(&folded, static_cast<Cnt*>(previous), static_cast<Cnt*>(extent), 5, nullptr, 0) ==
                    0) {
                info->sfd->multipliers[k] = folded;
                continue;
            }
            Var* product = nullptr;
            front::make_temporary(&product, extent ? extent->type : s.address_type, 0, 1, nullptr, front::kVarRecordSize,
                                  0);
            IlTemplate tpl{};
            tpl.opcode = opc::kMult;
            tpl.operand[0] = product;
            tpl.operand[1] = previous;
            tpl.operand[2] = extent;
            info->sfd->multipliers[k] = emit_il(tpl);
        }
        *info->szd = *shape;
        info->total_size = size;
    }
    return result;
}

std::int32_t element_size_of(const Var* v) {
    const il::Ted* ted = v->descriptor;
    if (ted && ted->size && ted->size->kind == il::kind::kCnt)
        return static_cast<std::int32_t>(front::integer_value(static_cast<const Cnt*>(ted->size)));
    if (ted && ted->size_bytes) return static_cast<std::int32_t>(ted->size_bytes);
    if (il::is_type_code(v->type)) return il::type_property_table[v->type].size;
    return 0;
}

front::Sfd* build_stride_multipliers(const Var* variable, const front::Szd* shape) {
    auto* list = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *list = front::Sfd{};
    list->kind = il::kind::kSfd;
    int rank = shape ? shape->rank : 0;
    list->rank = static_cast<std::uint32_t>(rank > 1 ? rank : 1);
    const il::Ted* ted = variable->descriptor;
    // CHARACTER elements of a length known only at run time step by it.
    list->multipliers[0] = ted && ted->type == il::type::kChar && ted->size && !is_cnt(ted->size)
                               ? ted->size
                               : address_constant(element_size_of(variable));
    for (int k = 1; k < rank && k < front::kMaxRank; ++k) {
        Record* previous = list->multipliers[k - 1];
        Record* extent = shape->extents[k - 1];
        Cnt* folded = nullptr;
        if (is_cnt(previous) && is_cnt(extent) &&
            front::fold_operation(&folded, static_cast<Cnt*>(previous), static_cast<Cnt*>(extent), 5, nullptr, 0) == 0) {
            list->multipliers[k] = folded;
            continue;
        }
        IlTemplate tpl{};
        tpl.opcode = opc::kMult;
        tpl.operand[1] = previous;
        tpl.operand[2] = extent;
        list->multipliers[k] = emit_il(tpl);
    }
    return list;
}

Record* element_count_operand(const front::Szd* shape, int want_temporary, int type) {
    LoweringState& s = lowering_state();
    if (!shape || shape->rank < 1) lowering_error(fe3_error::kOperandBase);
    Record* product = nullptr;
    if (shape->rank == 1) {
        Record* e = shape->extents[0];
        Cnt* zero = s.addr64 ? s.int8.zero : s.int4.zero;
        if (!zero) zero = address_constant(0);
        if (is_cnt(e)) {
            product = front::integer_value(static_cast<Cnt*>(e)) > 0 ? e : zero;
        } else {
            IlTemplate tpl{};
            tpl.opcode = opc::kMax;
            tpl.operand[1] = e;
            tpl.operand[2] = zero;
            product = emit_il(tpl);
        }
    } else {
        product = emit_extent_product(shape->extents, shape->rank, 1);
    }
    if (s.addr64) return convert_operand(product, type, 0, 0, nullptr, nullptr, nullptr);
    if (want_temporary) {
        if (product->kind == il::kind::kCnt || product->kind == il::kind::kVar) return product;
        return emit_il_move(0, new_address_temporary(), product);
    }
    return s.convert_counts ? convert_operand(product, type, 0, 0, nullptr, nullptr, nullptr) : product;
}

}  // namespace rzq::lower
