// Elementwise references of the character intrinsics (LEN_TRIM(names),
// ADJUSTL(names), INDEX(names, 'a') ...): the scalar call of the library
// entry for each element, in counted loops emitted before the statement's
// region, its results stored into an array temporary that is the value.
// MAX, MIN, CMPLX and ISHFTC given a possibly absent OPTIONAL array go
// the same way, each of its elements passed by address with the array's
// presence word, so that none is read when it is absent.
// Elemental user functions whose values the vector call does not take go
// the same way, one scalar call per element (and elemental subroutines
// with such arguments one CALL per element, at the statement).
#include "lower/elemental_character_calls.h"

#include <deque>
#include <vector>

#include "front/const/constant_nodes.h"
#include "front/const/services.h"
#include "front/const/temporaries.h"
#include "front/sema/intrinsic_references.h"
#include "front/sema/value_descriptors.h"
#include "lower/allocation.h"
#include "lower/array_constructors.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/character_operands.h"
#include "lower/call_checks.h"
#include "lower/calls.h"
#include "lower/control_flow.h"
#include "lower/designators.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "lower/function_results.h"
#include "lower/fe2_records.h"
#include "lower/intrinsic_lowering.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/packed_values.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "lower/where_lowering.h"

namespace rzq::lower {
namespace {

namespace t = il::type;

bool is_character(int x) { return x == t::kChar || x == t::kNchar; }
bool is_adjust(int code) { return code == 801 || code == 802; }

const sema::Dco* descriptor_of(const scan::ActualArgument* a) {
    const auto* d = a ? static_cast<const sema::Dco*>(a->descriptor) : nullptr;
    return d && d->kind == sema::kDcoKind ? d : nullptr;
}

// An array argument: its elements and their length.
struct ElementSource {
    SectionActual array;
    Record* length = nullptr;  // CHARACTER: of each element
};

// The element length of a CHARACTER array value as lowered.
Record* element_length(Record* value, const Record* operand) {
    if (operand && il::is_lgs_kind(operand->kind)) {
        const auto* l = static_cast<const il::Lgs*>(operand);
        if ((l->flags & operand_flag::kHasLength) && l->fourth.operand) return settled(l->fourth.operand);
    }
    if (const std::int64_t n = character_length_of_actual(value); n > 0) return address_constant(n);
    if (const Var* v = whole_variable(value))
        if (Var* length = assumed_length_of(v)) return length;
    lowering_error(fe3_error::kNotBuilt);
}

// The entity a designator names (a component chain's first part), or null.
const Var* designated_entity(const void* p) {
    const auto* r = static_cast<const Record*>(p);
    if (!r) return nullptr;
    if (r->kind == il::kind::kVar) return static_cast<const Var*>(r);
    if (r->kind == sema::kDsbKind) return static_cast<const sema::Dsb*>(p)->entity;
    if (r->kind == sema::kDseKind) return static_cast<const sema::Dse*>(p)->component;
    return nullptr;
}

// copy: the elements are copied into a temporary first (a variable read
// only that may share storage with an argument the call defines).
ElementSource lower_source(scan::ActualArgument* a, bool copy = false) {
    auto* value = static_cast<Record*>(a->value);
    ElementSource e;
    // The arguments' shapes are not compared under -He (their temporaries
    // would be compared with the statement's operands).
    LoweringState& s = lowering_state();
    const auto check_extents = s.check_extents;
    s.check_extents = 0;
    const bool computed = lower_array_expression(value, descriptor_of(a), &e.array, copy);
    if (!computed) {
        LoweringRequest request{};
        std::uint8_t is_array = 0;
        e.array.first = lower_expression(value, &request, &is_array, nullptr, 0);
        if (!is_array || !e.array.first || !il::is_lgs_kind(e.array.first->kind) || !request.shape ||
            !request.strides)
            lowering_error(fe3_error::kNotBuilt);
        e.array.shape = reinterpret_cast<const front::Szd*>(request.shape);
        e.array.strides = reinterpret_cast<const front::Sfd*>(request.strides);
        e.array.rank = e.array.shape->rank;
    }
    s.check_extents = check_extents;
    if (e.array.rank < 1 || e.array.rank > front::kMaxRank || static_cast<int>(e.array.strides->rank) < e.array.rank)
        lowering_error(fe3_error::kNotBuilt);
    if (is_character(value_type_of(e.array.first))) e.length = element_length(value, e.array.first);
    // The element loop reads these after the blocks it opens.
    auto* shape = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *shape = *e.array.shape;
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = *e.array.strides;
    for (int k = 0; k < e.array.rank; ++k) {
        shape->extents[k] = settled(shape->extents[k]);
        strides->multipliers[k] = settled(strides->multipliers[k]);
    }
    il::Lgs* first = copy_operand(static_cast<const il::Lgs*>(e.array.first));
    first->first = settled(first->first);
    first->second = settled(first->second);
    e.array.first = first;
    e.array.shape = shape;
    e.array.strides = strides;
    return e;
}

// The element at the byte offset of an array's first element.
il::Lgs* element_at(const Record* base, Record* offset, Record* length) {
    il::Lgs* l = copy_operand(static_cast<const il::Lgs*>(base));
    l->flags &= static_cast<std::uint16_t>(~operand_flag::kWholeArray);
    l->first = l->first ? emit_index_op(opc::kAdd, l->first, offset) : offset;
    if (length) {
        l->flags |= operand_flag::kHasLength;
        l->fourth.operand = length;
    }
    return l;
}

sema::Dco* scalar_descriptor(const sema::Dco* d) {
    auto* copy = static_cast<sema::Dco*>(il::alloc_perm(sizeof(sema::Dco)));
    *copy = *d;
    copy->shape = nullptr;
    return copy;
}

// Inside an open region (a target's subscript lowered after the source,
// a vector subscript read in the region) the loops and what they read go
// before it, in blocks of their own; with no place found there, those of
// an enclosing context stay where they are lowered.
struct LoopsBeforeRegion {
    BeforeRegion before;
    LoopsBeforeRegion() {
        if (RegionRecord* open = enclosing_open_region();
            open && !open_before_region(before, open) && open == current_region())
            lowering_error(fe3_error::kNotBuilt);
    }
    LoopsBeforeRegion(const LoopsBeforeRegion&) = delete;
    LoopsBeforeRegion& operator=(const LoopsBeforeRegion&) = delete;
    Record* close(Record* value) {
        if (before_region_open(before)) close_before_region(before);
        return value;
    }
};

// Counted loops over a shape, the first dimension innermost (none when
// an extent is below 1), each source's byte offset and the result
// element's kept per dimension.
struct ElementLoop {
    Var* position = nullptr;  // the result element's byte offset
    std::vector<std::vector<Var*>> offsets;
    std::vector<Var*> counts;
    std::vector<Oud*> bodies;
    std::vector<const front::Sfd*> strides;
    Oud* done = nullptr;
    int rank = 0;

