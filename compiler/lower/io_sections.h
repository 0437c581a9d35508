// Array items the run time walks by the dimension words of their
// reference: array sections, and whole arrays whose shape is known only at
// run time (assumed-shape, POINTER and adjustable arrays, given by their
// section reference); and the element lengths of CHARACTER items whose
// length is known only at run time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "front/sema/value_descriptors.h"
#include "lower/io_items.h"
#include "lower/io_statement.h"

namespace rzq::lower {

// The length of a CHARACTER item: from the lowered value's own length (a
// substring), else the reference's constant length, else the assumed
// length of the entity; null when none is known.
Record* io_character_length(const Record* node, Record* value);

// An item's storage reference made independent of later stores: a
// variable in its index is replaced by a copy taken now (the DO variables
// of a nest later in the statement are set before the call); so is an
// index or base computed here, which the call reads after the others.
Record* io_fixed_reference(Record* operand);

// The operand addressing a whole array: a dummy array through its
// address, another array as it is.
Record* io_whole_array_operand(Record* node);

// Fills the element's length from a length record (a constant gives the
// immediate, another value an operand named in names).
void set_io_element_length(IoNames& names, IoElement& element, Record* length);

// The item of an array reference of the given element type: the extents
// of the reference's dimensions as count words and one group with its
// first element's address and its advance words (formed as for whole
// arrays from the reference's byte strides). Derived-type elements (their
// DDT given) are followed by the component-count list and the component
// descriptors; without it (unformatted transfers) they are plain storage
// of the type value_shape gives. An array expression (its shape given by value_shape) is
// evaluated into an array temporary first, whose elements are the item;
// so is a vector-subscripted section when copied is set (an internal file
// that is only read). element, when given, receives the element's type and
// length (of a section without vector subscripts, or a copied one).
std::vector<IoList> build_section_item(IoNames& names, Record* reference, int type, const void* derived_type,
                                       const IoItemPlace& place, std::uint8_t ref_class,
                                       const sema::Dco* value_shape = nullptr, bool copied = false,
                                       IoElement* element = nullptr);

// An item's lists name the item's own list k (0 the item's first) by
// this operand; appending them to the statement's lists names the list.
std::string io_item_list_operand(std::size_t k);
void append_io_item_lists(std::vector<IoList>& lists, std::vector<IoList> made);

// The component descriptors of a derived type (its DDT), in declaration
// order, a derived component with its own; an array component carries its
// element count.
std::vector<IoComponent> io_component_descriptors(IoNames& names, const void* derived_type);

// The size in bytes of a derived type (its DDT).
std::int64_t io_derived_size(const void* derived_type);

}  // namespace rzq::lower
