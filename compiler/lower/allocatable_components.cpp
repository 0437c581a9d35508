// The storage that a derived-type value owns through its allocatable
// components: nullified in a new object, released when the object goes or
// is overwritten, copied into the target of an assignment so that the
// target owns storage of its own. Each component's descriptor lies in the
// structure at the component's offset.
#include <vector>

#include "front/const/data_designators.h"
#include "front/const/symbols.h"
#include "front/const/temporaries.h"
#include "lower/allocation.h"
#include "lower/array_temporaries.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/fe3.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"

namespace rzq::lower {
namespace {

namespace rs = rzv::storage;

// Types nested deeper than this are refused (a recursive layout).
constexpr int kMostNesting = 32;

const scan::DerivedTypeDef* type_of(const Var* v) {
    const scan::Attributes* a = v && v->type == il::type::kStruct ? scan::attributes_of(v) : nullptr;
    const auto* t = a ? static_cast<const scan::DerivedTypeDef*>(a->derived_type) : nullptr;
    return t && t->kind == scan::kDerivedTypeKind ? t : nullptr;
}

bool owns_storage(const scan::DerivedTypeDef* t) { return t && (t->type_flags & scan::kTypeFlagAllocatableComponent); }

// The address of the part at the offset in the structure at `base`.
Var* offset_address(Record* base, std::int64_t offset) {
    Var* a = new_address_temporary();
    if (offset == 0) {
        emit_il_move(0, a, base);
        return a;
    }
    IlTemplate t{};
    t.opcode = opc::kAdd;
    t.flags = 0x1;
    t.operand[0] = a;
    t.operand[1] = base;
    t.operand[2] = address_constant(offset);
    emit_il(t);
    return a;
}

// What a walk does at each allocatable component: its descriptor in the
// target (and in the source of a copy).
enum class Walk { kNullify, kClear, kRelease, kCopy };

// Skips to the label when the word of the words at a view's address is zero.
Oud* unless_nonzero(Var* view, int word) {
    Oud* skip = nullptr;
    front::make_label(&skip, 0);
    emit_branch(ctl_opc::kBeq, skip, load_descriptor_word(view, word), address_constant(0));
    fe3_start_block();
    return skip;
}

// Skips to the label when the descriptor holds no storage.
Oud* unless_allocated(Var* descriptor) { return unless_nonzero(descriptor, rs::word_base); }

void end_skip(Oud* skip) { start_labelled_block(skip, lowering_state().statement_line_record); }

}  // namespace

Record* bytes_at(Record* address, Record* size) {
    Var* v = make_dynamic_temporary(nullptr, 0, get_type_record(il::type::kChar, size, 1), 0, 1, 1);
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kExd, v);
    l->second = address;
    l->flags |= operand_flag::kHasLength;
    l->fourth.operand = size;
    return l;
}