    Record* offset(std::size_t j) const { return offsets[j][0]; }

    void open(const front::Szd* shape, int r, const std::vector<const front::Sfd*>& source_strides) {
        LoweringState& s = lowering_state();
        const int at = s.address_type;
        rank = r;
        strides = source_strides;
        front::make_label(&done, 0);
        for (int d = 0; d < rank; ++d) {
            Record* extent = shape->extents[d];
            if (extent->kind == il::kind::kCnt) {
                if (front::integer_value(static_cast<Cnt*>(extent)) < 1) {
                    emit_goto(done);
                    fe3_start_block();
                    break;
                }
                continue;
            }
            emit_branch(ctl_opc::kBle, done, extent, integer_constant(at, 0));
            fe3_start_block();
        }
        position = new_address_temporary();
        emit_il_move(0, position, integer_constant(at, 0));
        const std::size_t n = strides.size();
        const auto k_rank = static_cast<std::size_t>(rank);
        offsets.assign(n, std::vector<Var*>(k_rank));
        counts.assign(k_rank, nullptr);
        bodies.assign(k_rank, nullptr);
        for (int d = rank - 1; d >= 0; --d) {
            const auto k = static_cast<std::size_t>(d);
            for (std::size_t j = 0; j < n; ++j) {
                offsets[j][k] = new_address_temporary();
                emit_il_move(0, offsets[j][k],
                             d + 1 < rank ? static_cast<Record*>(offsets[j][k + 1]) : integer_constant(at, 0));
            }
            counts[k] = new_address_temporary();
            emit_il_move(0, counts[k], shape->extents[d]);
            front::make_label(&bodies[k], 0);
            start_labelled_block(bodies[k], s.statement_line_record);
        }
    }

    void close(Record* element_size) {
        LoweringState& s = lowering_state();
        emit_il_move(0, position, emit_index_op(opc::kAdd, position, element_size));
        for (int d = 0; d < rank; ++d) {
            const auto k = static_cast<std::size_t>(d);
            for (std::size_t j = 0; j < strides.size(); ++j)
                emit_il_move(0, offsets[j][k], emit_index_op(opc::kAdd, offsets[j][k], strides[j]->multipliers[d]));
            IlTemplate t{};
            t.opcode = ctl_opc::kBct;
            t.type = static_cast<std::uint8_t>(s.address_type);
            t.operand[0] = counts[k];
            t.operand[1] = bodies[k];
            emit_il(t);
            fe3_start_block();
        }
        start_labelled_block(done, s.statement_line_record);
        // Regions lowered from here on read what the loops stored: an
        // enclosing context (a target's subscript) must not move them before.
        keep_regions_in_place();
    }
};

// The result of the shape of the first array: a static temporary of a
// constant shape and element length, else storage allocated at once.
ArrayTemporary result_temporary(const il::Ted* element_type, const SectionActual& lead) {
    bool constant_shape = true;
    auto* extents = static_cast<front::Szd*>(il::alloc_perm(sizeof(front::Szd)));
    *extents = *lead.shape;
    for (int k = 0; k < lead.rank; ++k) {
        if (extents->extents[k]->kind == il::kind::kCnt) continue;
        constant_shape = false;
        extents->extents[k] = settled(emit_index_op(opc::kMax, extents->extents[k], address_constant(0)));
    }
    // Elements of a length known at run time: allocated at once as well.
    const bool constant_length = element_type && element_type->size && element_type->size->kind == il::kind::kCnt;
    return constant_shape && constant_length ? make_array_temporary(nullptr, lead.rank, element_type, lead.shape, nullptr, 0)
                                             : make_allocated_array(lead.rank, element_type, extents);
}

// The value: the temporary, with its strides and shape; CHARACTER and
// derived elements with their length.
Record* result_value(const ArrayTemporary& area, Record* length, LoweringRequest* request, std::uint8_t* is_array) {
    if (is_array) *is_array = 1;
    const front::Ard* ard = front::array_of(area.variable);
    if (!ard) lowering_error(fe3_error::kOperandForm);
    if (request) {
        request->strides = materialize_operand_list(reinterpret_cast<Record*>(ard->sfd), 16);
        if (request->rank <= 0) {
            request->rank = static_cast<std::int16_t>(ard->rank);
            request->shape = materialize_shape(reinterpret_cast<Record*>(ard->szd), 16);
        }
    }
    il::Lgs* operand = array_temporary_operand(area);
    if (length) {
        operand->flags |= operand_flag::kHasLength;
        operand->fourth.operand = length;
    }
    if (area.variable->type == t::kStruct) operand->flags |= operand_flag::kAggregate;
    // A COMPLEX value is read as its parts.
    if (area.variable->type >= t::kC8 && area.variable->type <= t::kC32) return complex_parts(operand, area.variable->type);
    return operand;
}

// The derived-type elements of the source moved into a temporary, which
// the source then names; elements owning storage get copies of their own
// of it, released after the statement.
void copy_structure_source(ElementSource& e, const sema::Dco* d) {
    const auto* derived = static_cast<const scan::DerivedTypeDef*>(d->derived_type);
    if (!derived || !scan::has_laid_out_size(*derived)) lowering_error(fe3_error::kNotBuilt);
    const bool owning = derived->type_flags & scan::kTypeFlagAllocatableComponent;
    Record* length = address_constant(derived->type->size_bytes);
    ArrayTemporary area = result_temporary(derived->type, e.array);
    Var* count = nullptr;
    if (owning) {
        count = new_address_temporary();
        emit_il_move(0, count, emit_extent_product(area.shape->extents, e.array.rank, 1));
        if (area.descriptor)
            emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count), count, nullptr);
        give_structure_type(area.variable, derived);
    }
    il::Lgs* whole = array_temporary_operand(area);
    whole->second = settled(whole->second);
    ElementLoop loop;
    loop.open(e.array.shape, e.array.rank, {e.array.strides});
    emit_il_cmove(0, element_at(whole, loop.position, length), element_at(e.array.first, loop.offset(0), length), nullptr,
                  nullptr);
    loop.close(length);
    if (owning) {
        Record* at = operand_address(array_temporary_operand(area));
        copy_allocatable_components(area.variable, at, at, count);
        queue_component_release(area.variable);
    }
    const front::Ard* ard = front::array_of(area.variable);
    if (!ard) lowering_error(fe3_error::kOperandForm);
    auto* strides = static_cast<front::Sfd*>(il::alloc_perm(sizeof(front::Sfd)));
    *strides = *reinterpret_cast<const front::Sfd*>(materialize_operand_list(reinterpret_cast<Record*>(ard->sfd), 16));
    for (int k = 0; k < e.array.rank; ++k) strides->multipliers[k] = settled(strides->multipliers[k]);
    whole->flags |= operand_flag::kAggregate;
    e.array.first = whole;
    e.array.strides = strides;
}

