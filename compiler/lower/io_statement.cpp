#include "lower/undefined_checks.h"
#include "lower/io_statement.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "front/const/constant_nodes.h"
#include "front/const/temporaries.h"
#include "front/const/symbols.h"
#include "il/records.h"
#include "lower/allocation.h"
#include "lower/array_constructors.h"
#include "lower/call_services.h"
#include "lower/call_descriptors.h"
#include "lower/calls.h"
#include "lower/character_operands.h"
#include "lower/constant_objects.h"
#include "lower/control_flow.h"
#include "lower/emit.h"
#include "lower/entity_descriptors.h"
#include "lower/entry_setup.h"
#include "lower/function_results.h"
#include "lower/fe2_records.h"
#include "lower/format_specifier.h"
#include "lower/intrinsic_lowering.h"
#include "lower/io_control_block.h"
#include "lower/io_implied_do.h"
#include "lower/io_items.h"
#include "lower/io_sections.h"
#include "lower/loop_parameters.h"
#include "lower/nodes.h"
#include "lower/operators.h"
#include "lower/reference_checks.h"
#include "lower/requests.h"
#include "lower/runtime_temporaries.h"
#include "lower/statements.h"
#include "rzv/io_control.h"

namespace rzq::lower {
namespace {

namespace ioctl = rzv::ioctl;

constexpr int kBne = 165;
constexpr std::uint32_t kDirectAccessCall = 0x80000;  // FIND and the direct-access transfers
constexpr std::uint8_t kChainEnd = 0x08;

using Operands = std::map<std::string, Record*>;

Cnt* int_constant(int type, std::int64_t v) {
    std::uint32_t w[2] = {static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(static_cast<std::uint64_t>(v) >> 32)};
    return front::make_constant(type, 0, w);
}

// The operand an entry names: "unit:N", the default units, "zero",
// "int4(x)"/"int8(x)" conversions, or one the statement has made.
Record* resolve(const std::string& name, const Operands& operands) {
    auto it = operands.find(name);
    if (it != operands.end()) return it->second;
    if (name.rfind("unit:", 0) == 0) return int_constant(il::type::kI4, std::stoll(name.substr(5)));
    if (name == "default_input_unit") return int_constant(il::type::kI4, ioctl::default_input);
    if (name == "default_output_unit") return int_constant(il::type::kI4, io_star_unit(151));
    if (name == "zero") {
        LoweringState& s = lowering_state();
        return s.int4.zero ? s.int4.zero : int_constant(il::type::kI4, 0);
    }
    bool to8 = name.rfind("int8(", 0) == 0;
    if ((to8 || name.rfind("int4(", 0) == 0) && name.back() == ')') {
        Record* v = resolve(name.substr(5, name.size() - 6), operands);
        int target = to8 ? il::type::kI8 : il::type::kI4;
        Record* c = convert_operand(v, target, 1, 0, nullptr, nullptr, nullptr);
        return materialize_operand(&c, 0);
    }
    lowering_error(io_error::kOperandName);
}

const sema::IoStatement* current_io_statement() {
    return reinterpret_cast<const sema::IoStatement*>(lowering_state().current_statement);
}

std::int32_t statement_line(const sema::IoStatement* st) {
    return st->statement ? st->statement->position.head.line : 0;
}

using Namer = IoNames;

// NCHARACTER values need the length in characters and bytes: not lowered yet.
bool is_character(int type) {
    if (type == il::type::kNchar) lowering_error(fe3_error::kNotBuilt);
    return type == il::type::kChar;
}

// The constant length of a CHARACTER item: its node's, else that of the
// value it was lowered to (a function result, a character code); the
// others need the length services.
std::int64_t lowered_character_length(const Record* node, const Record* value) {
    if (const std::int64_t n = character_length_of_actual(node); n > 0) return n;
    if (value && il::is_lgs_kind(value->kind)) {
        const auto* l = static_cast<const il::Lgs*>(value);
        if ((l->flags & operand_flag::kHasLength) && l->fourth.operand && l->fourth.operand->kind == il::kind::kCnt)
            if (const std::int64_t n = front::integer_value(static_cast<const Cnt*>(l->fourth.operand)); n > 0) return n;
    }
    lowering_error(fe3_error::kNotBuilt);
}

// The length of a CHARACTER specifier or internal file as a named
// operand: a constant of the length type, else the run-time length.
std::string character_length_name(Namer& names, const Record* node, Record* value) {
    const int type = lowering_state().addr64 ? il::type::kI8 : il::type::kI4;
    Record* length = io_character_length(node, value);
    if (!length) lowering_error(fe3_error::kNotBuilt);
    if (length->kind == il::kind::kCnt)
        return names.add(int_constant(type, front::integer_value(static_cast<const Cnt*>(length))));
    return names.add(io_kept_value(length));
}

// A specifier's value as an operand of the block.
IoOperand specifier_operand(Namer& names, const sema::IoSpecifier& sp) {
    auto* node = static_cast<Record*>(const_cast<void*>(sp.value));
    std::uint8_t is_array = 0;
    Record* v = lower_expression(node, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
    int type = sp.descriptor ? sp.descriptor->type : value_type_of(v);
    IoOperand out;
    if (is_character(type)) out.length = character_length_name(names, node, v);
    if (v->kind == il::kind::kStd) v = materialize_operand(&v, 0);
    out.name = names.add(v);
    out.type = static_cast<std::uint8_t>(type);
    return out;
}

// A numeric or logical type: its elements have the size of the target table.
bool sized_type(int type) {
    return (type >= il::type::kI1 && type <= il::type::kL4) || type == il::type::kL2 || type == il::type::kL8;
}

// The element size and the constant extents of a whole array (CHARACTER
// of constant length too); the other forms need the array regions.
std::int64_t constant_shape(const Record* node, const Dco* descriptor, std::vector<std::int64_t>& extents) {
    const sema::Dys* shape = descriptor ? descriptor->shape : nullptr;
    const int type = descriptor ? descriptor->type : 0;
    if (!node || node->kind != il::kind::kVar || !shape || (!sized_type(type) && type != il::type::kChar) ||
        shape->rank < 1 || shape->rank > decl::kMaxRank)
        lowering_error(fe3_error::kNotBuilt);
    if (static_cast<const Var*>(node)->flags2 & scan::kVar2NamedConstant) lowering_error(fe3_error::kNotBuilt);
    for (std::uint32_t k = 0; k < shape->rank; ++k) {
        const auto* e = static_cast<const Record*>(shape->extents[k]);
        if (!e || e->kind != il::kind::kCnt) lowering_error(fe3_error::kNotBuilt);
        extents.push_back(front::integer_value(static_cast<const Cnt*>(e)));
    }
    return type == il::type::kChar ? lowered_character_length(node, nullptr) : il::type_property_table[type].size;
}

// A whole array of constant shape: one group advancing by its element
// through every dimension.
IoList whole_array_list(Namer& names, Record* node, const Dco* descriptor, const IoItemPlace& place,
                        std::uint8_t ref_class) {
    std::vector<std::int64_t> extents, strides;
    node = stored_constant_array(node);
    const std::int64_t size = constant_shape(node, descriptor, extents);
    std::vector<IoAdvance> counts;
    std::int64_t stride = size;
    for (std::int64_t n : extents) {
        counts.push_back(IoAdvance{n, ""});
        strides.push_back(stride);
        stride *= n;
    }
    IoGroup g;
    g.element.type = descriptor->type;
    g.element.size = size;
    g.address = names.add(node);
    for (std::int64_t w : io_advance_words(strides, extents)) g.advances.push_back(IoAdvance{w, ""});
    return build_array_item(place, counts, {g}, ref_class, lowering_state().addr64 != 0);
}

// The bytes of a whole array of constant shape (a FORMAT's text).
std::int64_t whole_array_characters(const Record* node, const Dco* descriptor) {
    std::vector<std::int64_t> extents;
    std::int64_t n = constant_shape(node, descriptor, extents);
    for (std::int64_t e : extents) n *= e;
    return n;
}

// The text of a whole array given as a FORMAT (or an ENCODE or DECODE
// buffer): its elements end to end. An array of constant shape and length
// is passed with a constant length; an ALLOCATABLE or automatic array and
// a dummy laid out element after element (explicit shape of run-time
// bounds, assumed length) with the length computed here; an assumed-shape
// or POINTER CHARACTER array (another sized one too when copied is given,
// which then gets the copy, for the copy-back) through a contiguous copy;
// a named constant by its static copy.
IoOperand format_array_text(Namer& names, Record* node, const Dco* descriptor, SectionCopy* copied = nullptr) {
    const int length_type = lowering_state().addr64 ? il::type::kI8 : il::type::kI4;
    IoOperand text;
    text.type = il::type::kChar;
    const bool character = descriptor && descriptor->type == il::type::kChar;
    // An assumed-shape or POINTER array, whose elements may lie apart: a
    // contiguous copy of its elements, released with the statement's
    // temporaries.
    Record* item = node;
    if (node && node->kind == sema::kDdoKind)
        item = static_cast<Record*>(const_cast<void*>(reinterpret_cast<sema::Ddo*>(node)->item));
    const Var* whole = item && item->kind == il::kind::kVar ? static_cast<const Var*>(item) : nullptr;
    const bool copyable = character || (copied && sized_type(descriptor->type));
    if (copyable && (item != node || (whole && possibly_strided_array(whole)))) {
        SectionActual section = lower_array_actual(item);
        if (!section.shape) lowering_error(fe3_error::kNotBuilt);
        SectionCopy copy;
        if (character) {
            const std::int64_t n = character_length_of_actual(item);
            Record* length = n > 0 ? address_constant(n) : nullptr;
            if (!length && section.first && il::is_lgs_kind(section.first->kind) &&
                (static_cast<const il::Lgs*>(section.first)->flags & operand_flag::kHasLength))
                length = convert_operand(operand_length(section.first), lowering_state().address_type, 0, 0, nullptr,
                                         nullptr, nullptr);
            if (!length) lowering_error(fe3_error::kNotBuilt);
            copy = copy_section_in(section, il::type::kChar, get_type_record(il::type::kChar, length, 1));
        } else {
            copy = copy_section_in(section, descriptor->type);
        }
        if (copied) *copied = copy;
        IlTemplate m{};
        m.opcode = opc::kMult;
        m.operand[0] = new_address_temporary();
        m.operand[1] = element_count_operand(copy.section.shape, 0, lowering_state().address_type);
        m.operand[2] = copy.element_size;
        text.name = names.add(copy.temporary);
        text.length = names.add(io_kept_value(convert_operand(emit_il(m), length_type, 0, 0, nullptr, nullptr, nullptr)));
        return text;
    }
    auto* v = node && node->kind == il::kind::kVar ? static_cast<Var*>(node) : nullptr;
    const bool pointer = v && (v->flags2 & scan::kVar2Pointer);
    Record* bytes = nullptr;
    if (v && (character || sized_type(descriptor->type)) && !pointer) {
        if (Var* d = entity_descriptor(static_cast<const Var*>(v))) {
            bytes = load_descriptor_word(d, rzv::storage::word_byte_size);
        } else if (is_automatic_object(v) && v->companion) {
            bytes = load_descriptor_word(v->companion, rzv::storage::word_byte_size);
        } else if (v->storage_class == il::storage_class::kDummy && !is_assumed_shape(v)) {
            Record* length = !character ? int_constant(length_type, il::type_property_table[descriptor->type].size)
                             : v->descriptor ? static_cast<Record*>(v->descriptor->size)
                                             : nullptr;
            if (!length || (length->kind != il::kind::kVar && length->kind != il::kind::kCnt))
                length = int_constant(length_type, lowered_character_length(node, nullptr));
            Record* count = declared_element_count(v);
            if (!count) lowering_error(fe3_error::kNotBuilt);
            IlTemplate m{};
            m.opcode = opc::kMult;
            m.type = static_cast<std::uint8_t>(length_type);
            m.operand[1] = convert_operand(count, length_type, 0, 0, nullptr, nullptr, nullptr);
            m.operand[2] = convert_operand(length, length_type, 0, 0, nullptr, nullptr, nullptr);
            bytes = emit_il(m);
        }
    }
    if (!bytes) {
        // A named constant: its static copy.
        node = stored_constant_array(node);
        text.name = names.add(io_whole_array_operand(node));
        text.length = names.add(int_constant(length_type, whole_array_characters(node, descriptor)));
        return text;
    }
    text.name = names.add(v->storage_class == il::storage_class::kDummy ? io_whole_array_operand(node)
                                                                         : storage_operand(v));
    text.length = names.add(io_kept_value(convert_operand(bytes, length_type, 0, 0, nullptr, nullptr, nullptr)));
    return text;
}

// Whether an array item is a whole array of constant shape (and of a
// constant length); the others are walked by their reference's dimensions.
bool has_constant_shape(const Record* node, const Dco* descriptor) {
    const sema::Dys* shape = descriptor ? descriptor->shape : nullptr;
    if (!node || node->kind != il::kind::kVar || !shape || shape->rank < 1 || shape->rank > decl::kMaxRank) return false;
    // A dummy array is reached through its address.
    if (static_cast<const Var*>(node)->storage_class == il::storage_class::kDummy) return false;
    for (std::uint32_t k = 0; k < shape->rank; ++k) {
        const auto* e = static_cast<const Record*>(shape->extents[k]);
        if (!e || e->kind != il::kind::kCnt) return false;
    }
    return descriptor->type != il::type::kChar || character_length_of_actual(node) > 0;
}

// The unformatted transfers pass a structure as plain storage.
bool is_unformatted_transfer(int code) {
    static constexpr int plain[] = {152, 153, 156, 157, 160, 161, 171};
    return std::find(std::begin(plain), std::end(plain), code) != std::end(plain);
}

// An array item: a whole array of constant shape, else walked by its
// reference's dimensions. Arrays of derived type are walked element by
// element, through their components outside unformatted transfers.
std::vector<IoList> array_item(Namer& names, Record* node, const Dco* descriptor, int code, const IoItemPlace& place,
                               std::uint8_t ref_class) {
    // An array function's result: its temporary, filled by the call.
    // A POINTER or ALLOCATABLE result is walked through the caller's descriptor.
    const int type = descriptor->type;
    const void* derived_type = descriptor->derived_type;
    bool derived_intrinsic = false;
    if (type == il::type::kStruct && node && node->kind == scan::kProcedureReferenceKind) {
        // An intrinsic's result has the type of its reference, else its first
        // argument's; its reference gives the result's strides.
        const auto& r = *reinterpret_cast<const scan::ProcedureReference*>(node);
        derived_intrinsic = reference_call_form(r) == call_form::kIntrinsicFunction;
        if (!derived_type) derived_type = r.derived_type;
        if (!derived_type && r.arguments && r.arguments->first) derived_type = argument_derived_type(r.arguments->first);
    }
    // An intrinsic's result whose extents semantic analysis left open
    // (RESHAPE's, from its SHAPE values) is described by its own lowering.
    bool open_shape = false;
    if (node && node->kind == scan::kProcedureReferenceKind && descriptor->shape &&
        reference_call_form(*reinterpret_cast<const scan::ProcedureReference*>(node)) == call_form::kIntrinsicFunction)
        for (std::uint32_t k = 0; k < descriptor->shape->rank && k < decl::kMaxRank; ++k) {
            const auto* e = static_cast<const Record*>(descriptor->shape->extents[k]);
            open_shape = open_shape || !e || e->kind != il::kind::kCnt;
        }
    // An output item reads every element of a whole array or section; the
    // mark lasts for the item's lowering.
    struct MarkCleared {
        ~MarkCleared() {
            mark_array_read(nullptr);
            mark_output_item(nullptr);
        }
    } cleared;
    const bool output = ref_class == io_ref::kRead && code != scan::code::kInquire;
    // A whole entity named by a designator is the entity.
    Record* whole = node;
    if (node && node->kind == kDsbKind) {
        const auto* d = reinterpret_cast<const Dsb*>(node);
        if ((d->tag & kDsbWholeEntity) && !d->subscripts && !d->substring && !d->word && d->entity) whole = d->entity;
    }
    // A POINTER array's association (1572) or an OPTIONAL dummy's presence
    // (1575) before its elements are read.
    auto pointer_or_optional = [](const Var* v) {
        return (v->flags2 & scan::kVar2Pointer) ||
               ((v->flags2 & scan::kVar2Optional) && v->storage_class == il::storage_class::kDummy);
    };
    if (output && whole && whole->kind == il::kind::kVar) {
        auto* v = static_cast<Var*>(whole);
        if (pointer_or_optional(v) && !inside_open_region()) emit_storage_check(v, entity_base_holder(v));
        emit_array_value_check(v);
    } else if (output && node && node->kind == kDsbKind) {
        const Var* v = reinterpret_cast<const Dsb*>(node)->entity;
        if (v && v->kind == il::kind::kVar && pointer_or_optional(v) && !inside_open_region())
            emit_definition_check(node);
        mark_array_read(node);
    }
    // A component chain's POINTER and ALLOCATABLE parts are checked as its value is read.
    else if (output && node && node->kind == sema::kDseKind) mark_output_item(node);
    if (ref_class != io_ref::kRead) emit_definition_check(node);
    if (!descriptor_array_reference(node) && !derived_intrinsic && !open_shape)
        if (Var* result = array_result_temporary(node)) node = result;
    // Unformatted transfers pass each element as plain storage, as they pass
    // a scalar, and INQUIRE (IOLENGTH=) counts the elements as they do.
    if (type == il::type::kStruct && (is_unformatted_transfer(code) || code == scan::code::kInquire))
        return build_section_item(names, node, type, nullptr, place, ref_class, descriptor);
    if (type != il::type::kStruct && has_constant_shape(node, descriptor))
        return {whole_array_list(names, node, descriptor, place, ref_class)};
    return build_section_item(names, node, type, derived_type, place, ref_class, descriptor);
}

// The name an array internal file's block gives its array item until the
// item's list takes its place in the call.
constexpr const char* kArrayFileItem = "array_file_item";

// A CHARACTER internal file: a scalar, or an array (a whole array, a
// section or an array of run-time shape) given by an array item of its own
// (array).
IoOperand internal_file_operand(Namer& names, const sema::IoSpecifier& sp, int statement, IoList* array) {
    const auto* node = static_cast<const Record*>(sp.value);
    if (!node) lowering_error(fe3_error::kNotBuilt);
    // An assumed-shape or POINTER array: its section reference.
    if (node->kind == sema::kDdoKind) node = static_cast<const Record*>(reinterpret_cast<const sema::Ddo*>(node)->item);
    if (sp.descriptor && sp.descriptor->shape) {
        IoItemPlace place;
        place.separate = true;
        auto* v = const_cast<Record*>(node);
        const std::uint8_t ref_class =
            io_statement_direction(static_cast<std::uint8_t>(statement)) == 2 ? io_ref::kUpdated : io_ref::kRead;
        IoOperand file;
        file.name = kArrayFileItem;
        file.type = il::type::kChar;
        if (has_constant_shape(node, sp.descriptor)) {
            *array = whole_array_list(names, v, sp.descriptor, place, ref_class);
            file.length = names.add(int_constant(il::type::kI4, lowered_character_length(node, nullptr)));
        } else {
            // A section or an array of run-time shape: its records are its
            // elements. A vector-subscripted file (read only: the front end
            // refuses it for output) is read from a copy of its elements.
            const bool copied = is_vector_subscripted(node);
            if (copied && ref_class != io_ref::kRead) lowering_error(fe3_error::kNotBuilt);
            IoElement element;
            std::vector<IoList> made = build_section_item(names, v, il::type::kChar, nullptr, place, ref_class,
                                                          copied ? sp.descriptor : nullptr, copied, &element);
            if (made.size() != 1) lowering_error(fe3_error::kNotBuilt);
            *array = std::move(made.front());
            // The records' length: the elements' (a substring's may be known at run time only).
            const int length_type = lowering_state().addr64 ? il::type::kI8 : il::type::kI4;
            file.length = !element.length.empty() ? element.length
                                                  : names.add(int_constant(length_type, element.size));
        }
        return file;
    }
    IoOperand file = specifier_operand(names, sp);
    if (file.length.empty()) lowering_error(fe3_error::kNotBuilt);
    return file;
}

// The contiguous copies of ENCODE buffers whose statement has not completed.
std::vector<SectionCopy>& held_buffer_copies() {
    static std::vector<SectionCopy> copies;
    return copies;
}

// An ENCODE or DECODE buffer: its address and its length in bytes (a
// CHARACTER scalar's length, another scalar's size, an array's elements end
// to end). An array whose elements may lie apart (assumed-shape, POINTER)
// is passed as a contiguous copy, which ENCODE's statement stores back
// when it completes.
IoOperand encode_buffer_operand(Namer& names, const sema::IoSpecifier& sp, bool encode) {
    auto* node = static_cast<Record*>(const_cast<void*>(sp.value));
    if (!node || !sp.descriptor) lowering_error(fe3_error::kNotBuilt);
    const int type = sp.descriptor->type;
    IoOperand buffer;
    if (sp.descriptor->shape) {
        if (node->kind != il::kind::kVar && node->kind != sema::kDdoKind) lowering_error(fe3_error::kNotBuilt);
        SectionCopy copy;
        buffer = format_array_text(names, node, sp.descriptor, &copy);
        if (copy.temporary && encode) held_buffer_copies().push_back(copy);
    } else {
        buffer = specifier_operand(names, sp);
        if (buffer.length.empty())
            buffer.length = names.add(int_constant(lowering_state().addr64 ? il::type::kI8 : il::type::kI4,
                                                   il::type_property_table[type].size));
    }
    buffer.type = static_cast<std::uint8_t>(type);
    return buffer;
}

// A FORMAT label variable's value when it is the address of the code of a
// FORMAT that an ASSIGN statement of the unit names, else 0, which the run
// time reports.
IoOperand assigned_format_operand(Namer& names, const sema::IoSpecifier& sp) {
    LoweringState& s = lowering_state();
    std::uint8_t is_array = 0;
    Record* v = lower_expression(static_cast<Record*>(const_cast<void*>(sp.value)), nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kNotBuilt);
    const int type = value_type_of(v);
    if (type != il::type::kI4 && type != il::type::kI8) lowering_error(fe3_error::kOperandForm);
    // The compares run in several blocks: a value read through an address
    // (a dummy's) is kept in a variable, which outlives its block.
    Record* value = v;
    if (il::is_lgs_kind(v->kind)) {
        Var* kept = new_scalar_temporary(type);
        emit_move_into(kept, v);
        value = kept;
    }
    Var* checked = new_scalar_temporary(type);
    emit_move_into(checked, integer_constant(type, 0));
    if (!assigned_formats().empty()) {
        Oud* done = nullptr;
        front::make_label(&done, 0);
        for (const scan::FormatRecord* f : assigned_formats()) {
            Record* address = nullptr;
            new_node_of_kind(&address, il::kind::kStd, s.address_type);
            IlTemplate t{};
            t.opcode = ctl_opc::kAddr;
            t.operand[0] = address;
            t.operand[1] = format_code_constant(f);
            emit_il(t);
            if (type != s.address_type) address = convert_operand(address, type, 0, 0, nullptr, nullptr, nullptr);
            Oud* next = nullptr;
            front::make_label(&next, 0);
            emit_branch(ctl_opc::kBne, next, value, address);
            Oud* match = nullptr;
            front::make_label(&match, 0);
            start_labelled_block(match, s.current_line);
            emit_move_into(checked, value);
            emit_goto(done);
            start_labelled_block(next, s.current_line);
        }
        start_labelled_block(done, s.current_line);
    }
    IoOperand out;
    out.name = names.add(checked);
    out.type = static_cast<std::uint8_t>(type);
    return out;
}

// The control record as the block builder's input; the branch labels by slot.
IoControlInput control_input(Namer& names, const sema::IoStatement* st, bool has_items, bool complete,
                             Record* labels[4], IoList* array_file, const PreparedFormat& prepared) {
    LoweringState& s = lowering_state();
    const sema::Dct* dct = st->control;
    IoControlInput in;
    in.statement = st->code;
    in.line = statement_line(st);
    in.addr64 = s.addr64 != 0;
    in.has_items = has_items;
    in.complete = complete;
    // An assigned FORMAT's compares end the block they start in: they run
    // first, so that no other specifier's value is left behind in it.
    IoOperand assigned_format;
    for (const sema::IoSpecifier* sp = dct->first_specifier; sp; sp = sp->next)
        if (sp->code == io_spec::kFmt && sp->form == sema::kFormatLabelVariable && !s.unit_data_table)
            assigned_format = assigned_format_operand(names, *sp);
    const bool encode_decode = st->code == scan::code::kEncode || st->code == scan::code::kDecode;
    for (const sema::IoSpecifier* sp = dct->first_specifier; sp; sp = sp->next) {
        IoSpecifier out;
        out.code = sp->code;
        // ENCODE and DECODE: the count and the buffer make the unit.
        if (encode_decode && (sp->code == io_spec::kEncodeCount || sp->code == io_spec::kEncodeBuffer)) {
            in.internal_unit = true;
            if (sp->code == io_spec::kEncodeCount) in.internal.count = specifier_operand(names, *sp);
            else in.internal.file = encode_buffer_operand(names, *sp, st->code == scan::code::kEncode);
            continue;
        }
        if (int slot = io_branch_slot(sp->code)) {
            labels[slot] = static_cast<Record*>(const_cast<void*>(sp->value));
        } else if (sp->code == io_spec::kUnit) {
            if (sp->state == sema::kUnitStateInternal) {
                // The block's unit entry addresses the internal-file block instead.
                in.internal_unit = true;
                in.internal.file = internal_file_operand(names, *sp, st->code, array_file);
                in.internal.array = !array_file->entries.empty();
                continue;
            }
            if (sp->state == sema::kUnitStateDefault) out.star = true;
            else out.value = specifier_operand(names, *sp);
        } else if (sp->code == io_spec::kFmt) {
            const bool array_text = sp->form == sema::kFormatArray ||
                                    (sp->form == sema::kFormatExpression && sp->descriptor && sp->descriptor->shape);
            switch (array_text ? sema::kFormatArray : sp->form) {
                case sema::kFormatLabel:
                    if (prepared.text) {
                        // Variable format expressions: the statement's FORMAT text.
                        in.format.form = 2;
                        in.format.operand.name = names.add(prepared.text);
                        in.format.operand.type = il::type::kChar;
                        in.format.operand.length =
                            names.add(int_constant(s.addr64 ? il::type::kI8 : il::type::kI4, prepared.length));
                        break;
                    }
                    in.format.form = 0;
                    in.format.operand.name =
                        names.add(format_code_constant(static_cast<const scan::FormatRecord*>(sp->value)));
                    break;
                case sema::kFormatExpression:
                    in.format.form = 3;
                    in.format.operand = specifier_operand(names, *sp);
                    if (in.format.operand.length.empty()) lowering_error(fe3_error::kNotBuilt);
                    break;
                case sema::kFormatArray: {
                    // The text of a whole array: all its characters.
                    auto* v = static_cast<Record*>(const_cast<void*>(sp->value));
                    in.format.form = 3;
                    in.format.operand = format_array_text(names, v, sp->descriptor);
                    break;
                }
                case sema::kFormatListDirected:
                    in.format.form = 1;
                    break;
                case sema::kFormatLabelVariable:
                    // The variable holds the FormatCode's address (ASSIGN); the
                    // index form of the unit data table has no address to pass.
                    if (s.unit_data_table) lowering_error(fe3_error::kNotBuilt);
                    in.format.form = 6;
                    in.format.operand = assigned_format;
                    break;
                default:
                    lowering_error(fe3_error::kNotBuilt);
            }
        } else if (sp->code == io_spec::kNml) {
            // The run time reads the group through its group descriptor.
            in.format.form = 5;
            auto* group = static_cast<scan::NamelistGroup*>(const_cast<void*>(sp->value));
            if (!group || group->kind != il::kind::kNln) lowering_error(fe3_error::kNotBuilt);
            in.format.operand.name = names.add(namelist_group_descriptor(group));
            out.value = in.format.operand;
        } else {
            out.value = specifier_operand(names, *sp);
        }
        in.specifiers.push_back(out);
    }
    return in;
}

// A scalar item's operand: a variable or constant is passed by address,
// a computed value through a temporary.
Record* item_operand(Namer& names, const sema::Dio* d, IoElement& element) {
    auto* node = static_cast<Record*>(const_cast<void*>(d->item));
    std::uint8_t is_array = 0;
    // A COMPLEX variable is passed whole, not as its two parts.
    bool whole = node && (node->kind == il::kind::kVar || node->kind == il::kind::kCnt) &&
                 node->type >= il::type::kC8 && node->type <= il::type::kC32;
    if (whole && node->kind == il::kind::kCnt) static_cast<Cnt*>(node)->flags |= il::cnt_flag::kMemory;
    if (whole && node->kind == il::kind::kVar) {
        // Passed without being lowered: an output item's value check (-Hu) is made here.
        auto* item = static_cast<Var*>(node);
        if (lowering_state().check_mode && item->storage_class != il::storage_class::kDummy && reads_value(0, item))
            emit_undefined_value_check(item);
        // A dummy's storage is where its address slot points.
        node = io_whole_array_operand(node);
    }
    const int item_type = d->descriptor ? d->descriptor->type : 0;
    const bool complex_item = il::is_complex_type(item_type) && !d->descriptor->shape;
    // A COMPLEX element or component is passed whole by its storage (an
    // input item is read into it), reached as its real part is.
    if (!whole && node && complex_item && (node->kind == kDsbKind || node->kind == kDseKind)) {
        Record* pair = lower_expression(node, nullptr, &is_array, nullptr, 0);
        const auto* parts = pair && pair->kind == fe3_kind::kComplexPair ? static_cast<ComplexPair*>(pair) : nullptr;
        if (is_array || !parts || !parts->real || !il::is_lgs_kind(parts->real->kind))
            lowering_error(fe3_error::kNotBuilt);
        il::Lgs* storage = copy_operand(static_cast<il::Lgs*>(parts->real));
        storage->type = static_cast<std::uint8_t>(item_type);
        node = storage;
        whole = true;
    }
    // A COMPLEX value computed here is stored into a temporary passed whole.
    if (!whole && node && complex_item) {
        node = lowered_into_temporary(node, item_type);
        whole = true;
    }
    // A CHARACTER constant is passed by address: it needs memory.
    if (node && node->kind == il::kind::kCnt && node->type == il::type::kChar)
        static_cast<Cnt*>(node)->flags |= il::cnt_flag::kMemory;
    Record* v = whole ? node : lower_expression(node, nullptr, &is_array, nullptr, 0);
    if (!v) lowering_error(fe3_error::kIoItem);
    // So is the constant under a substring of a constant.
    if (v->kind == il::kind::kAxd && v->link && v->link->kind == il::kind::kCnt && is_character(v->link->type))
        static_cast<Cnt*>(v->link)->flags |= il::cnt_flag::kMemory;
    // Array items, derived types and CHARACTER lengths are not lowered yet.
    if (is_array) lowering_error(fe3_error::kNotBuilt);
    int type = d->descriptor ? d->descriptor->type : value_type_of(v);
    if (!sized_type(type) && !is_character(type)) lowering_error(fe3_error::kNotBuilt);
    if (v->kind == il::kind::kStd) v = materialize_operand(&v, 0);
    if (v->kind == fe3_kind::kComplexPair) lowering_error(fe3_error::kNotBuilt);
    element.type = static_cast<std::uint8_t>(type);
    if (is_character(type)) set_io_element_length(names, element, io_character_length(node, v));
    else element.size = il::type_property_table[type].size;
    return v;
}

// An output item of an INTEGER, REAL or LOGICAL type that the run time
// would read from a variable or storage reference passes a copy of the
// value: later stores before the call (an implied DO's initial values)
// must not change what is written.
Record* output_copy(Record* operand, int type) {
    const bool copied = il::is_integer_type(type) ||
                        il::is_real_type(type) || type == il::type::kL1 ||
                        type == il::type::kL2 || type == il::type::kL4 || type == il::type::kL8;
    if (!copied || !(operand->kind == il::kind::kVar || (operand->kind >= il::kind::kBxd && operand->kind <= il::kind::kExd)))
        return operand;
    if (operand->kind == il::kind::kVar && (static_cast<Var*>(operand)->flags2 & scan::kVar2NamedConstant)) return operand;
    Var* t = nullptr;
    front::make_temporary(&t, type, 0, 1, nullptr, front::kVarRecordSize, 0);
    // A relational value of the default LOGICAL kind (-CcL4L8) is made LOGICAL(4).
    if (value_type_of(operand) != type) convert_operand(operand, type, 0, 0, nullptr, t, nullptr);
    else emit_move_into(t, operand);
    return t;
}

// A derived-type scalar: its storage, and outside unformatted transfers
// one descriptor per component (recursively).
std::vector<IoList> derived_item(Namer& names, const sema::Dio* d, int code, const IoItemPlace& place,
                                 std::uint8_t ref_class) {
    auto* node = static_cast<Record*>(const_cast<void*>(d->item));
    std::uint8_t is_array = 0;
    // An output item reads the structure's value.
    if (ref_class == io_ref::kRead && code != scan::code::kInquire) mark_output_item(node);
    Record* v = node ? lower_expression(node, nullptr, &is_array, nullptr, 0) : nullptr;
    mark_output_item(nullptr);
    if (!v || is_array) lowering_error(fe3_error::kIoItem);
    if (v->kind != il::kind::kVar && !il::is_lgs_kind(v->kind)) lowering_error(io_error::kItemReference);
    IoElement e;
    e.type = il::type::kStruct;
    e.size = io_derived_size(d->descriptor->derived_type);
    const std::string address = names.add(io_fixed_reference(v));
    const bool addr64 = lowering_state().addr64 != 0;
    if (is_unformatted_transfer(code)) return {build_scalar_item(place, e, address, ref_class, "", addr64)};
    return build_derived_item(place, e, address, ref_class, "",
                              io_component_descriptors(names, d->descriptor->derived_type), addr64);
}

// A user function's CHARACTER result of a constant length, evaluated into
// a temporary of that length whose copy outlives the statement's first
// call; null for other references.
Var* character_result_ahead(Record* node) {
    if (node->kind != fe3_kind::kFunctionReference) return nullptr;
    auto& f = *reinterpret_cast<scan::ProcedureReference*>(node);
    // A length computed from the actuals is left to the call (computing it would evaluate them).
    if (f.procedure_class == 1 || declared_result_length(f) < 1) return nullptr;
    Record* length = character_result_length(f);
    if (!length || length->kind != il::kind::kCnt) return nullptr;
    std::uint8_t is_array = 0;
    Record* v = lower_expression(node, nullptr, &is_array, nullptr, 0);
    if (!v || is_array) lowering_error(fe3_error::kIoItem);
    Var* temporary = nullptr;
    front::make_temporary(&temporary, il::type::kChar, 0, 1, static_cast<Cnt*>(length), front::kVarRecordSize, 0);
    il::Lgs* copy = nullptr;
    make_operand(&copy, il::kind::kAxd, temporary);
    copy->flags |= operand_flag::kHasLength;
    copy->fourth.operand = length;
    emit_il_cmove(0, copy, v, nullptr, nullptr);
    return temporary;
}

// The called parts of a CHARACTER item, in their order: a user function's
// result replaced by its value (returned, else null): a constant length's
// in a temporary, another's in the statement's buffer; the operands of
// operations and the CHARACTER arguments of intrinsic references
// (TRIM(F(X)), 'A' // F(X)) walked.
Record* evaluate_called_parts(const void* item, int depth) {
    auto* node = static_cast<Record*>(const_cast<void*>(item));
    if (!node || depth > 64 || !calls_procedure(node, 0)) return nullptr;
    if (node->kind == kDdyKind) {
        auto* d = reinterpret_cast<sema::Ddy*>(node);
        if (Record* t = evaluate_called_parts(d->left, depth + 1)) d->left = t;
        if (Record* t = evaluate_called_parts(d->right, depth + 1)) d->right = t;
        return nullptr;
    }
    if (node->kind != fe3_kind::kFunctionReference) return nullptr;
    auto& f = *reinterpret_cast<scan::ProcedureReference*>(node);
    if (f.procedure_class != 1) {
        if (Var* t = character_result_ahead(node)) return t;
        if (!character_function_reference(f)) return nullptr;
        LoweringRequest request{};
        return prepared_operand(node, request, 1);
    }
    for (scan::ActualArgument* a = f.arguments ? f.arguments->first : nullptr; a; a = a->next) {
        const auto* d = static_cast<const sema::Dco*>(a->descriptor);
        if (d && d->kind == sema::kDcoKind && !d->shape && is_character(d->type))
            if (Record* t = evaluate_called_parts(a->value, depth + 1)) a->value = t;
    }
    return nullptr;
}

// The records of more after those of the list.
void append_release_records(ReleaseRecord** list, ReleaseRecord* more) {
    if (!*list) {
        *list = more;
        return;
    }
    Record* r = *list;
    while (r->link) r = r->link;
    r->link = more;
}

// When the items are transferred one call at a time (the run-time
// checks: the control block's call has none), an output item that calls a procedure is evaluated into a
// temporary before the statement's first call, in the items' order: the
// procedure may run an I/O statement of its own, which it cannot do once
// the statement has begun. Evaluation stops at an implied DO, whose
// variables take their values in later calls.
void evaluate_called_items(const sema::IoStatement* st) {
    if (st->control->first_item) return;
    for (scan::StatementItem* n = st->next; n; n = n->next) {
        if (n->code != st->code || n->statement != st->statement) return;
        const auto* t = static_cast<const sema::IoStatement*>(n);
        if (t->control || t->routine != st->routine) return;
        for (Record* r = t->first_item; r;) {
            if (r->kind != sema::kDioKind) return;
            auto* d = reinterpret_cast<sema::Dio*>(r);
            r = d->next;
            auto* node = static_cast<Record*>(const_cast<void*>(d->item));
            const sema::Dco* descriptor = d->descriptor;
            if (!node || !descriptor || descriptor->shape || !calls_procedure(node, 0)) continue;
            if (descriptor->type == il::type::kStruct) {
                // A user function's derived-type result: its value, in the caller's temporary.
                if (node->kind == fe3_kind::kFunctionReference &&
                    reinterpret_cast<scan::ProcedureReference*>(node)->procedure_class != 1) {
                    LoweringRequest request{};
                    d->item = prepared_operand(node, request, 1);
                }
                continue;
            }
            if (is_character(descriptor->type)) {
                // The called parts only: the item's own length may be known at run time.
                if (Record* t = evaluate_called_parts(d->item, 0)) d->item = t;
                continue;
            }
            d->item = lowered_into_temporary(node, descriptor->type);
        }
    }
}

bool is_direct_access(int code) { return code == 43 || (code >= 158 && code <= 161); }

}  // namespace

std::string IoNames::add(Record* r) {
    std::string n = "v" + std::to_string(next++);
    operands[n] = r;
    return n;
}

int io_branch_slot(std::uint8_t code) {
    switch (code) {
        case io_spec::kEnd: return 1;
        case io_spec::kErr: return 2;
        case io_spec::kEor: return 3;
        default: return 0;
    }
}

il::Esd* make_io_argument_lists(const std::vector<IoList>& lists, const Operands& operands) {
    Pud* unit = lowering_unit();
    std::vector<il::Esd*> made;
    for (const IoList& l : lists) made.push_back(make_esd(unit, static_cast<int>(l.entries.size()), l.mode));
    Operands named = operands;
    for (std::size_t i = 0; i < lists.size(); ++i) named[io_list_operand(i)] = made[i];
    il::Esd* first = nullptr;
    il::Esd* last = nullptr;
    for (std::size_t i = 0; i < lists.size(); ++i) {
        il::Esd* e = made[i];
        for (std::size_t k = 0; k < lists[i].entries.size(); ++k) {
            const IoEntry& from = lists[i].entries[k];
            il::EsdEntry& to = e->entries()[k];
            to.kind = static_cast<std::uint8_t>(from.setup);
            to.bytes[1] = from.ref_class;
            to.flags = 0;
            if (from.setup == IoSetup::immediate) {
                to.bytes[0] = from.type;
                to.operand = reinterpret_cast<Record*>(static_cast<std::uintptr_t>(static_cast<std::uint64_t>(from.value)));
            } else {
                to.operand = resolve(from.operand, named);
                to.bytes[0] = from.setup == IoSetup::value ? static_cast<std::uint8_t>(to.operand->type) : 0;
            }
        }
        if (lists[i].mode == 1) continue;
        if (!first) first = e;
        last = e;
    }
    // The end of the call's chain; the unit's finishing turns the marks around.
    if (last) last->flags |= kChainEnd;
    return first;
}

void fe3_lower_io_statement() {
    LoweringState& s = lowering_state();
    const sema::IoStatement* st = current_io_statement();
    if (!st) lowering_error(fe3_error::kNoStatement);
    // A statement FE2 left partly unanalysed: stop rather than drop items.
    if (st->unanalysed) lowering_error(fe3_error::kNotBuilt);
    if (!st->routine) lowering_error(io_error::kNoRoutine);
    const int code = st->code;
    Record* labels[4] = {};
    Namer names;
    std::vector<IoList> lists;
    bool num_size_eor = false;

    // Before the control block is filled: the functions may run I/O statements.
    if (st->control && io_item_ref_class(static_cast<std::uint8_t>(code), false) == io_ref::kRead) {
        // Held by a statement no call completed: released after this call.
        ReleaseRecord* left_releases = s.io_held_releases;
        ReleaseRecord* left_actions = s.io_held_entity_actions;
        evaluate_called_items(st);
        // Their values are transferred by later calls: kept until the last.
        s.io_held_releases = s.pending_releases;
        s.io_held_entity_actions = s.entity_actions;
        s.pending_releases = left_releases;
        s.entity_actions = left_actions;
    }
    const PreparedFormat prepared = prepare_format_specifier(st);
    const bool no_list = st->control && (st->control->flags & sema::kDctNoList);
    Record* first_item = st->control ? st->control->first_item : st->first_item;
    if (no_list) first_item = nullptr;
    if (!st->control) std::copy(std::begin(s.io_statement_labels), std::end(s.io_statement_labels), labels);
    if (st->control) {
        // Without items of its own the block completes the statement only
        // when no list follows in later calls.
        IoList array_file;
        held_buffer_copies().clear();
        IoControlInput in =
            control_input(names, st, first_item != nullptr, !first_item && no_list, labels, &array_file, prepared);
        std::copy(std::begin(labels), std::end(labels), s.io_statement_labels);
        IoControlBlock block = build_io_control_list(in);
        if (block.refused) lowering_error(kIoBlockRefused);
        num_size_eor = block.num_size_eor;
        lists = std::move(block.lists);
        if (!array_file.entries.empty()) {
            // The array file's item block follows the side blocks; the file's block names it.
            const std::string name = io_list_operand(lists.size());
            for (IoList& l : lists)
                for (IoEntry& e : l.entries)
                    if (e.operand == kArrayFileItem) e.operand = name;
            lists.push_back(std::move(array_file));
        }
    }

    // The items, each a list of the chain.
    const std::uint8_t ref_class = io_item_ref_class(static_cast<std::uint8_t>(code), num_size_eor);
    auto is_end_record = [](const Record* n) {
        return n->kind == sema::kDioKind && !reinterpret_cast<const sema::Dio*>(n)->item;
    };
    std::vector<std::vector<IoLevelValues>> final_values;
    bool completes = false;  // the call ends the statement
    for (Record* r = first_item; r;) {
        if (r->kind == sema::kDdoKind) {
            const auto* o = reinterpret_cast<const sema::Ddo*>(r);
            IoItemPlace place;
            place.last = !o->next || is_end_record(o->next);
            place.complete = (o->flags & sema::kItemLast) != 0;
            completes = completes || place.complete;
            if (o->form != sema::kDdoNest) {
                // A section, an assumed-shape or a POINTER array: walked by its reference.
                if (o->form < sema::kDdoSection || o->form > sema::kDdoPointer) lowering_error(fe3_error::kNotBuilt);
                if (!o->descriptor || !o->item) lowering_error(fe3_error::kIoItem);
                append_io_item_lists(lists, array_item(names, static_cast<Record*>(const_cast<void*>(o->item)),
                                                       o->descriptor, code, place, ref_class));
                r = o->next;
                continue;
            }
            IoImpliedDo made = build_run_time_implied_do(names, *o, place, ref_class);
            lists.push_back(std::move(made.list));
            final_values.push_back(std::move(made.levels));
            r = o->next;
            continue;
        }
        if (r->kind != sema::kDioKind) lowering_error(io_error::kItemForm);
        const auto* d = reinterpret_cast<const sema::Dio*>(r);
        Record* next = d->next;
        if (!d->item) {
            // The end-of-statement record: a call that only completes the statement.
            lists.push_back(io_end_only_list());
            completes = true;
            break;
        }
        IoItemPlace place;
        place.last = !next || is_end_record(next);
        place.complete = (d->flags & sema::kItemLast) != 0;
        completes = completes || place.complete;
        if (d->descriptor && d->descriptor->shape) {
            append_io_item_lists(lists, array_item(names, static_cast<Record*>(const_cast<void*>(d->item)),
                                                   d->descriptor, code, place, ref_class));
        } else if (d->descriptor && d->descriptor->type == il::type::kStruct) {
            for (IoList& l : derived_item(names, d, code, place, ref_class)) lists.push_back(std::move(l));
        } else {
            IoElement element;
            // INQUIRE (IOLENGTH=) reads the items' lengths, not their values.
            if (ref_class == io_ref::kRead && code != scan::code::kInquire)
                mark_output_item(static_cast<const Record*>(d->item));
            // An input item's storage: a POINTER's association, an
            // ALLOCATABLE's allocation, an OPTIONAL dummy's presence.
            if (ref_class != io_ref::kRead)
                emit_definition_check(static_cast<Record*>(const_cast<void*>(d->item)));
            Record* operand = item_operand(names, d, element);
            mark_output_item(nullptr);
            if (ref_class == io_ref::kRead) operand = output_copy(operand, element.type);
            std::string address = names.add(io_fixed_reference(operand));
            lists.push_back(build_scalar_item(place, element, address, ref_class, "", s.addr64 != 0));
        }
        r = next;
    }
    if (lists.empty()) lowering_error(fe3_error::kIoItem);

    il::Esd* arguments = make_io_argument_lists(lists, names.operands);

    // The call; its result only when a branch follows.
    Record* single = nullptr;
    bool same = true;
    for (int k = 1; k <= 3; ++k) {
        if (!labels[k]) continue;
        if (!single) single = labels[k];
        else if (labels[k] != single) same = false;
    }
    IlTemplate t{};
    t.opcode = opc::kCalll;
    t.type = il::type::kI4;
    t.operand[1] = st->routine;
    t.operand[2] = arguments;
    Record* result = nullptr;
    if (single) new_node_of_kind(&result, il::kind::kStd, il::type::kI4);
    t.operand[0] = result;
    if (is_direct_access(code)) t.flags |= kDirectAccessCall;
    emit_il(t);

    // An ENCODE buffer's copy is stored back once the statement completes.
    if ((completes || (st->control && !first_item && no_list)) && !held_buffer_copies().empty()) {
        if (result) materialize_operand(&result, 0);
        for (const SectionCopy& c : held_buffer_copies()) copy_section_out(c);
        held_buffer_copies().clear();
    }
    if (completes) {
        append_release_records(&s.pending_releases, s.io_held_releases);
        append_release_records(&s.entity_actions, s.io_held_entity_actions);
        s.io_held_releases = s.io_held_entity_actions = nullptr;
    }
    if (s.entity_actions) {
        if (result) materialize_operand(&result, 16);
        fe3_flush_entity_list(2);
        s.entity_actions = nullptr;
    }
    if (s.pending_releases) {
        fe3_free_pending_temporaries(2);
        s.pending_releases = nullptr;
    }

    // END=, ERR=, EOR=: the entry answers the slot of the condition.
    if (single && same) {
        IlTemplate b{};
        b.opcode = kBne;
        b.operand[0] = single;
        b.operand[1] = result;
        b.operand[2] = s.int4.zero ? s.int4.zero : int_constant(il::type::kI4, 0);
        emit_il(b);
    } else if (single) {
        for (int k = 1; k <= 3; ++k) {
            if (!labels[k]) continue;
            IlTemplate b{};
            b.opcode = opc::kBeq;
            b.operand[0] = labels[k];
            b.operand[1] = result;
            b.operand[2] = int_constant(il::type::kI4, k);
            emit_il(b);
        }
    }
    // The branches end the block: the code after them, a label there too,
    // falls through from a block of its own.
    if (single) fe3_start_block();

    // The DO variables of the nests the run time iterated get their final values.
    if (!final_values.empty()) {
        for (const std::vector<IoLevelValues>& levels : final_values) emit_implied_do_final_values(levels);
    }
}

}  // namespace rzq::lower