namespace {

void release(Var* descriptor, Var* component) {
    Oud* skip = unless_allocated(descriptor);
    std::vector<ListedObject> objects{{descriptor, component, false}};
    emit_runtime_call(kRoutineXdal, build_object_list_call_args(objects, rs::kind_deallocate, nullptr));
    end_skip(skip);
}

// The target's descriptor holds the source's words after the structure's
// copy: when they name storage, the target gets storage of its own of the
// same size, and the bytes are copied. The two may be one descriptor (a
// structure given storage of its own in place): the source's words are
// read before the allocation replaces them.
void copy(Var* to, Var* from, Var* component) {
    Oud* skip = unless_allocated(from);
    Var* storage = new_address_temporary();
    emit_il_move(0, storage, load_descriptor_word(from, rs::word_base));
    Var* size = new_address_temporary();
    emit_il_move(0, size, load_descriptor_word(from, rs::word_byte_size));
    emit_il_store(0, descriptor_word(to, rs::word_base), address_constant(0), nullptr);
    std::vector<ListedObject> objects{{to, component, false}};
    emit_runtime_call(kRoutineXalc, build_object_list_call_args(objects, rs::kind_allocate, nullptr));
    emit_il_cmove(0, bytes_at(load_descriptor_word(to, rs::word_base), size), bytes_at(storage, size), nullptr,
                  nullptr);
    end_skip(skip);
}

void walk(Walk mode, const scan::DerivedTypeDef* type, Record* to, Record* from, int depth);

// The walk over `count` structures of `size` bytes each from `to` (and
// `from`); a count not above 0 walks none. A copy in place has `from` the
// same record as `to`, and each address below stays one record for both,
// so that the optimizer sees the reads and writes of one object. With
// `flags` (the address of a LOGICAL(4) per structure) those whose flag is
// false are passed over.
void walk_elements(Walk mode, const scan::DerivedTypeDef* type, Record* to, Record* from, Record* count,
                   std::int64_t size, int depth, Record* flags = nullptr) {
    const bool constant = count->kind == il::kind::kCnt;
    const std::int64_t n = constant ? front::integer_value(static_cast<const Cnt*>(count)) : 0;
    if (constant && n < 1) return;
    if (constant && n == 1 && !flags) {
        walk(mode, type, to, from, depth);
        return;
    }
    Var* flag = nullptr;
    if (flags) {
        flag = new_address_temporary();
        emit_il_move(0, flag, flags);
    }
    Var* offset = new_address_temporary();
    CountedLoop loop = open_counted_loop(offset, address_constant(0), count);
    Oud* passed = flag ? unless_nonzero(descriptor_view(flag), 0) : nullptr;
    Var* at = new_address_temporary();
    emit_il_move(0, at, to);
    add_to(at, offset);
    Var* source = from == to ? at : nullptr;
    if (from && from != to) {
        source = new_address_temporary();
        emit_il_move(0, source, from);
        add_to(source, offset);
    }
    walk(mode, type, at, source, depth);
    if (flag) {
        end_skip(passed);
        add_to(flag, address_constant(4));
    }
    close_counted_loop(loop, offset, address_constant(size));
}

// The element count of a component: 1 for a scalar, the product of its
// constant extents for an array.
Record* component_count(const Var* c) {
    if (!(c->shape_flags & scan::kShapeArray)) return address_constant(1);
    const std::int64_t element = front::element_length(c);
    if (element <= 0) lowering_error(fe3_error::kNotBuilt);
    return address_constant(front::storage_length(c) / element);
}

// The structures an allocated component holds: their count from its
// descriptor (1 for a scalar).
Record* allocated_count(Var* descriptor, const Var* c) {
    return (c->shape_flags & scan::kShapeArray) ? load_descriptor_word(descriptor, rs::word_element_count)
                                                : address_constant(1);
}

// The storage an allocatable entity's descriptor names released, what its
// structures own first.
void release_owned(Var* target, Var* c, int depth) {
    if (const scan::DerivedTypeDef* inner = type_of(c); owns_storage(inner)) {
        Oud* skip = unless_allocated(target);
        walk_elements(Walk::kRelease, inner, load_descriptor_word(target, rs::word_base), nullptr,
                      allocated_count(target, c), element_size_of(c), depth + 1);
        end_skip(skip);
    }
    release(target, c);
}

// The source's storage copied into storage of the target's own, what its
// structures own copied in turn.
void copy_owned(Var* target, Var* source, Var* c, int depth) {
    copy(target, source, c);
    if (const scan::DerivedTypeDef* inner = type_of(c); owns_storage(inner)) {
        Oud* skip = unless_allocated(source);
        Record* storage = load_descriptor_word(target, rs::word_base);
        walk_elements(Walk::kCopy, inner, storage,
                      source == target ? storage : load_descriptor_word(source, rs::word_base),
                      allocated_count(source, c), element_size_of(c), depth + 1);
        end_skip(skip);
    }
}

void walk(Walk mode, const scan::DerivedTypeDef* type, Record* to, Record* from, int depth) {
    if (depth > kMostNesting) lowering_error(fe3_error::kNotBuilt);
    for (Record* r = type->first_component; r; r = r->link) {
        if (r->kind != il::kind::kVar) continue;  // a union's markers
        auto* c = static_cast<Var*>(r);
        if (c->flags2 & scan::kVar2Pointer) continue;
        const scan::DerivedTypeDef* inner = type_of(c);
        if (c->flags2 & scan::kVar2Allocatable) {
            Var* target = descriptor_view(offset_address(to, c->offset));
            switch (mode) {
                case Walk::kNullify:
                    emit_il_store(0, descriptor_word(target, rs::word_base), address_constant(0), nullptr);
                    break;
                case Walk::kClear: {
                    const decl::ArraySpec* spec = specification_of(c);
                    const std::uint32_t words = rs::descriptor_words(spec ? spec->rank : 0);
                    for (std::uint32_t w = 0; w < words; ++w)
                        emit_il_store(0, descriptor_word(target, static_cast<int>(rs::word_base + w)),
                                      address_constant(0), nullptr);
                    break;
                }
                case Walk::kRelease: release_owned(target, c, depth); break;
                case Walk::kCopy:
                    copy_owned(target, from == to ? target : descriptor_view(offset_address(from, c->offset)), c,
                               depth);
                    break;
            }
            continue;
        }
        if (!owns_storage(inner)) continue;
        Record* at = offset_address(to, c->offset);
        walk_elements(mode, inner, at, from == to ? at : from ? offset_address(from, c->offset) : nullptr,
                      component_count(c), element_size_of(c), depth + 1);
    }
}

}  // namespace