// An argument of the scalar reference on one element: a copy of the actual,
// and for an array actual the index of its lowered elements.
struct ElementSlot {
    scan::ActualArgument copy;
    int source = -1;            // index into the sources
    Record* presence = nullptr;  // a possibly absent array's presence word
};

std::size_t slot_index(const std::vector<ElementSlot>& slots, const ElementSlot& slot) {
    return static_cast<std::size_t>(&slot - slots.data());
}

// True when the actual at the position, read only, names the entity of an
// actual the call defines (a defined assignment's variable and right
// side): its elements are copied before the calls.
bool reads_what_call_defines(const scan::ProcedureReference& r, std::size_t position) {
    std::vector<const Var*> dummies;
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    if (!unit || unit->kind != il::kind::kPud) return false;
    for (const front::Der* c = static_cast<const Pud*>(r.defining_procedure)->dummy_list; c; c = c->next)
        dummies.push_back(static_cast<const Var*>(c->object));
    constexpr std::uint32_t kDefines = scan::kVar1IntentOut | scan::kVar1IntentInout;
    std::vector<const scan::ActualArgument*> actuals;
    for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next) actuals.push_back(a);
    if (position >= actuals.size() || position >= dummies.size() || !dummies[position] ||
        (dummies[position]->flags1 & kDefines))
        return false;
    const Var* entity = designated_entity(actuals[position]->value);
    if (!entity) return false;
    for (std::size_t j = 0; j < actuals.size() && j < dummies.size(); ++j)
        if (j != position && dummies[j] && (dummies[j]->flags1 & kDefines) && designated_entity(actuals[j]->value) == entity)
            return true;
    return false;
}

bool plain_result(int x) {
    return il::is_integer_type(x) || il::is_real_type(x) || x == t::kL1 || x == t::kL2 ||
           x == t::kL4 || x == t::kL8;
}


// A value read from storage, or as computed.
Record* loaded(Record* v) { return v && il::is_lgs_kind(v->kind) ? emit_il_load(0, nullptr, v, nullptr) : v; }

// The arguments of r as slots; each array actual is lowered once into the
// sources (internal error when none is an array). A possibly absent
// OPTIONAL array comes after the others, which give the shape.
void gather_element_slots(const scan::ProcedureReference& r, std::vector<ElementSlot>& slots,
                          std::vector<ElementSource>& sources) {
    for (scan::ActualArgument* a = r.arguments->first; a; a = a->next) slots.push_back(ElementSlot{*a, -1});
    for (const bool absent : {false, true}) {
        for (ElementSlot& slot : slots) {
            scan::ActualArgument* a = &slot.copy;
            const sema::Dco* d = descriptor_of(a);
            if (!a->value || !d || !d->shape || possibly_absent_array_argument(r, a) != absent) continue;
            if (absent) slot.presence = settled(optional_array_presence(a));
            const bool copy = reads_what_call_defines(r, slot_index(slots, slot));
            const bool structure = d->type == t::kStruct;
            sources.push_back(lower_source(a, copy && !structure));
            if (copy && structure) copy_structure_source(sources.back(), d);
            slot.source = static_cast<int>(sources.size()) - 1;
            slot.copy.descriptor = scalar_descriptor(d);
        }
    }
    if (sources.empty()) lowering_error(fe3_error::kNotBuilt);
    // A derived, numeric or LOGICAL scalar the calls read that names what
    // they define: its value taken once before them.
    for (ElementSlot& slot : slots) {
        scan::ActualArgument* a = &slot.copy;
        const sema::Dco* d = descriptor_of(a);
        if (slot.source >= 0 || !a->value || !d || d->shape || !reads_what_call_defines(r, slot_index(slots, slot)))
            continue;
        auto* value = static_cast<Record*>(a->value);
        if (d->type == t::kStruct) {
            a->value = structure_value_actual(*a, value, true);
        } else if (plain_result(d->type) || il::is_complex_type(d->type)) {
            LoweringRequest request{};
            std::uint8_t array = 0;
            Record* v = lower_expression(value, &request, &array, nullptr, 0);
            if (!v || array) lowering_error(fe3_error::kNotBuilt);
            a->value = scalar_storage_operand(loaded(v), d->type);
        } else {
            continue;
        }
        a->argument_class = 0;
    }
}

// The element operands of the possibly absent arrays, marked so while it lives.
struct AbsentElements {
    std::deque<AbsentElementScope> scopes;
    explicit AbsentElements(const std::vector<ElementSlot>& slots) {
        for (const ElementSlot& slot : slots)
            if (slot.presence) scopes.emplace_back(&slot.copy, slot.presence);
    }
};

// Chains the slots into list, each array one naming its element at the
// offset offset_of(source index) gives.
template <class Offset>
void bind_element_slots(std::vector<ElementSlot>& slots, const std::vector<ElementSource>& sources,
                        scan::ArgumentList& list, Offset offset_of) {
    list.first = nullptr;
    scan::ActualArgument** tail = &list.first;
    for (ElementSlot& slot : slots) {
        if (slot.source >= 0) {
            const auto j = static_cast<std::size_t>(slot.source);
            const ElementSource& e = sources[j];
            slot.copy.value = element_at(e.array.first, offset_of(j), e.length);
        }
        slot.copy.next = nullptr;
        *tail = &slot.copy;
        tail = &slot.copy.next;
    }
}

}  // namespace

