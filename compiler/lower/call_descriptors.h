// The descriptors a caller passes for assumed-shape dummies.
#pragma once

#include <vector>

#include "front/const/temporaries.h"
#include "il/storage_refs.h"
#include "lower/lowering_state.h"

namespace rzq::sema {
struct Dco;
}  // namespace rzq::sema

namespace rzq::lower {

// An array-section actual lowered: its first element's operand, the
// extents of its dimensions and their byte strides.
// The value descriptor of a subscripted or component reference.
const sema::Dco* reference_descriptor(const Record* value);

struct SectionActual {
    Record* first = nullptr;
    const front::Szd* shape = nullptr;
    const front::Sfd* strides = nullptr;
    int rank = 0;
};
// A section passed through a contiguous temporary: copied in before the
// call, back after it.
struct SectionCopy {
    SectionActual section;
    il::Lgs* temporary = nullptr;
    Record* element_size = nullptr;
    std::int32_t part_size = 0;  // COMPLEX: the size of each part
    bool give_back = true;       // false for a value's copy
    bool block = false;          // CHARACTER or derived elements: moved as blocks of element_size bytes
    Record* source_size = nullptr;   // CHARACTER elements of the section of another length
    int from_type = 0, to_type = 0;  // a converting copy's element types (0: none)
};

// A subscripted reference with a triplet or vector subscript, or a
// component reference whose value is an array.
bool is_section_actual(const Record* value);
// A whole array component of a scalar structure (`t%v`): contiguous, of
// the component's own bounds.
bool is_whole_component_array(const Record* value);
// A whole array component that is a POINTER (`t%p`): its elements may lie apart.
bool is_pointer_component_array(const Record* value);
// A section the front end marked as contiguous.
bool is_contiguous_section(const Record* value);
// An assumed-shape dummy or POINTER array: its elements may lie apart.
bool possibly_strided_array(const Var* v);
// A subscripted or component reference with a vector subscript.
bool is_vector_subscripted(const Record* value);
// The element length of a CHARACTER reference with a vector subscript
// (an array's, or a component chain's last part's), from its substring's
// bounds alone, the subscripts not read; null for another reference.
Record* vector_subscripted_length(const Record* value);
// Lowers a section actual or a whole array component; a reference with a
// vector subscript gives its values in a new array temporary, of the
// shape descriptor gives (the actual's; else the reference's own).
SectionActual lower_section_actual(Record* value, const sema::Dco* descriptor = nullptr);
// Any array designator (a whole array too): its first element, shape and strides.
SectionActual lower_array_actual(Record* value);
// The descriptor of a section for an assumed-shape dummy (as for arrays).
Var* make_section_descriptor(const SectionActual& section);
// An array expression of numeric or LOGICAL elements (an operation on
// arrays, a MASK such as `a > 2`, a reference with a vector subscript;
// derived-type constructors and intrinsic or elemental references too):
// evaluated into an array temporary of its
// shape (allocated when that is known only at run time), which `out`
// describes; false, nothing lowered, for another value.
bool lower_array_expression(Record* value, const sema::Dco* descriptor, SectionActual* out, bool copy_stored = false);
// Copies a section of elements of the type into a new contiguous
// temporary, element by element in array element order; CHARACTER and
// derived-type elements need their element type record (its length or
// size), and move as blocks.
SectionCopy copy_section_in(const SectionActual& section, int type, const il::Ted* element = nullptr);
// A value's copy of derived elements (type d): when they own storage, each
// gets copies of its own of what it holds, released after the statement.
void own_copied_components(const SectionCopy& c, const sema::Dco* d);
// The copy as an array of its own: contiguous, of the section's shape.
SectionActual copied_section(const SectionCopy& c);
// The same into contiguous storage that starts at the destination operand
// (an element of a temporary of the type), which is none of the section's;
// CHARACTER elements of another length (source_length given) are padded
// or cut to the element type's.
void copy_section_into(const SectionActual& section, il::Lgs* destination, int type, const il::Ted* element = nullptr,
                       Record* source_length = nullptr);
// The same into a temporary of another numeric type, each element
// converted (a COMPLEX one from its real value with a zero imaginary part).
SectionCopy copy_section_converted(const SectionActual& section, int from_type, int to_type);
// The same into contiguous storage that starts at the destination operand.
void copy_section_converted_into(const SectionActual& section, int from_type, int to_type, il::Lgs* destination);
// Elements of the one type convert to the other (numeric to numeric, a
// COMPLEX one only to COMPLEX; LOGICAL to LOGICAL).
bool convertible_elements(int from_type, int to_type);
// Stores the temporary's elements back into the section.
void copy_section_out(const SectionCopy& copy);
// A value computed once, before the loops that use it.
Record* settled(Record* r);
// The operand of an array's element at a byte offset from its first element.
il::Lgs* offset_operand(const Record* base, Record* offset);

// The descriptor of a whole-array actual: per dimension its extent and
// byte stride, address-sized words of a record temporary filled here.
Var* make_actual_descriptor(Record* actual);
// The descriptor for an assumed-shape dummy of the rank whose OPTIONAL
// actual is omitted: every extent and stride zero, so that the callee
// reads a descriptor whether the argument is present or not.
Var* make_absent_descriptor(int rank);
// The words appended after the hidden lengths: one per argument position
// up to the last descriptor, each a descriptor's address or null.
il::Esd* descriptor_words(const std::vector<Var*>& by_position);

}  // namespace rzq::lower