bool owns_component_storage(const Var* v) { return owns_storage(type_of(v)); }

void nullify_allocatable_components(const Var* v, Record* address, Record* count) {
    if (const scan::DerivedTypeDef* t = type_of(v); owns_storage(t))
        walk_elements(Walk::kNullify, t, address, nullptr, count, element_size_of(v), 0);
}

void clear_allocatable_components(const Var* v, Record* address, Record* count) {
    if (const scan::DerivedTypeDef* t = type_of(v); owns_storage(t))
        walk_elements(Walk::kClear, t, address, nullptr, count, element_size_of(v), 0);
}

void release_allocatable_components(const Var* v, Record* address, Record* count, Record* flags) {
    if (const scan::DerivedTypeDef* t = type_of(v); owns_storage(t))
        walk_elements(Walk::kRelease, t, address, nullptr, count, element_size_of(v), 0, flags);
}

void copy_allocatable_components(const Var* v, Record* to, Record* from, Record* count, Record* flags) {
    if (const scan::DerivedTypeDef* t = type_of(v); owns_storage(t))
        walk_elements(Walk::kCopy, t, to, from, count, element_size_of(v), 0, flags);
}

void release_allocatable_storage(Var* descriptor, Var* entity) { release_owned(descriptor, entity, 0); }

void copy_allocatable_storage(Var* descriptor, Var* entity) { copy_owned(descriptor, descriptor, entity, 0); }

void allocate_component(Record* address, Var* component, const std::vector<Record*>& extents) {
    Var* d = descriptor_view(offset_address(address, component->offset));
    auto word = [&](std::uint32_t n) { return descriptor_word(d, static_cast<int>(n)); };
    Record* multiplier = element_length_operand(component);
    Record* count = address_constant(1);
    for (std::size_t k = 0; k < extents.size(); ++k) {
        const auto dim = static_cast<std::uint32_t>(k);
        Record* extent = clamp_extent(extents[k]);
        emit_il_store(0, word(rs::dimension_word(dim, rs::dimension_lower)), address_constant(1), nullptr);
        emit_il_store(0, word(rs::dimension_word(dim, rs::dimension_upper)), extent, nullptr);
        emit_il_store(0, word(rs::dimension_word(dim, rs::dimension_multiplier)), multiplier, nullptr);
        emit_il_store(0, word(rs::dimension_word(dim, rs::dimension_extent)), extent, nullptr);
        multiplier = size_product(multiplier, extent);
        count = emit_index_op(opc::kMult, count, extent);
    }
    emit_il_store(0, word(rs::word_byte_size), multiplier, nullptr);
    if (!extents.empty()) emit_il_store(0, word(rs::word_element_count), count, nullptr);
    emit_il_store(0, word(rs::word_base), address_constant(0), nullptr);
    std::vector<ListedObject> objects{{d, component, false}};
    emit_runtime_call(kRoutineXalc, build_object_list_call_args(objects, rs::kind_allocate, nullptr));
    if (owns_storage(type_of(component)))
        walk_elements(Walk::kNullify, type_of(component), load_descriptor_word(d, rs::word_base), nullptr, count,
                      element_size_of(component), 0);
}