bool elemental_character_reference(const scan::ProcedureReference& r) {
    if (!(r.flags & sema::kDfrElementalArrayResult)) return false;
    const int code = intrinsic_code_of(r);
    // ICHAR, IACHAR, CHAR and ACHAR: each element by the scalar inline form.
    if (intrinsic_class_of(code) == intrinsic_class::kCharacterCode) return true;
    // MERGE and SYSTEM are no character functions of one element.
    return intrinsic_class_of(code) == intrinsic_class::kCharacterFunction && !(code >= 839 && code <= 841) &&
           code != 872;
}

Record* lower_elemental_character_call(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array) {
    LoweringState& s = lowering_state();
    const auto* result_descriptor = static_cast<const sema::Dco*>(r.result);
    if (!result_descriptor || s.managed_target || !r.arguments) lowering_error(fe3_error::kNotBuilt);
    LoopsBeforeRegion before;
    const int code = intrinsic_code_of(r);
    // The arguments of the scalar reference: array ones by element.
    std::vector<ElementSlot> slots;
    std::vector<ElementSource> sources;
    gather_element_slots(r, slots, sources);
    const SectionActual& lead = sources[0].array;
    const int rank = lead.rank;
    for (const ElementSource& e : sources)
        if (e.array.rank != rank) lowering_error(fe3_error::kOperandForm);
    // The result: an array temporary of the first array's shape.
    const int result_type = result_descriptor->type;
    Record* result_length = nullptr;
    if (is_adjust(code)) {
        result_length = sources[0].length;
        if (!result_length || result_type != t::kChar) lowering_error(fe3_error::kNotBuilt);
    } else if (result_type == t::kChar && intrinsic_class_of(code) == intrinsic_class::kCharacterCode) {
        result_length = address_constant(1);  // CHAR, ACHAR
    } else if (is_character(result_type)) {
        lowering_error(fe3_error::kNotBuilt);
    }
    const il::Ted* element_type = result_length ? get_type_record(t::kChar, result_length, 1)
                                                : get_type_record(result_type, nullptr, 4);
    ArrayTemporary area = result_temporary(element_type, lead);
    il::Lgs* whole = array_temporary_operand(area);
    whole->second = settled(whole->second);
    Record* element_size = result_length ? result_length : address_constant(il::type_property_table[result_type].size);

    std::vector<const front::Sfd*> strides;
    for (const ElementSource& e : sources) strides.push_back(e.array.strides);
    ElementLoop loop;
    loop.open(lead.shape, rank, strides);
    // One element: the scalar reference on the elements.
    scan::ProcedureReference element = r;
    element.flags = static_cast<std::uint16_t>(element.flags & ~sema::kDfrElementalArrayResult);
    element.result = scalar_descriptor(result_descriptor);
    scan::ArgumentList list = *r.arguments;
    bind_element_slots(slots, sources, list, [&](std::size_t j) { return loop.offset(j); });
    element.arguments = &list;
    IntrinsicContext scalar;
    Record* value = nullptr;
    {
        AbsentElements absent(slots);
        value = lower_intrinsic_reference(element, scalar, nullptr, nullptr, 0);
    }
    if (!value) lowering_error(fe3_error::kNodeKind);
    il::Lgs* slot = element_at(whole, loop.position, result_length);
    // The call's result reference is its own; the copy reads a copy of it.
    if (il::is_lgs_kind(value->kind)) value = copy_operand(static_cast<il::Lgs*>(value));
    if (result_length) {
        emit_il_cmove(0, slot, value, nullptr, nullptr);
    } else if (value->kind == fe3_kind::kComplexPair) {
        // CMPLX: the two parts.
        const auto* from = static_cast<ComplexPair*>(value);
        auto* to = static_cast<ComplexPair*>(complex_parts(slot, result_type));
        for (auto [into, part] : {std::pair{to->real, from->real}, std::pair{to->imaginary, from->imaginary}})
            emit_il_store(0, into, il::is_lgs_kind(part->kind) ? emit_il_load(0, nullptr, part, nullptr) : part,
                          nullptr);
    } else {
        slot->type = static_cast<std::uint8_t>(result_type);
        if (value_type_of(value) != result_type)
            value = convert_operand(value, result_type, 0, 0, nullptr, nullptr, nullptr);
        emit_il_store(0, slot, il::is_lgs_kind(value->kind) ? emit_il_load(0, nullptr, value, nullptr) : value,
                      nullptr);
    }
    loop.close(element_size);
    return before.close(result_value(area, result_length, request, is_array));
}


constexpr int kMergeCharacterEntry = 840;  // f_mrgch

bool elemental_merge_reference(const scan::ProcedureReference& r) {
    if (!(r.flags & sema::kDfrElementalArrayResult) || reference_call_form(r) != call_form::kIntrinsicFunction)
        return false;
    const int code = intrinsic_code_of(r);
    const bool merge = (code >= 241 && code <= 252) || code == 741 || code == 742 || (code >= 839 && code <= 841);
    const auto* d = static_cast<const sema::Dco*>(r.result);
    return merge && d && (d->type == t::kChar || d->type == t::kStruct);
}

