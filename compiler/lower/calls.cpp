#include "lower/parameter_lists.h"
#include "lower/reference_checks.h"
#include "lower/allocation.h"
#include "lower/calls.h"

#include <cstring>
#include <utility>
#include <vector>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"
#include "front/const/data_designators.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "lower/array_regions.h"
#include "lower/array_temporaries.h"
#include "lower/call_checks.h"
#include "lower/call_descriptors.h"
#include "lower/call_services.h"
#include "lower/constant_objects.h"
#include "lower/designators.h"
#include "lower/elemental_calls.h"
#include "lower/elemental_character_calls.h"
#include "lower/emit.h"
#include "lower/entry_setup.h"
#include "front/sema/fe2.h"
#include "front/sema/intrinsic_references.h"
#include "lower/fe2_records.h"
#include "lower/forall_lowering.h"
#include "lower/function_results.h"
#include "lower/intrinsic_lowering.h"
#include "lower/intrinsic_subroutine_calls.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/requests.h"
#include "lower/result_shapes.h"
#include "lower/statements.h"

namespace rzq::lower {
namespace {

constexpr std::int64_t kPaddedLimit = 1992;    // longer CHARACTER constants are passed as they are
constexpr std::uint8_t kAaeByValue = 0x01;
constexpr std::uint8_t kAaeRead = 1, kAaeWritten = 2;
constexpr std::uint8_t kIntrinsicRoutineCall = 4;  // a CALL of an intrinsic subroutine's run-time routine

std::uint8_t kind_of(const void* r) { return r ? static_cast<const Record*>(r)->kind : 0; }

Cnt* address_constant(std::int64_t v) {
    LoweringState& s = lowering_state();
    std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    return front::make_constant(s.addr64 ? il::type::kI8 : il::type::kI4, 0, w);
}

bool is_character_type(int type) { return type == il::type::kChar || type == il::type::kNchar; }

bool is_array_variable(const Var* v) { return (v->shape_flags & scan::kShapeArray) || front::array_of(v); }

// A dummy procedure: its address slot holds the procedure's address.
bool is_dummy_procedure(const Record* value) {
    return kind_of(value) == il::kind::kVar && (static_cast<const Var*>(value)->flags2 & scan::kVar2DummyProcedure);
}

Var* procedure_address_slot(Record* value) {
    Var* slot = static_cast<Var*>(value)->companion;
    if (!slot) lowering_error(fe3_error::kNotBuilt);  // a procedure pointer, or a dummy not bound
    return slot;
}

int actual_type(const scan::ActualArgument& a, Record* value) {
    if (a.descriptor) return static_cast<const Dco*>(a.descriptor)->type;
    return value ? value->type : 0;
}

}  // namespace

Var* whole_variable(Record* value) {
    if (kind_of(value) == il::kind::kVar) return static_cast<Var*>(value);
    if (kind_of(value) == kDsbKind) {
        auto* d = reinterpret_cast<Dsb*>(value);
        if ((d->tag & kDsbWholeEntity) && !d->subscripts && !d->substring && !d->word) return d->entity;
    }
    return nullptr;
}

il::Aae* make_argument_item(Record* value, std::uint16_t position, bool by_value) {
    auto* e = il::new_perm_record<il::Aae>(il::kind::kAae);
    e->value = value;
    e->type = value->type;
    e->position = position;
    e->use = by_value ? kAaeRead : kAaeWritten;
    if (by_value) e->flags |= kAaeByValue;
    return e;
}

namespace {

il::Aae* append_item(il::Aad* list, il::Aae** tail, Record* value, std::uint16_t position, bool by_value) {
    il::Aae* e = make_argument_item(value, position, by_value);
    if (*tail) (*tail)->link = e;
    else list->words[0] = e;
    *tail = e;
    ++list->count;
    return e;
}

// The operand an ordinary actual is passed through (by address); a COMPLEX
// value that is copied goes through a temporary even from a variable.
Record* actual_operand(Record* value, int type, bool copied = false) {
    if (Var* v = whole_variable(value)) {
        // A whole array passes its first element's address (a dummy's through its address slot).
        v = static_cast<Var*>(stored_constant_array(v));  // a constant array: its static copy
        if (is_array_variable(v)) return storage_operand(v);
    }
    if (kind_of(value) == il::kind::kCnt && is_character_type(type))
        value = padded_character_actual(static_cast<Cnt*>(value));
    if (kind_of(value) == il::kind::kCnt) static_cast<Cnt*>(value)->flags |= il::cnt_flag::kMemory;
    // An array element or a component is a designator: its storage is passed.
    const bool designator = kind_of(value) == kDsbKind || kind_of(value) == kDseKind;
    std::uint8_t is_array = 0;
    Record* v = lower_expression(value, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
    if (v->kind == fe3_kind::kComplexPair) {
        // A COMPLEX constant, variable (a function's result temporary among
        // them), element or component is passed from its storage, so the
        // callee's stores reach it; a computed pair needs a temporary.
        auto* p = static_cast<ComplexPair*>(v);
        if (kind_of(p->source) == il::kind::kCnt) return p->source;
        const bool stored = !copied && p->real && il::is_lgs_kind(p->real->kind) &&
                            (kind_of(p->source) == il::kind::kVar ||
                             (designator && p->imaginary && il::is_lgs_kind(p->imaginary->kind)));
        if (!stored) {
            // A computed value: its parts into a temporary.
            Var* temporary = nullptr;
            front::make_temporary(&temporary, p->type, 0, 1, nullptr, front::kVarRecordSize, 0);
            auto* stored = static_cast<ComplexPair*>(lower_expression(temporary, nullptr, &is_array, nullptr, 0));
            for (auto [to, from] : {std::pair{stored->real, p->real}, std::pair{stored->imaginary, p->imaginary}}) {
                if (il::is_lgs_kind(from->kind)) from = emit_il_load(0, nullptr, from, nullptr);
                emit_il_store(0, to, from, nullptr);
            }
            p = stored;
        }
        // The variable's storage, reached as its real part is.
        il::Lgs* whole = copy_operand(static_cast<il::Lgs*>(p->real));
        whole->type = static_cast<std::uint8_t>(p->type);
        return whole;
    }
    // A computed value goes to a temporary whose address is passed.
    if (v->kind == il::kind::kStd) v = materialize_operand(&v, 0);
    return v;
}

}  // namespace

Record* variable_storage_operand(Var* v) { return actual_operand(v, v->type); }
Record* scalar_storage_operand(Record* value, int type) { return actual_operand(value, type); }

namespace {
// An element or substring of a POINTER or ALLOCATABLE array that is not an
// OPTIONAL dummy (an absent one's element is passed as the null address),
// or a substring of an OPTIONAL scalar dummy.
bool held_element_actual(const Record* value) {
    if (kind_of(value) != kDsbKind) return false;
    const auto* d = reinterpret_cast<const Dsb*>(value);
    const Var* v = d->entity;
    if ((!d->subscripts && !d->substring) || !v || v->kind != il::kind::kVar) return false;
    if (v->flags2 & scan::kVar2Optional)
        return d->substring && !d->subscripts && !is_array_entity(v) && v->storage_class == il::storage_class::kDummy;
    return (v->flags2 & (scan::kVar2Pointer | scan::kVar2Allocatable)) != 0;
}

}  // namespace

// A derived-type actual that is a value: a constructor is built in a
// temporary of its own, a parenthesised variable is copied into one as a
// block of the type's size; the temporary's address is passed. A type with
// allocatable components has them copied into storage of the temporary's
// own, released after the statement.
Record* structure_value_actual(const scan::ActualArgument& a, Record* value, bool parenthesised) {
    const auto* d = static_cast<const Dco*>(a.descriptor);
    const auto* type = d ? static_cast<const scan::DerivedTypeDef*>(d->derived_type) : nullptr;
    if (lowering_state().managed_target || !type || !scan::has_laid_out_size(*type))
        lowering_error(fe3_error::kNotBuilt);
    const bool owning = (type->type_flags & scan::kTypeFlagAllocatableComponent) != 0;
    // A constructor's temporary owns its components' storage until the
    // statement ends.
    if (kind_of(value) == sema::kDtsKind) return actual_operand(value, il::type::kStruct);
    if (!parenthesised) lowering_error(fe3_error::kNotBuilt);
    Record* source = actual_operand(value, il::type::kStruct);
    if (!source || !il::is_lgs_kind(source->kind)) lowering_error(fe3_error::kNotBuilt);
    Var* t = nullptr;
    front::make_temporary(&t, il::type::kStruct, 0, 1, nullptr, front::kVarRecordSize, 0);
    t->descriptor = type->type;
    if (type->type->alignment) t->alignment = static_cast<std::uint8_t>(type->type->alignment);
    il::Lgs* copy = nullptr;
    make_operand(&copy, il::kind::kAxd, t);
    copy->type = il::type::kStruct;
    Record* bytes = address_constant(type->type->size_bytes);
    for (il::Lgs* l : {copy, static_cast<il::Lgs*>(source)}) {
        l->flags |= operand_flag::kHasLength | operand_flag::kAggregate;
        l->fourth.operand = bytes;
    }
    // The argument is a copy of the temporary's reference, the copy's own.
    emit_il_cmove(0, copy, source, nullptr, nullptr);
    if (owning) {
        give_structure_type(t, type);
        copy_allocatable_components(t, address_of_structure(t), operand_address(source), address_constant(1));
        queue_component_release(t);
    }
    return copy_operand(copy);
}

namespace {

// An array constructor's temporary, whose first element's address is
// passed; it lives until the statement's temporaries are released.
Record* constructor_actual(Record* value) {
    LoweringRequest r{};
    r.source = value;
    std::uint8_t is_array = 0;
    Record* v = lower_expression(value, &r, &is_array, nullptr, 0);
    if (!v || !il::is_lgs_kind(v->kind)) lowering_error(fe3_error::kNotBuilt);
    return v;
}

// A CHARACTER or derived-type array constructor as an assumed-shape
// actual: its temporary, described by the constructor's lowering.
bool constructor_section(Record* value, const Dco* descriptor, SectionActual* out) {
    if (kind_of(value) != sema::kDadKind || !descriptor ||
        (descriptor->type != il::type::kChar && descriptor->type != il::type::kStruct))
        return false;
    LoweringRequest r{};
    r.flags = request_flag::kArray | request_flag::kOperandForm;
    r.source = value;
    r.shape_source = descriptor;
    Record* v = lower_data_reference(r);
    const auto* shape = reinterpret_cast<const front::Szd*>(r.shape);
    if (!v || !il::is_lgs_kind(v->kind) || !r.strides || !shape || shape->rank != 1) lowering_error(fe3_error::kNotBuilt);
    out->first = v;
    out->shape = shape;
    out->strides = reinterpret_cast<const front::Sfd*>(r.strides);
    out->rank = 1;
    return true;
}

// The length passed for a CHARACTER actual: its declared or constant
// length, else the length its lowered operand carries (a substring of
// run-time bounds, an assumed-length dummy, a concatenation's temporary).
Record* character_actual_length(const Record* value, const Record* operand) {
    const std::int64_t n = character_length_of_actual(value);
    if (n > 0) return address_constant(n);
    if (!operand || !il::is_lgs_kind(operand->kind) ||
        !(static_cast<const il::Lgs*>(operand)->flags & operand_flag::kHasLength)) {
        // A whole array declared of length zero.
        const Var* v = whole_variable(const_cast<Record*>(value));
        if (v && v->type == il::type::kChar && v->descriptor && v->descriptor->size &&
            v->descriptor->size->kind == il::kind::kCnt)
            return address_constant(0);
        lowering_error(fe3_error::kNotBuilt);
    }
    Record* length = operand_length(operand);
    const int address_type = lowering_state().address_type;
    if (value_type_of(length) != address_type) length = convert_operand(length, address_type, 0, 0, nullptr, nullptr, nullptr);
    return length;
}

// A copy of a CHARACTER operand of the length, in a temporary of the
// statement (allocated when the length is known only at run time).
Record* character_copy(Record* operand, Record* length) {
    const bool constant = kind_of(length) == il::kind::kCnt;
    if (constant && front::integer_value(static_cast<Cnt*>(length)) < 1) return operand;
    il::Lgs* copy = nullptr;
    if (constant) {
        Var* temporary = nullptr;
        front::make_temporary(&temporary, il::type::kChar, 0, 1, static_cast<Cnt*>(length), front::kVarRecordSize, 0);
        make_operand(&copy, il::kind::kAxd, temporary);
    } else {
        Record* address = nullptr;
        Var* temporary = make_allocated_temporary(get_type_record(il::type::kChar, length, 1), 0, &address);
        make_operand(&copy, il::kind::kExd, temporary);
        copy->second = address;
    }
    copy->flags |= operand_flag::kHasLength;
    copy->fourth.operand = length;
    emit_il_cmove(0, copy, operand, nullptr, nullptr);
    return copy_operand(copy);
}

// A %VAL actual: its value, widened to at least the address size.
Record* by_value_operand(Record* value) {
    LoweringState& s = lowering_state();
    std::uint8_t is_array = 0;
    Record* v = lower_expression(value, nullptr, &is_array, nullptr, 0);
    if (!v || is_array || v->kind == fe3_kind::kComplexPair) lowering_error(fe3_error::kNotBuilt);
    const int type = value_type_of(v);
    if (is_character_type(type) || type == il::type::kStruct) lowering_error(fe3_error::kNotBuilt);
    if (il::is_lgs_kind(v->kind)) v = emit_il_load(0, nullptr, v, nullptr);
    const int width = s.addr64 ? 8 : 4;
    if (il::type_property_table[type].size < width) {
        const bool logical = type == il::type::kL1 || type == il::type::kL2 || type == il::type::kL4;
        const int wide = logical ? (s.addr64 ? il::type::kL8 : il::type::kL4) : (s.addr64 ? il::type::kI8 : il::type::kI4);
        v = convert_operand(v, wide, 1, 0, nullptr, nullptr, nullptr);
    }
    return v;
}

// The unit a passed procedure's name stands for (an interface body, a
// module procedure), or null.
const void* interface_procedure(const scan::ActualArgument& a) {
    const front::Dex* name = a.name_node;
    if (!name || kind_of(name->operand) != scan::kReferenceNodeKind) return nullptr;
    return static_cast<const scan::ReferenceNode*>(name->operand)->procedure;
}

// The result length a CHARACTER procedure passed as an actual argument
// carries: its constant length, the length a dummy function of assumed
// length received, the length the passing unit declares, else zero; null
// for a procedure of another type.
Record* procedure_result_length(Record* value, const scan::ActualArgument& a) {
    const il::Ted* type = nullptr;
    if (kind_of(value) == il::kind::kVar) {
        type = static_cast<Var*>(value)->descriptor;
    } else if (kind_of(value) == il::kind::kErd) {
        // An external declared in a type statement: the type of its name.
        type = reinterpret_cast<il::ExternalReference*>(value)->type;
        const front::Dex* name = a.name_node;
        if (!type && name && kind_of(name->operand) == scan::kReferenceNodeKind)
            if (const Var* v = static_cast<const scan::ReferenceNode*>(name->operand)->var) type = v->descriptor;
    } else if (kind_of(value) == il::kind::kPud) {
        const Var* result = static_cast<Pud*>(value)->result;
        type = result ? result->descriptor : nullptr;
    }
    if (!type || type->type != il::type::kChar) return nullptr;
    if (kind_of(type->size) == il::kind::kCnt) {
        const std::int64_t n = front::integer_value(static_cast<Cnt*>(type->size));
        return address_constant(n < 0 ? 0 : n);
    }
    if (kind_of(value) == il::kind::kVar && kind_of(type->size) == il::kind::kVar) return type->size;
    // A length expression the passing unit declares (for a dummy function,
    // or an external no interface body describes): computed at the call.
    if (kind_of(value) == il::kind::kVar || (kind_of(value) == il::kind::kErd && !interface_procedure(a)))
        if (Record* length = called_function_length(type)) return length;
    return address_constant(0);
}

// The fall-through target of an alternate-return call: the next block not skipped.
// The element type record of a CHARACTER or derived-type section copied
// for the call: of the actual's element length, or of its derived type;
// null for other types.
const il::Ted* copied_element_type(const scan::ActualArgument& a, Record* value, Record* first, int type) {
    if (type == il::type::kChar) return get_type_record(il::type::kChar, character_actual_length(value, first), 1);
    if (type != il::type::kStruct || !a.descriptor) return nullptr;
    const auto* t = static_cast<const scan::DerivedTypeDef*>(static_cast<const Dco*>(a.descriptor)->derived_type);
    return t && t->kind == scan::kDerivedTypeKind ? t->type : nullptr;
}

// An array in parentheses is an expression: the callee gets a contiguous
// copy of its values (components owned too), not given back.
SectionCopy& copy_parenthesised_array(const scan::ActualArgument& a, Record* value, int type,
                                      std::vector<SectionCopy>* copies) {
    if (!copies) lowering_error(fe3_error::kNotBuilt);
    const auto* d = static_cast<const Dco*>(a.descriptor);
    const SectionActual from = is_section_actual(value) ? lower_section_actual(value, d) : lower_array_actual(value);
    copies->push_back(copy_section_in(from, type, copied_element_type(a, value, from.first, type)));
    copies->back().give_back = false;
    if (type == il::type::kStruct) own_copied_components(copies->back(), d);
    return copies->back();
}

}  // namespace

std::int64_t character_length_of_actual(const Record* value) {
    if (kind_of(value) == il::kind::kCnt) return static_cast<const Cnt*>(value)->char_length();
    // CHAR and ACHAR give one character.
    if (kind_of(value) == scan::kProcedureReferenceKind) {
        const auto& r = *reinterpret_cast<const scan::ProcedureReference*>(value);
        const int code = reference_call_form(r) == call_form::kIntrinsicFunction ? intrinsic_code_of(r) : 0;
        return code == 163 || code == 800 ? 1 : 0;
    }
    const Var* v = whole_variable(const_cast<Record*>(value));
    if (!v && kind_of(value) == kDsbKind) {
        // An element: the length of the array's elements; a substring: its
        // length when its bounds are constant.
        const auto* d = reinterpret_cast<const Dsb*>(value);
        if (!d->substring) v = d->entity;
        std::int64_t n = 0;
        if (d->substring && d->entity && d->entity->type == il::type::kChar &&
            constant_substring_length(static_cast<const sema::Dsg*>(d->substring), 1, &n) == 1)
            return n;
    }
    return v ? front::character_length(v) : 0;
}

int reference_call_form(const scan::ProcedureReference& r) {
    // FE2 marks a statement function reference by its class alone.
    if (r.procedure_class == 3) return call_form::kStatementFunction;
    if (r.form & scan::kDfrFormSubroutine)
        return r.procedure_class == 1 || r.reference_form == kIntrinsicRoutineCall ? call_form::kIntrinsicSubroutine
                                                                                  : call_form::kUserSubroutine;
    if (r.form & scan::kDfrFormFunction)
        return r.procedure_class == 1 ? call_form::kIntrinsicFunction : call_form::kUserFunction;
    return 0;
}

int alternate_return_count(const scan::ProcedureReference& r) {
    int n = 0;
    if (r.arguments)
        for (const scan::ActualArgument* a = r.arguments->first; a; a = a->next)
            if (kind_of(a->value) == il::kind::kOud) ++n;
    return n;
}

il::Btl* make_branch_table(int alternates) {
    const auto count = static_cast<std::uint16_t>(alternates + 1);
    auto* t = il::new_perm_record<il::Btl>(il::kind::kBtl, sizeof(Oud*) * count);
    t->count = count;
    return t;
}

Cnt* padded_character_actual(Cnt* constant) {
    if (!constant || constant->type != il::type::kChar) return constant;
    const std::uint32_t n = constant->char_length();
    const std::uint32_t padded = (n + 7) / 8 * 8;
    if (n > kPaddedLimit || padded == n) return constant;
    std::vector<unsigned char> value(4 + padded, ' ');
    std::memcpy(value.data(), &padded, 4);
    std::memcpy(value.data() + 4, constant->char_text(), n);
    return front::make_constant(il::type::kChar, 0, value.data());
}

// An array variable or section in parentheses: an expression (as an
// assumed-shape actual too when assumed_shape).
static bool parenthesised_array(const scan::ActualArgument& a, bool assumed_shape = false) {
    auto* value = static_cast<Record*>(a.value);
    if (a.argument_class != scan::kArgumentVariableExpression || !value ||
        (!assumed_shape && (a.flags & scan::kArgumentAssumedShape)))
        return false;
    const Var* v = whole_variable(value);
    return (v && is_array_variable(v)) || is_section_actual(value);
}

namespace {

// The calling convention of a called unit, entry or external (4 for others).
int callee_convention(const Record* callee) {
    switch (kind_of(callee)) {
        case il::kind::kPud: return static_cast<const Pud*>(callee)->convention;
        case il::kind::kSed: return static_cast<const il::Sed*>(callee)->convention;
        case il::kind::kErd: return reinterpret_cast<const il::ExternalReference*>(callee)->convention;
        default: return 4;
    }
}

// The bytes a call pushes: a word per argument (two for an 8-byte value)
// and per appended length or descriptor word.
std::uint32_t pushed_bytes(const il::Aad* list) {
    std::uint32_t words = 0;
    for (const Record* e = list->words[0]; e; e = e->link) {
        const auto* item = static_cast<const il::Aae*>(e);
        const Record* v = item->value;
        const bool wide = v && (v->type == il::type::kI8 || v->type == il::type::kR8 || v->type == il::type::kL8);
        words += (item->flags & 0x01) && wide ? 2 : 1;
    }
    for (int k = 2; k <= 3; ++k)
        if (const auto* esd = static_cast<const il::Esd*>(list->words[k])) words += esd->argument_count;
    return words * 4;
}

// A callee that removes its arguments: the list carries its convention (the
// caller does not pop), and an external's linker name counts the bytes.
void note_callee_pops(Record* callee, int convention, il::Aad* list) {
    if (!il::is_stdcall_kind(convention)) return;
    list->field = static_cast<std::uint8_t>(convention);
    if (kind_of(callee) == il::kind::kErd)
        reinterpret_cast<il::ExternalReference*>(callee)->argument_bytes = pushed_bytes(list);
}

}  // namespace

namespace {

// A whole array actual whose elements may lie apart; an OPTIONAL POINTER
// dummy, which may be absent, is read through its stand-in descriptor
// (one without is passed as it is).
bool strided_whole_actual(Record* value) {
    const Var* v = whole_variable(value);
    return possibly_strided_array(v) &&
           !((v->flags2 & scan::kVar2Optional) && is_storage_dummy(v) && !has_stand_in_descriptor(v));
}

}  // namespace

bool argument_copy_loops(const scan::ProcedureReference& r) {
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (((is_section_actual(static_cast<Record*>(a->value)) && !is_contiguous_section(static_cast<Record*>(a->value))) ||
             strided_whole_actual(static_cast<Record*>(a->value)) ||
             is_pointer_component_array(static_cast<Record*>(a->value)) ||
             descriptor_array_reference(static_cast<Record*>(a->value)) || parenthesised_array(*a)) &&
            !(a->flags & (scan::kArgumentAssumedShape | scan::kArgumentPointer | scan::kArgumentAllocatable)))
            return true;
    return false;
}

namespace {

bool holds_constructor(const Record* node, int depth) {
    if (!node || depth > 64) return false;
    if (node->kind == sema::kDadKind) return true;
    if (node->kind != sema::kDdyKind) return false;
    const auto* d = reinterpret_cast<const sema::Ddy*>(node);
    return holds_constructor(static_cast<const Record*>(d->left), depth + 1) ||
           holds_constructor(static_cast<const Record*>(d->right), depth + 1);
}

}  // namespace

bool constructor_actual_loops(const scan::ProcedureReference& r) {
    for (const scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next)
        if (holds_constructor(static_cast<const Record*>(a->value), 0)) return true;
    return false;
}

il::Aad* lower_argument_list(scan::ProcedureReference& r, il::Btl* table, std::vector<SectionCopy>* copies) {
    LoweringState& s = lowering_state();
    il::Aad* list = il::new_aad(lowering_unit());
    il::Aae* tail = nullptr;
    forget_copied_actuals(r);
    std::vector<Record*> lengths;
    std::vector<Var*> descriptors;  // by argument position
    std::uint16_t position = 0;
    int slot = 1;  // slot 0 of the targets repeats the fall-through target
    // Copy loops split the block: values computed before them are kept in temporaries.
    const bool looping = argument_copy_loops(r) || constructor_actual_loops(r);
    auto kept = [looping](Record* v) { return looping && v && v->kind == il::kind::kStd ? materialize_operand(&v, 0) : v; };
    auto kept_operand = [&](Record* v) {
        if (!looping || !v || !il::is_lgs_kind(v->kind)) return kept(v);
        auto* l = static_cast<il::Lgs*>(v);
        l->first = kept(l->first);
        l->second = kept(l->second);
        if (l->flags & operand_flag::kHasLength) l->fourth.operand = kept(l->fourth.operand);
        return v;
    };
    for (scan::ActualArgument* a = r.arguments ? r.arguments->first : nullptr; a; a = a->next) {
        auto* value = static_cast<Record*>(a->value);
        if (kind_of(value) == il::kind::kOud) {
            if (!table || slot >= table->count) lowering_error(fe3_error::kNotBuilt);
            table->targets()[slot++] = static_cast<Oud*>(value);
            continue;
        }
        ++position;
        if (!value) {
            // An absent optional argument: the address-sized zero by value,
            // and a zero length for a CHARACTER dummy.
            append_item(list, &tail, s.addr.zero ? s.addr.zero : address_constant(0), position, true);
            if (actual_type(*a, nullptr) == il::type::kChar) lengths.push_back(address_constant(0));
            if (a->flags & scan::kArgumentAssumedShape) {
                const auto* d = static_cast<const Dco*>(a->descriptor);
                descriptors.resize(position);
                descriptors[position - 1] = make_absent_descriptor(d && d->shape ? static_cast<int>(d->shape->rank) : 0);
            }
            continue;
        }
        // A procedure: a dummy procedure passes on the address it received, by
        // value; a program unit, an entry, an external or an intrinsic's
        // specific routine is passed by its address.
        // A CHARACTER function also passes its result length, among the
        // lengths, for a dummy function of assumed length to take.
        if (is_dummy_procedure(value)) {
            append_item(list, &tail, procedure_address_slot(value), position, true);
            if (Record* length = procedure_result_length(value, *a)) lengths.push_back(length);
            continue;
        }
        if (kind_of(value) == il::kind::kInd) check_passed_intrinsic_entry(static_cast<il::Ind*>(value));
        if (kind_of(value) == il::kind::kPud || kind_of(value) == il::kind::kErd || kind_of(value) == il::kind::kSed ||
            kind_of(value) == il::kind::kInd) {
            append_item(list, &tail, value, position, false);
            if (Record* length = procedure_result_length(value, *a)) lengths.push_back(length);
            continue;
        }
        // A POINTER or ALLOCATABLE dummy is passed the actual's descriptor
        // (a CHARACTER one also its declared length, among the lengths).
        if ((a->flags & (scan::kArgumentPointer | scan::kArgumentAllocatable)) &&
            actual_type(*a, value) != il::type::kNchar) {
            // NULL(): a disassociated descriptor of the dummy's type and rank.
            if (null_reference(value)) {
                const StorageObject o = null_pointer_object(static_cast<const Dco*>(a->descriptor));
                if (actual_type(*a, value) == il::type::kChar) lengths.push_back(address_constant(0));
                append_item(list, &tail, kept_operand(descriptor_storage(o.descriptor)), position, false);
                continue;
            }
            // A function's POINTER result: the descriptor the callee filled in.
            const StorageObject o = pointer_storage_object(value);
            if (!o.descriptor) lowering_error(fe3_error::kNotBuilt);
            if (actual_type(*a, value) == il::type::kChar) {
                // Constant, received (length *) or computed at entry.
                const std::int64_t n = front::character_length(o.entity);
                Record* length = n > 0 ? nullptr : assumed_length_of(o.entity);
                if (n <= 0 && !length && o.entity->descriptor && kind_of(o.entity->descriptor->size) == il::kind::kVar)
                    length = o.entity->descriptor->size;
                if (n <= 0 && !length) lowering_error(fe3_error::kNotBuilt);
                lengths.push_back(kept(length ? length : address_constant(n)));
            }
            append_item(list, &tail, kept_operand(descriptor_storage(o.descriptor)), position, false);
            continue;
        }
        if (a->flags & (scan::kArgumentPointer | scan::kArgumentAllocatable | scan::kArgumentDummyMark))
            lowering_error(fe3_error::kNotBuilt);
        // A whole POINTER passed to a dummy that is not one passes its
        // target: its association is checked first (an OPTIONAL dummy may
        // be absent and is passed on as it is).
        if (Var* w = whole_variable(value);
            w && (w->flags2 & scan::kVar2Pointer) && !(w->flags2 & scan::kVar2Optional) && !inside_open_region())
            emit_definition_check(w);
        if (a->flags & scan::kArgumentAssumedShape) {
            const int type = actual_type(*a, value);
            if (type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
            descriptors.resize(position);
            Record* operand = nullptr;
            Record* presence = nullptr;  // a possibly absent storage dummy's descriptor address
            SectionActual section;
            bool described = false;
            if (const SectionActual* lowered = pre_lowered_actual(a)) {
                // Lowered once, ahead of the result's bounds.
                section = *lowered;
                descriptors[position - 1] = make_section_descriptor(section);
                operand = kept_operand(section.first);
            } else if (parenthesised_array(*a, true) && !forall_kept_array(value)) {
                section = copied_section(copy_parenthesised_array(*a, value, type, copies));
                descriptors[position - 1] = make_section_descriptor(section);
                operand = kept_operand(section.first);
            } else if (is_section_actual(value) || is_whole_component_array(value) ||
                constructor_section(value, static_cast<const Dco*>(a->descriptor), &section) ||
                array_function_actual(value, &section, &described) ||
                lower_array_expression(value, static_cast<const Dco*>(a->descriptor), &section)) {
                if (is_section_actual(value) || is_whole_component_array(value))
                    section = lower_section_actual(value, static_cast<const Dco*>(a->descriptor));
                descriptors[position - 1] = make_section_descriptor(section);
                operand = kept_operand(section.first);
            } else {
                // A possibly absent OPTIONAL POINTER or ALLOCATABLE dummy is
                // described from its stand-in, its data passed only when present.
                Var* w = whole_variable(value);
                const StandInArguments stand_in(w);
                if (w && (w->flags2 & scan::kVar2Optional) && is_storage_dummy(w) && has_stand_in_descriptor(w))
                    presence = dummy_address_slot(w);
                // A named constant array is described by its static copy.
                Var* described_variable = w ? static_cast<Var*>(stored_constant_array(w)) : nullptr;
                descriptors[position - 1] =
                    make_actual_descriptor(described_variable && described_variable != w ? described_variable : value);
                operand = actual_operand(value, type);
            }
            // A CHARACTER array also passes its element length, among the lengths.
            if (type == il::type::kChar) lengths.push_back(kept(character_actual_length(value, operand)));
            if (presence && il::is_lgs_kind(operand->kind))
                append_item(list, &tail, address_if_present(presence, static_cast<il::Lgs*>(operand)), position, true);
            else
                append_item(list, &tail, operand, position, false);
            continue;
        }
        if (a->flags & scan::kArgumentByValue) {
            append_item(list, &tail, kept(by_value_operand(value)), position, true);
            continue;
        }
        if (kind_of(value) == scan::kReferenceNodeKind) lowering_error(fe3_error::kNotBuilt);
        const int type = actual_type(*a, value);
        const bool parenthesised = a->argument_class == scan::kArgumentVariableExpression;
        // A derived-type variable is passed by its storage; a value would need a temporary.
        const bool variable = kind_of(value) == il::kind::kVar || kind_of(value) == kDsbKind ||
                              kind_of(value) == kDseKind || kind_of(value) == scan::kProcedureReferenceKind ||
                              il::is_lgs_kind(kind_of(value));
        if (type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
        if (kind_of(value) == sema::kDadKind && type != il::type::kChar) {
            append_item(list, &tail, kept_operand(constructor_actual(value)), position, false);
            continue;
        }
        if (bool described = false; const SectionActual* lowered = pre_lowered_actual(a, &described)) {
            // Lowered once, ahead of the result's bounds: its temporary's
            // first element; a POINTER result's target through a copy.
            Record* operand = lowered->first;
            if (described) {
                if (!copies) lowering_error(fe3_error::kNotBuilt);
                copies->push_back(copy_section_in(*lowered, type, copied_element_type(*a, value, lowered->first, type)));
                copies->back().give_back = false;
                operand = copies->back().temporary;
            }
            operand = kept_operand(operand);
            if (type == il::type::kChar) lengths.push_back(kept(character_actual_length(value, operand)));
            append_item(list, &tail, operand, position, false);
            continue;
        }
        // A derived-type array expression (a vector-subscripted section) is copied below, as others are.
        if (type == il::type::kStruct && ((parenthesised && !parenthesised_array(*a)) || !variable)) {
            append_item(list, &tail, kept_operand(structure_value_actual(*a, value, parenthesised)), position, false);
            continue;
        }
        Record* operand = nullptr;
        Record* presence = nullptr;  // a possibly absent copied dummy's address
        SectionSize section_size;    // a section's, for the call's check
        il::Lgs* copied_dummy = nullptr;  // an assumed-shape dummy's copy, for the call's check
        const bool copied = parenthesised_array(*a);
        const bool complex = il::is_complex_type(type);
        if (copied) {
            operand = copy_parenthesised_array(*a, value, type, copies).temporary;
        } else if (is_section_actual(value)) {
            // A contiguous section passes its first element; another goes
            // through a contiguous copy given back after the call, except
            // one with a vector subscript, whose copy is not given back.
            const SectionActual section = lower_section_actual(value, static_cast<const Dco*>(a->descriptor));
            if (argument_checks_on())
                section_size = section_size_for_check(
                    *a, section, type == il::type::kChar ? character_actual_length(value, section.first) : nullptr);
            if (is_contiguous_section(value) || is_vector_subscripted(value)) {
                operand = section.first;
            } else {
                if (!copies) lowering_error(fe3_error::kNotBuilt);
                copies->push_back(copy_section_in(section, type, copied_element_type(*a, value, section.first, type)));
                operand = copies->back().temporary;
            }
        } else if (strided_whole_actual(value) && !parenthesised) {
            // A whole assumed-shape dummy or POINTER array goes through a
            // contiguous copy given back after the call. An absent OPTIONAL
            // dummy's extents are zero: nothing is copied, and its null
            // address is passed on (an OPTIONAL POINTER dummy's extents are
            // its stand-in's, its presence the address of the caller's
            // descriptor).
            if (!copies) lowering_error(fe3_error::kNotBuilt);
            Var* w = whole_variable(value);
            const StandInArguments stand_in(w);
            if (w->flags2 & scan::kVar2Optional)
                presence = is_storage_dummy(w) ? dummy_address_slot(w) : settled(optional_argument_address(w));
            const SectionActual section = lower_array_actual(value);
            copies->push_back(copy_section_in(section, type, copied_element_type(*a, value, section.first, type)));
            operand = copies->back().temporary;
            // The check describes an assumed-shape dummy at its copy (an
            // OPTIONAL one at the address passed, below).
            if (!(w->flags2 & scan::kVar2Pointer)) copied_dummy = copies->back().temporary;
        } else if (is_whole_component_array(value) && !parenthesised) {
            // A whole array component is contiguous: its first element; a
            // POINTER one goes through a contiguous copy given back after the call.
            const SectionActual section = lower_section_actual(value);
            operand = section.first;
            if (is_pointer_component_array(value)) {
                if (!copies) lowering_error(fe3_error::kNotBuilt);
                copies->push_back(copy_section_in(section, type, copied_element_type(*a, value, section.first, type)));
                operand = copies->back().temporary;
            }
        } else if (SectionActual computed;
                   !parenthesised && lower_array_expression(value, static_cast<const Dco*>(a->descriptor), &computed)) {
            // An array expression passes its temporary's first element.
            operand = computed.first;
        } else if (bool described = false; array_function_actual(value, &computed, &described)) {
            // An array function's result passes its first element; the
            // target of a POINTER result goes through a contiguous copy.
            operand = computed.first;
            if (described) {
                if (!copies) lowering_error(fe3_error::kNotBuilt);
                copies->push_back(copy_section_in(computed, type, copied_element_type(*a, value, computed.first, type)));
                copies->back().give_back = false;
                operand = copies->back().temporary;
            }
        } else if (Var* w = whole_variable(value); w && (w->flags2 & scan::kVar2Optional) && is_storage_dummy(w) &&
                                                    (w->shape_flags & scan::kShapeArray) && has_stand_in_descriptor(w)) {
            // A contiguous OPTIONAL ALLOCATABLE dummy: its data through the
            // stand-in descriptor, the null address when it is absent.
            const StandInArguments stand_in(w);
            presence = dummy_address_slot(w);
            operand = actual_operand(value, type, false);
        } else {
            // Under -Hu, a component chain's POINTER and ALLOCATABLE parts,
            // and an element's or substring's POINTER or ALLOCATABLE array,
            // before the address is passed.
            const ActualStorageCheck storage(
                value, !inside_open_region() && (kind_of(value) == kDseKind || held_element_actual(value)));
            operand = actual_operand(value, type, parenthesised && complex);
            // An element of a possibly absent OPTIONAL array: the null
            // address when the array is absent.
            if (Record* word = absent_element_presence(a)) presence = word;
        }
        operand = kept_operand(operand);
        note_section_actual(a, operand, section_size);
        if (type == il::type::kChar) {
            Record* length = kept(character_actual_length(value, operand));
            lengths.push_back(length);
            // A variable in parentheses is an expression: the callee gets a copy.
            if (parenthesised && !copied) operand = character_copy(operand, length);
        } else if (parenthesised && !copied && !complex) {
            // A load of a storage reference, a move of a variable.
            Record* copy = emit_il_move(0, nullptr, operand);
            operand = materialize_operand(&copy, 0);
        }
        if (presence) {
            Record* passed = address_if_present(presence, static_cast<il::Lgs*>(operand));
            if (copied_dummy) note_copied_actual(a, copied_dummy, passed);
            append_item(list, &tail, passed, position, true);
            continue;
        }
        if (copied_dummy) note_copied_actual(a, copied_dummy);
        append_item(list, &tail, operand, position, false);
    }
    // A callee of convention 1 receives no CHARACTER lengths.
    const int convention = callee_convention(static_cast<const Record*>(r.callee));
    if (!lengths.empty() && convention != 1) {
        list->words[2] = hidden_length_list(lengths);
    }
    // The descriptors' addresses follow the lengths.
    if (!descriptors.empty()) list->words[3] = descriptor_words(descriptors);
    note_callee_pops(static_cast<Record*>(r.callee), convention, list);
    return list;
}

Record* make_function_result(const scan::ProcedureReference& r) {
    const auto* d = static_cast<const Dco*>(r.result);
    if (!d || d->shape) lowering_error(fe3_error::kNotBuilt);
    const int t = d->type;
    const bool scalar = il::is_integer_type(t) || il::is_real_type(t) ||
                        t == il::type::kL1 || t == il::type::kL2 || t == il::type::kL4 || t == il::type::kL8;
    if (!scalar) lowering_error(fe3_error::kNotBuilt);
    Record* result = nullptr;
    new_node_of_kind(&result, il::kind::kStd, t);
    return result;
}

Record* call_target(Record* procedure, int* opcode) {
    Record* callee = procedure;
    switch (kind_of(callee)) {
        case il::kind::kPud: case il::kind::kSed: *opcode = opc::kCallpi; break;
        case il::kind::kErd: case il::kind::kVar: *opcode = opc::kCallpe; break;
        default: lowering_error(call_error::kProcedureKind);
    }
    // A dummy procedure is called through the address its slot holds (a
    // dummy only referenced as a function is bound as the others are).
    if (kind_of(callee) == il::kind::kVar) {
        if (!is_dummy_procedure(callee) && static_cast<Var*>(callee)->storage_class != il::storage_class::kDummy)
            lowering_error(fe3_error::kNotBuilt);
        callee = procedure_address_slot(callee);
    }
    return callee;
}

std::uint32_t call_gen_flags(const scan::ProcedureReference& r) {
    return (r.flags & scan::kDfrInlineCall) ? il::gen_flag::kInlineCall : 0;
}

Record* emit_procedure_call(scan::ProcedureReference& r) {
    LoweringState& s = lowering_state();
    const int form = reference_call_form(r);
    const bool function = form == call_form::kUserFunction;
    int opcode = 0;
    Record* callee = call_target(static_cast<Record*>(r.callee), &opcode);
    // Elemental references with array arguments need the array regions.
    if (r.array_reference & scan::kDfrElementalArray) lowering_error(fe3_error::kNotBuilt);

    // A function referenced inside an open array region is called once,
    // before the region: its code moves to the region's saved point.
    RegionRecord* region = current_region();
    Gen* remembered = function && region && region->open && region->marker ? s.insertion_point : nullptr;
    // Nothing of the statement before the call: no value of it is held across copy loops.
    const bool statement_start = !s.insertion_point || !statement_values_before(s.insertion_point);

    // Copy loops inside the region: the whole call is lowered before it, in blocks of its own.
    BeforeRegion before;
    if (remembered && argument_copy_loops(r)) {
        if (!open_before_region(before)) lowering_error(fe3_error::kNotBuilt);
        remembered = nullptr;
    } else if (function && !remembered && !statement_start && argument_copy_loops(r)) {
        // Values of the statement are held: the call runs at its start
        // (the order of a statement's function references is free).
        if (!open_before_statement(before)) lowering_error(fe3_error::kNotBuilt);
    }

    const int alternates = function ? 0 : alternate_return_count(r);
    il::Btl* table = alternates ? make_branch_table(alternates) : nullptr;
    std::vector<SectionCopy> copies;
    il::Aad* arguments = lower_argument_list(r, table, &copies);
    // Outside a region, inside an expression the copy loops would split
    // the values computed before the call.
    if (!copies.empty() && !before_region_open(before) && (remembered || (function && !statement_start)))
        lowering_error(fe3_error::kNotBuilt);
    // A COMPLEX or derived result: the callee stores it into the caller's temporary.
    Var* area = function && result_through_address(r) ? make_address_result_temporary(r) : nullptr;
    if (area) prepend_result_address(arguments, area);
    Record* result = nullptr;
    if (function && !area) result = make_function_result(r);
    else if (table) new_node_of_kind(&result, il::kind::kStd, s.addr64 ? il::type::kI8 : il::type::kI4);

    emit_call_argument_check(r);
    const std::vector<SavedDoVariable> saved = save_do_variables_for_check();

    IlTemplate t{};
    t.opcode = static_cast<std::uint16_t>(opcode);
    t.flags = call_gen_flags(r);
    if (result && function)
        t.type = static_cast<std::uint8_t>(result->type == il::type::kNchar ? il::type::kChar : result->type);
    t.operand[0] = result;
    t.operand[1] = callee;
    t.operand[2] = arguments;
    emit_il(t);
    // The callee may have defined any entity.
    forget_checked_entities();
    emit_do_variable_checks(saved);
    if (remembered) splice_region_code(remembered, 1);
    if (!copies.empty()) {
        // The result is kept across the loops of the copy-back.
        if (result) materialize_operand(&result, 0);
        for (const SectionCopy& c : copies)
            if (c.give_back) copy_section_out(c);
    }
    if (before_region_open(before)) {
        // The result is read inside the region (the statement), blocks later.
        if (result) materialize_operand(&result, 0);
        close_before_region(before);
    } else if (function && !copies.empty()) {
        // Lowered in place: code for before the statement's region goes after it.
        keep_regions_in_place();
    }

    if (!function) {
        if (s.entity_actions) {
            if (result) materialize_operand(&result, 16);
            fe3_flush_entity_list(2);
            s.entity_actions = nullptr;
        }
        if (s.pending_releases) {
            fe3_free_pending_temporaries(2);
            s.pending_releases = nullptr;
        }
    }
    if (table) {
        // The table, the returned index, the count of targets.
        IlTemplate g{};
        g.opcode = opc::kGotbl;
        g.operand[0] = table;
        g.operand[1] = result;
        g.operand[2] = address_constant(alternates + 1);
        emit_il(g);
        // The statements after the call start a block of their own: the
        // block next in the chain need not be theirs (the unit's exit, a
        // label further on).
        fe3_start_block();
        Oud* next = s.current_block;
        table->default_target = next;
        table->targets()[0] = next;
    }
    if (area) return area;
    return function ? result : nullptr;
}

Record* lower_procedure_reference(Record* reference, LoweringRequest* request, std::uint8_t* is_array,
                                  Record** length, int mode) {
    if (is_array) *is_array = 0;
    if (length) *length = nullptr;
    if (kind_of(reference) != scan::kProcedureReferenceKind) lowering_error(fe3_error::kNodeKind);
    auto& r = *reinterpret_cast<scan::ProcedureReference*>(reference);
    switch (reference_call_form(r)) {
        case call_form::kUserFunction:
            if (r.array_reference & scan::kDfrElementalArray)
                return lower_elemental_function_reference(r, request, is_array);
            if (array_function_reference(r)) return lower_array_function_result(r, request, is_array, mode);
            if (character_function_reference(r)) return emit_character_function_call(r, length);
            if (result_through_address(r)) return lower_expression(emit_procedure_call(r), request, is_array, nullptr, 0);
            return emit_procedure_call(r);
        case call_form::kUserSubroutine:
            if (r.array_reference & scan::kDfrElementalArray) {
                lower_elemental_subroutine_call(r);
                return nullptr;
            }
            return emit_procedure_call(r);
        case call_form::kIntrinsicFunction: {
            if (Record* folded = fold_intrinsic_reference(r, length)) return folded;
            if (const ArrayTemporary result = array_intrinsic_result(r); result.variable)
                return checked_array_result_operand(r, result, request, is_array);
            const StandInArguments stand_ins(r);
            if (elemental_character_reference(r) || elemental_absent_array_reference(r)) return lower_elemental_character_call(r, request, is_array);
            if (elemental_merge_reference(r)) return lower_elemental_merge(r, request, is_array);
            IntrinsicContext context;
            context.vector = (r.flags & sema::kDfrElementalArrayResult) != 0;
            context.request = request;
            Record* result = lower_intrinsic_reference(r, context, length, nullptr, 0);
            if (is_array && context.vector) *is_array = 1;
            return result;
        }
        case call_form::kIntrinsicSubroutine:
            lower_intrinsic_subroutine_call(r);
            return nullptr;
        case call_form::kStatementFunction:
            return lower_statement_function_reference(r, length);
        default:
            lowering_error(call_error::kCallForm);
    }
}

void fe3_lower_call_statement() {
    auto* item = reinterpret_cast<scan::CallItem*>(lowering_state().current_statement);
    if (!item) lowering_error(fe3_error::kNoStatement);
    if (lowering_state().forall_nest_current) {
        lower_forall_call(fe3_lower_call_statement);
        return;
    }
    if (!item->reference) lowering_error(call_error::kNoReference);
    scan::ProcedureReference& r = *item->reference;
    if (!r.arguments) r.arguments = item->arguments;
    // What a CALL statement references is a subroutine.
    if (!(r.form & (scan::kDfrFormFunction | scan::kDfrFormSubroutine))) r.form |= scan::kDfrFormSubroutine;
    // A component procedure's object goes with the managed forms.
    if (item->object) lowering_error(fe3_error::kNotBuilt);
    lower_procedure_reference(reinterpret_cast<Record*>(&r), nullptr, nullptr, nullptr, 1);
}

}  // namespace rzq::lower