Record* address_of_structure(Var* v) {
    // A temporary reached through its descriptor: the storage's base.
    if (Var* d = entity_descriptor(v)) {
        Var* a = new_address_temporary();
        emit_il_move(0, a, load_descriptor_word(d, rs::word_base));
        return a;
    }
    il::Lgs* l = nullptr;
    make_operand(&l, il::kind::kAxd, v);
    return address_of_operand(l);
}

Record* operand_address(Record* operand) {
    // The reference stays its operation's own: the address is taken of a copy.
    if (il::is_lgs_kind(operand->kind)) operand = copy_operand(static_cast<il::Lgs*>(operand));
    return address_of_operand(operand);
}

void give_structure_type(Var* v, const void* derived_type) {
    auto* a = static_cast<scan::Attributes*>(il::alloc_perm(sizeof(scan::Attributes)));
    *a = scan::Attributes{};
    a->kind = scan::kAttributesKind;
    a->derived_type = derived_type;
    v->attributes = a;
}

void queue_component_release(Var* object) {
    if (!owns_component_storage(object)) return;
    LoweringState& s = lowering_state();
    auto* r = il::new_perm_record<ReleaseRecord>(fe3_kind::kRelease);
    r->object = object;
    r->loop_depth = s.loop_depth;
    r->link = s.entity_actions;
    s.entity_actions = r;
}

void emit_queued_component_release(ReleaseRecord* r) {
    Var* v = r ? r->object : nullptr;
    if (!v || v->kind != il::kind::kVar || !owns_component_storage(v)) lowering_error(fe3_error::kOperandForm);
    Record* count = address_constant(1);
    if (Var* d = entity_descriptor(v)) {
        if (is_array_entity(v) || front::array_of(v)) count = load_descriptor_word(d, rs::word_element_count);
        // Storage never allocated holds nothing.
        Oud* skip = unless_allocated(d);
        release_allocatable_components(v, address_of_structure(v), count);
        end_skip(skip);
        return;
    }
    // An array temporary of the statement (no array entity) counts its
    // elements too; a scalar's storage is one element.
    const std::int64_t element = front::element_length(v);
    if (element <= 0) lowering_error(fe3_error::kOperandForm);
    count = address_constant(front::storage_length(v) / element);
    release_allocatable_components(v, address_of_structure(v), count);
}

Record* assign_owning_structures(const Var* entity, Record* target, Record* value, Record* count, Record* bytes) {
    const scan::DerivedTypeDef* t = type_of(entity);
    if (!owns_storage(t)) lowering_error(fe3_error::kOperandForm);
    Record* to = address_of_operand(target);
    Record* from = address_of_operand(value);
    // A value assigned to itself keeps its storage.
    Oud* same = nullptr;
    front::make_label(&same, 0);
    emit_branch(ctl_opc::kBeq, same, to, from);
    fe3_start_block();
    const std::int64_t size = element_size_of(entity);
    walk_elements(Walk::kRelease, t, to, nullptr, count, size, 0);
    Record* total = count->kind != il::kind::kCnt ? emit_index_op(opc::kMult, count, bytes)
                    : front::integer_value(static_cast<const Cnt*>(count)) == 1
                        ? bytes
                        : address_constant(front::integer_value(static_cast<const Cnt*>(count)) * size);
    emit_il_cmove(0, bytes_at(to, total), bytes_at(from, total), nullptr, nullptr);
    walk_elements(Walk::kCopy, t, to, from, count, size, 0);
    end_skip(same);
    return target;
}

Record* assign_owning_structure(const Var* entity, Record* target, Record* value, Record* bytes) {
    return assign_owning_structures(entity, target, value, address_constant(1), bytes);
}

}  // namespace rzq::lower