Record* lower_elemental_merge(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array) {
    LoweringState& s = lowering_state();
    const auto* result_descriptor = static_cast<const sema::Dco*>(r.result);
    if (s.managed_target || !r.arguments) lowering_error(fe3_error::kNotBuilt);
    LoopsBeforeRegion before;
    scan::ActualArgument* arguments[3] = {};
    for (scan::ActualArgument* a = r.arguments->first; a; a = a->next)
        if (a->position >= 1 && a->position <= 3) arguments[a->position - 1] = a;
    for (scan::ActualArgument* a : arguments)
        if (!a || !a->value) lowering_error(fe3_error::kNodeKind);
    // Each argument: an array's elements, or a scalar in storage.
    std::vector<ElementSource> sources;
    int source_of[3] = {-1, -1, -1};
    Record* scalars[3] = {};
    for (int k = 0; k < 3; ++k) {
        const sema::Dco* d = descriptor_of(arguments[k]);
        if (d && d->shape) {
            sources.push_back(lower_source(arguments[k]));
            source_of[k] = static_cast<int>(sources.size()) - 1;
            continue;
        }
        LoweringRequest scalar{};
        std::uint8_t array = 0;
        Record* v = lower_expression(static_cast<Record*>(arguments[k]->value), &scalar, &array, nullptr, 0);
        if (!v || array) lowering_error(fe3_error::kNotBuilt);
        if (k == 2) {
            // MASK: its value, kept across the loops.
            if (il::is_lgs_kind(v->kind)) v = emit_il_load(0, nullptr, v, nullptr);
            v = materialize_operand(&v, 0);
        } else if (!il::is_lgs_kind(v->kind)) {
            lowering_error(fe3_error::kNotBuilt);
        }
        scalars[k] = v;
    }
    if (sources.empty()) lowering_error(fe3_error::kNotBuilt);
    // The element bytes: TSOURCE's length, or the derived type's size.
    const int type = result_descriptor->type;
    Record* length = nullptr;
    Record* other_length = nullptr;  // FSOURCE's, when it may differ
    const il::Ted* element_type = nullptr;
    const scan::DerivedTypeDef* derived = nullptr;
    if (type == t::kChar) {
        length = source_of[0] >= 0 ? sources[static_cast<std::size_t>(source_of[0])].length
                                   : element_length(static_cast<Record*>(arguments[0]->value), scalars[0]);
        if (!length) lowering_error(fe3_error::kNotBuilt);
        element_type = get_type_record(t::kChar, length, 1);
        other_length = source_of[1] >= 0 ? sources[static_cast<std::size_t>(source_of[1])].length
                                         : element_length(static_cast<Record*>(arguments[1]->value), scalars[1]);
        if (!other_length) lowering_error(fe3_error::kNotBuilt);
        const auto constant = [](const Record* v) { return v->kind == il::kind::kCnt; };
        if (constant(length) && constant(other_length) &&
            front::integer_value(static_cast<const Cnt*>(length)) ==
                front::integer_value(static_cast<const Cnt*>(other_length)))
            other_length = nullptr;
    } else {
        derived = static_cast<const scan::DerivedTypeDef*>(argument_derived_type(arguments[0]));
        if (!derived || !scan::has_laid_out_size(*derived)) lowering_error(fe3_error::kNotBuilt);
        element_type = derived->type;
        length = address_constant(derived->type->size_bytes);
    }
    const SectionActual& lead = sources[0].array;
    for (const ElementSource& e : sources)
        if (e.array.rank != lead.rank) lowering_error(fe3_error::kOperandForm);
    ArrayTemporary area = result_temporary(element_type, lead);
    // Elements that own storage: after the loop each takes copies of its
    // own of what the chosen value holds, released after the statement.
    const bool owning = derived && (derived->type_flags & scan::kTypeFlagAllocatableComponent);
    Var* count = nullptr;
    if (owning) {
        count = new_address_temporary();
        emit_il_move(0, count, emit_extent_product(area.shape->extents, lead.rank, 1));
        if (area.descriptor)
            emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count), count, nullptr);
        give_structure_type(area.variable, derived);
    }
    il::Lgs* whole = array_temporary_operand(area);
    whole->second = settled(whole->second);
    std::vector<const front::Sfd*> strides;
    for (const ElementSource& e : sources) strides.push_back(e.array.strides);
    ElementLoop loop;
    loop.open(lead.shape, lead.rank, strides);
    auto operand_of = [&](int k) -> Record* {
        if (source_of[k] < 0) return k == 2 ? scalars[k] : element_at(scalars[k], integer_constant(s.address_type, 0), length);
        const ElementSource& e = sources[static_cast<std::size_t>(source_of[k])];
        return element_at(e.array.first, loop.offset(static_cast<std::size_t>(source_of[k])), length);
    };
    Record* mask = operand_of(2);
    if (il::is_lgs_kind(mask->kind)) {
        auto* m = static_cast<il::Lgs*>(mask);
        m->flags &= static_cast<std::uint16_t>(~operand_flag::kHasLength);
        m->type = static_cast<std::uint8_t>(descriptor_of(arguments[2])->type);
        mask = emit_il_load(0, nullptr, m, nullptr);
    }
    Oud* otherwise = nullptr;
    Oud* next = nullptr;
    front::make_label(&otherwise, 0);
    front::make_label(&next, 0);
    if (other_length) {
        // Sources of different lengths: the element goes to f_mrgch, which
        // reports 1395 and stores nothing.
        Oud* same = nullptr;
        front::make_label(&same, 0);
        auto loaded = [](Record* v) { return il::is_lgs_kind(v->kind) ? emit_il_load(0, nullptr, v, nullptr) : v; };
        emit_branch(ctl_opc::kBeq, same, loaded(length), loaded(other_length));
        fe3_start_block();
        il::Lbd* routine = front::note_service_routine(kMergeCharacterEntry, 3);
        routine->type = static_cast<std::uint8_t>(t::kChar);
        check_intrinsic_entry(r, routine);
        const std::vector<EntryArgument> arguments = {
            {element_at(whole, loop.position, length), false}, {length, true}, {operand_of(0), false},
            {operand_of(1), false}, {value_in_storage(integer_constant(t::kI4, 1)), false}, {length, true},
            {other_length, true}};
        IlTemplate call{};
        call.opcode = static_cast<std::uint16_t>(opc::kCalll);
        call.operand[1] = routine;
        call.operand[2] = entry_argument_list(arguments);
        emit_il(call);
        emit_goto(next);
        start_labelled_block(same, s.statement_line_record);
    }
    emit_branch(ctl_opc::kBeq, otherwise, mask, integer_constant(value_type_of(mask), 0));
    fe3_start_block();
    emit_il_cmove(0, element_at(whole, loop.position, length), operand_of(0), nullptr, nullptr);
    emit_goto(next);
    start_labelled_block(otherwise, s.statement_line_record);
    emit_il_cmove(0, element_at(whole, loop.position, length), operand_of(1), nullptr, nullptr);
    start_labelled_block(next, s.statement_line_record);
    loop.close(length);
    if (owning) {
        Record* at = operand_address(array_temporary_operand(area));
        copy_allocatable_components(area.variable, at, at, count);
        queue_component_release(area.variable);
    }
    return before.close(result_value(area, type == t::kChar ? length : nullptr, request, is_array));
}

namespace {

int actual_type_of(const scan::ActualArgument& a) {
    if (const sema::Dco* d = descriptor_of(&a)) return d->type;
    const auto* v = static_cast<const Record*>(a.value);
    return v ? v->type : 0;
}

// The scalar reference on one element of each array actual: the arrays
// lowered once before the loops, the others passed as they are.
struct ElementCall {
    std::vector<ElementSlot> slots;
    std::vector<ElementSource> sources;
    scan::ProcedureReference element;
    scan::ArgumentList list;
    ElementArguments described;

    explicit ElementCall(scan::ProcedureReference& r) : element(r), list(*r.arguments) {
        gather_element_slots(r, slots, sources);
        const scan::ActualArgument* a = r.arguments->first;
        for (const ElementSlot& slot : slots) {
            if (slot.source >= 0) described.add(&slot.copy, *a);
            a = a->next;
        }
        for (const ElementSource& e : sources)
            if (e.array.rank != lead().rank) lowering_error(fe3_error::kOperandForm);
        element.array_reference = static_cast<std::uint8_t>(element.array_reference & ~scan::kDfrElementalArray);
    }
    ElementCall(const ElementCall&) = delete;
    ElementCall& operator=(const ElementCall&) = delete;

    const SectionActual& lead() const { return sources[0].array; }

    // Opens the loops on the first array's shape; the arguments are its elements.
    void open(ElementLoop& loop) {
        std::vector<const front::Sfd*> strides;
        for (const ElementSource& e : sources) strides.push_back(e.array.strides);
        loop.open(lead().shape, lead().rank, strides);
        bind(&loop);
    }

    // The arguments: the elements at the loop's offsets, or the first ones.
    void bind(const ElementLoop* loop) {
        bind_element_slots(slots, sources, list, [&](std::size_t j) {
            return loop ? loop->offset(j) : integer_constant(lowering_state().address_type, 0);
        });
        element.arguments = &list;
    }
};

// A CHARACTER result's element length: the function's constant length,
// or the one its dummies give, the same for every element, from the
// first elements.
Record* element_result_length(const scan::ProcedureReference& r, ElementCall& call) {
    const Var* result = callee_result(r);
    const Record* n = result && result->descriptor ? result->descriptor->size : nullptr;
    const auto* unit = static_cast<const Record*>(r.defining_procedure);
    Record* length = nullptr;
    if (n && n->kind == il::kind::kCnt && front::integer_value(static_cast<const Cnt*>(n)) > 0) {
        length = address_constant(front::integer_value(static_cast<const Cnt*>(n)));
    } else if (result && unit && unit->kind == il::kind::kPud) {
        call.bind(nullptr);
        length = reference_result_length(static_cast<const Pud*>(r.defining_procedure), result, call.element);
    }
    if (!length) lowering_error(fe3_error::kNotBuilt);
    return settled(length);
}


}  // namespace

bool elemental_user_loop_reference(const scan::ProcedureReference& r) {
    const int form = reference_call_form(r);
    if ((form != call_form::kUserFunction && form != call_form::kUserSubroutine) ||
        !(r.array_reference & scan::kDfrElementalArray))
        return false;
    const auto* d = static_cast<const sema::Dco*>(r.result);
    if (form == call_form::kUserFunction && d && (d->type == t::kChar || d->type == t::kStruct)) return true;
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        if (!a->value) continue;
        if (possibly_absent_array_argument(r, a)) return true;
        const int type = actual_type_of(*a);
        if (type == t::kStruct) return true;
        if (type == t::kChar && (character_length_of_actual(static_cast<const Record*>(a->value)) <= 0 ||
                                 a->argument_class == scan::kArgumentVariableExpression))
            return true;
    }
    return false;
}

Record* lower_elemental_user_call(scan::ProcedureReference& r, LoweringRequest* request, std::uint8_t* is_array) {
    LoweringState& s = lowering_state();
    const auto* result_descriptor = static_cast<const sema::Dco*>(r.result);
    if (!result_descriptor || s.managed_target || !r.arguments || (r.result_marks & scan::kDfrResultPointer))
        lowering_error(fe3_error::kNotBuilt);
    LoopsBeforeRegion before;
    // The result's elements: a CHARACTER one of the function's length (a
    // constant or an expression of the dummies), a derived one of its type's size.
    const int result_type = result_descriptor->type;
    Record* length = nullptr;
    const il::Ted* element_type = nullptr;
    const scan::DerivedTypeDef* derived = nullptr;
    ElementCall call(r);
    if (result_type == t::kChar) {
        length = element_result_length(r, call);
        element_type = get_type_record(t::kChar, length, 1);
    } else if (result_type == t::kStruct) {
        derived = static_cast<const scan::DerivedTypeDef*>(result_descriptor->derived_type);
        if (!derived || !scan::has_laid_out_size(*derived)) lowering_error(fe3_error::kNotBuilt);
        element_type = derived->type;
        length = address_constant(derived->type->size_bytes);
    } else if (plain_result(result_type) || il::is_complex_type(result_type)) {
        element_type = get_type_record(result_type, nullptr, 4);
    } else {
        lowering_error(fe3_error::kNotBuilt);
    }
    ArrayTemporary area = result_temporary(element_type, call.lead());
    // Elements that own storage: each gets a copy of its own of what the
    // call's value holds; theirs goes after the statement.
    const bool owning = derived && (derived->type_flags & scan::kTypeFlagAllocatableComponent);
    if (owning) {
        if (area.descriptor)
            emit_il_store(0, descriptor_word(area.descriptor, rzv::storage::word_element_count),
                          emit_extent_product(area.shape->extents, call.lead().rank, 1), nullptr);
        give_structure_type(area.variable, derived);
    }
    il::Lgs* whole = array_temporary_operand(area);
    whole->second = settled(whole->second);
    Record* element_size = length ? length : address_constant(il::type_property_table[result_type].size);
    ElementLoop loop;
    call.open(loop);
    call.element.result = scalar_descriptor(result_descriptor);
    // The scalar call, in the loops before the region; what it allocates
    // is released at each element.
    Record* const saved_region = s.array_region;
    s.array_region = nullptr;
    ReleaseRecord* const pending = s.pending_releases;
    s.pending_releases = nullptr;
    ReleaseRecord* const actions = s.entity_actions;
    s.entity_actions = nullptr;
    std::uint8_t array = 0;
    Record* value = nullptr;
    {
        AbsentElements absent(call.slots);
        value = lower_procedure_reference(reinterpret_cast<Record*>(&call.element), nullptr, &array, nullptr, 0);
    }
    s.array_region = saved_region;
    if (!value || array) lowering_error(fe3_error::kNodeKind);
    il::Lgs* slot = element_at(whole, loop.position, length);
    if (length) {
        if (!il::is_lgs_kind(value->kind)) lowering_error(fe3_error::kOperandForm);
        il::Lgs* from = copy_operand(static_cast<il::Lgs*>(value));
        if (result_type == t::kStruct || !(from->flags & operand_flag::kHasLength)) {
            from->flags |= operand_flag::kHasLength;
            from->fourth.operand = length;
        }
        emit_il_cmove(0, slot, from, nullptr, nullptr);
        if (owning) {
            Record* at = operand_address(element_at(whole, loop.position, length));
            copy_allocatable_components(area.variable, at, at, address_constant(1));
        }
    } else if (il::is_complex_type(result_type)) {
        // The two parts, each into its half of the element.
        if (value->kind != fe3_kind::kComplexPair) lowering_error(fe3_error::kComplexForm);
        auto* from = static_cast<ComplexPair*>(value);
        auto* to = static_cast<ComplexPair*>(complex_parts(slot, result_type));
        emit_il_store(0, to->real, loaded(from->real), nullptr);
        emit_il_store(0, to->imaginary, loaded(from->imaginary), nullptr);
    } else {
        slot->type = static_cast<std::uint8_t>(result_type);
        if (value_type_of(value) != result_type)
            value = convert_operand(value, result_type, 0, 0, nullptr, nullptr, nullptr);
        emit_il_store(0, slot, loaded(value), nullptr);
    }
    if (s.entity_actions) fe3_flush_entity_list(2);
    if (s.pending_releases) fe3_free_pending_temporaries(2);
    s.pending_releases = pending;
    s.entity_actions = actions;
    loop.close(element_size);
    if (owning) queue_component_release(area.variable);
    // A COMPLEX result comes as the pair of its parts.
    return before.close(result_value(area, result_type == t::kChar ? length : nullptr, request, is_array));
}

Record* elemental_user_result_length(scan::ProcedureReference& r) {
    const auto* d = static_cast<const sema::Dco*>(r.result);
    RegionRecord* region = current_region();
    if (!d || d->type != t::kChar || lowering_state().managed_target || (region && region->open) || !r.arguments)
        lowering_error(fe3_error::kNotBuilt);
    ElementCall call(r);
    return element_result_length(r, call);
}

void lower_elemental_user_subroutine_call(scan::ProcedureReference& r) {
    LoweringState& s = lowering_state();
    if (s.managed_target || !r.arguments || alternate_return_count(r) || current_region())
        lowering_error(fe3_error::kNotBuilt);
    // Under a WHERE mask the arguments are lowered unmasked; the call is
    // skipped for the elements whose mask element is false.
    const ArrayTemporary* mask = published_mask();
    if (s.where_mask && !mask) lowering_error(fe3_error::kNotBuilt);
    Var* const where_mask = s.where_mask;
    s.where_mask = nullptr;
    ElementCall call(r);
    ElementLoop loop;
    if (mask) {
        if (mask->shape->rank != call.lead().rank) lowering_error(fe3_error::kOperandForm);
        std::vector<const front::Sfd*> strides;
        for (const ElementSource& e : call.sources) strides.push_back(e.array.strides);
        strides.push_back(mask->strides);
        loop.open(call.lead().shape, call.lead().rank, strides);
        call.bind(&loop);
    } else {
        call.open(loop);
    }
    Oud* skip = nullptr;
    if (mask) {
        front::make_label(&skip, 0);
        il::Lgs* element = element_at(array_temporary_operand(*mask), loop.offset(call.sources.size()), nullptr);
        element->type = t::kI4;
        emit_branch(ctl_opc::kBeq, skip, emit_il_load(0, nullptr, element, nullptr), integer_constant(t::kI4, 0));
        fe3_start_block();
    }
    // The statement's temporaries outlive the loops; the call's own go at each element.
    ReleaseRecord* const pending = s.pending_releases;
    ReleaseRecord* const actions = s.entity_actions;
    s.pending_releases = nullptr;
    s.entity_actions = nullptr;
    {
        AbsentElements absent(call.slots);
        lower_procedure_reference(reinterpret_cast<Record*>(&call.element), nullptr, nullptr, nullptr, 1);
    }
    if (s.entity_actions) fe3_flush_entity_list(2);
    if (s.pending_releases) fe3_free_pending_temporaries(2);
    s.pending_releases = pending;
    s.entity_actions = actions;
    if (skip) start_labelled_block(skip, s.statement_line_record);
    loop.close(address_constant(0));
    s.where_mask = where_mask;
    if (s.entity_actions) {
        fe3_flush_entity_list(2);
        s.entity_actions = nullptr;
    }
    if (s.pending_releases) {
        fe3_free_pending_temporaries(2);
        s.pending_releases = nullptr;
    }
}

}  // namespace rzq::lower

namespace rzq::lower {
namespace {

// A value computed already: its temporary, carried with its strides.
Record* computed_item(Record* value, const LoweringRequest& request) {
    auto* item = static_cast<LengthItem*>(statement_scratch_alloc(sizeof(LengthItem)));
    *item = LengthItem{};
    item->kind = kLengthItemKind;
    item->type = static_cast<std::uint8_t>(value_type_of(value));
    item->value = value;
    item->vector = 1;
    item->group_vector = 1;
    item->group_type = item->type;
    item->strides = request.strides;
    item->shape = item->shape_copy = request.shape;
    if (il::is_lgs_kind(value->kind) && (static_cast<il::Lgs*>(value)->flags & operand_flag::kHasLength))
        item->own_length = item->computed_length = item->total_length = static_cast<il::Lgs*>(value)->fourth.operand;
    return item;
}

Record* computed_item(scan::ProcedureReference& r) {
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* value = elemental_user_loop_reference(r)  ? lower_elemental_user_call(r, &request, &is_array)
                    : elemental_merge_reference(r) ? lower_elemental_merge(r, &request, &is_array)
                                                   : lower_elemental_character_call(r, &request, &is_array);
    return computed_item(value, request);
}

// An array constructor's temporary: its items' loops cannot run inside
// the region. Under -He its extent is checked against the other operands
// of the statement's request (none for one inside a function's actual,
// whose own request compares it).
Record* computed_constructor(Record* node, const LoweringRequest* statement) {
    LoweringRequest request{};
    std::uint8_t is_array = 0;
    Record* value = lower_array_constructor(node, &request, &is_array);
    if (statement) emit_shape_check(statement, request.shape, nullptr);
    return computed_item(value, request);
}

void prelower(const void*& slot, const LoweringRequest* statement, int depth);
bool built_by_loops(const scan::ProcedureReference& r);
void prelower_operation_actuals(scan::ProcedureReference& r, int depth);

// The array arguments of an elementwise reference lowered in the region:
// an elemental intrinsic's, or an elemental user function's other than
// CHARACTER ones. False for any other reference.
bool prelower_arguments(scan::ProcedureReference& r, const LoweringRequest* statement, int depth) {
    const int form = reference_call_form(r);
    const bool user = form == call_form::kUserFunction && (r.array_reference & scan::kDfrElementalArray) &&
                      !elemental_user_loop_reference(r);
    const bool intrinsic = form == call_form::kIntrinsicFunction && (r.flags & sema::kDfrElementalArrayResult) &&
                           !elemental_character_reference(r) && !elemental_merge_reference(r) &&
                           !elemental_absent_array_reference(r);
    if (!user && !intrinsic) return false;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        const auto* d = static_cast<const sema::Dco*>(a->descriptor);
        if (user && (!d || !d->shape || d->type == il::type::kChar)) {
            // One lowered in the region that is built by loops before it:
            // the elementwise references in its operations come first.
            auto* value = static_cast<Record*>(a->value);
            if (value && value->kind == scan::kProcedureReferenceKind && depth < 64) {
                auto& inner = *reinterpret_cast<scan::ProcedureReference*>(value);
                if (built_by_loops(inner)) prelower_operation_actuals(inner, depth + 1);
            }
            continue;
        }
        const void* value = a->value;
        prelower(value, statement, depth + 1);
        a->value = const_cast<void*>(value);
    }
    return true;
}

bool prelower_actuals(scan::ProcedureReference& r, int depth);

// A reference inside a function's actual keeps its place: only its
// arguments are built before the region.
void prelower_inside(scan::ProcedureReference& r, int depth) {
    if (!prelower_arguments(r, nullptr, depth)) prelower_actuals(r, depth);
}

// The actuals of a non-elemental function reference met in the region
// (its call runs before the region, its array actuals computed there):
// the constructors and elementwise references inside their expressions
// are built first. An actual that is itself a constructor or a reference
// keeps its own path. False for any other reference.
bool prelower_actuals(scan::ProcedureReference& r, int depth) {
    const int form = reference_call_form(r);
    if ((form != call_form::kUserFunction && form != call_form::kIntrinsicFunction) ||
        (r.array_reference & scan::kDfrElementalArray) || (r.flags & sema::kDfrElementalArrayResult) || depth > 64)
        return false;
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(const_cast<void*>(a->value));
        if (!value) continue;
        if (value->kind == scan::kProcedureReferenceKind) {
            prelower_inside(*reinterpret_cast<scan::ProcedureReference*>(value), depth + 1);
        } else if (value->kind == kDdyKind) {
            const void* slot = value;
            prelower(slot, nullptr, depth + 1);
        }
    }
    return true;
}

bool built_by_loops(const scan::ProcedureReference& r) {
    return elemental_user_loop_reference(r) ||
           (reference_call_form(r) == call_form::kIntrinsicFunction && (r.flags & sema::kDfrElementalArrayResult));
}

// The operations among the actuals of a reference built by loops before
// the region: the elementwise references inside them are built first, so
// that their loops come before the temporaries of those operations.
void prelower_operation_actuals(scan::ProcedureReference& r, int depth) {
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        if (value && value->kind == scan::kProcedureReferenceKind && depth < 64) {
            // One built by loops in turn: its own operations first; any
            // other (PACK(w, LEN_TRIM(w) > 0)) computes its array actuals
            // in regions, whose elementwise references come first.
            auto& inner = *reinterpret_cast<scan::ProcedureReference*>(value);
            if (built_by_loops(inner))
                prelower_operation_actuals(inner, depth + 1);
            else
                prelower_inside(inner, depth + 1);
            continue;
        }
        if (!value || value->kind != kDdyKind) continue;
        const void* slot = a->value;
        prelower(slot, nullptr, depth + 1);
        a->value = const_cast<void*>(slot);
    }
}

void prelower(const void*& slot, const LoweringRequest* statement, int depth) {
    auto* x = static_cast<Record*>(const_cast<void*>(slot));
    if (!x || depth > 64) return;
    if (x->kind == kDdyKind) {
        if (held_value(x)) return;
        auto* n = reinterpret_cast<Ddy*>(x);
        prelower(n->left, statement, depth + 1);
        prelower(n->right, statement, depth + 1);
        return;
    }
    if (x->kind == sema::kDadKind) {
        slot = computed_constructor(x, statement);
        return;
    }
    if (x->kind != scan::kProcedureReferenceKind) return;
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(x);
    if (prelower_arguments(r, statement, depth) || prelower_actuals(r, depth)) return;
    if (built_by_loops(r)) {
        prelower_operation_actuals(r, depth);
        slot = computed_item(r);
    }
}

}  // namespace

void prelower_region_operands(LoweringRequest& request) {
    Record* source = request.source;
    if (!source || lowering_state().managed_target) return;
    if (source->kind == kDdyKind) {
        auto* root = reinterpret_cast<Ddy*>(source);
        while (root->next) root = root->next;
        const void* slot = root;
        prelower(slot, &request, 0);
        return;
    }
    if (source->kind == scan::kProcedureReferenceKind) {
        auto& r = *reinterpret_cast<scan::ProcedureReference*>(source);
        if (!prelower_arguments(r, &request, 0) && !prelower_actuals(r, 0) && built_by_loops(r))
            prelower_operation_actuals(r, 0);
    }
}

}  // namespace rzq::lower
