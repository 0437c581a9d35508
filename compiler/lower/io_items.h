// The item descriptors (IoListItem) of a data-transfer call: scalars,
// whole arrays, implied-DO lists iterated by the run time, subscripted
// section items with their subscript blocks, and the component
// descriptors of derived-type items.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lower/io_block.h"

namespace rzq::lower {

// Where an item stands in its call.
struct IoItemPlace {
    bool last = false;      // no list follows in this call
    bool complete = false;  // the statement is complete after this call
    bool separate = false;  // a block of its own (an internal file)
};

// The flag byte of a descriptor.
std::uint8_t io_item_flags(const IoItemPlace& place, bool array);

// A value's element: its type code, attribute field and length (an
// immediate when length is empty, else the length operand).
struct IoElement {
    std::uint8_t type = 3;
    std::uint16_t attributes = 0;
    std::int64_t size = 0;    // the standard size or constant length
    std::string length;       // CHARACTER and dynamic lengths: the operand
};

// The element length entry.
IoEntry io_element_length(const IoElement& e, bool addr64);

// Whether a statement reads its items (INQUIRE by IOLENGTH too).
bool is_input_transfer(std::uint8_t statement, bool iolength);

// The reference class of an item's address in a statement; raised_by
// tells that NUM=, SIZE= or EOR= is present.
std::uint8_t io_item_ref_class(std::uint8_t statement, bool num_size_eor);

// The list of a call that only completes its statement (the last
// transfer of a list that ends with an implied DO's loop).
IoList io_end_only_list();

// A scalar item; count (non-empty) is the element count of a section.
IoList build_scalar_item(const IoItemPlace& place, const IoElement& e, const std::string& address,
                         std::uint8_t ref_class, const std::string& count, bool addr64);

// One group of an array item: the element, its first address and per
// level the advance word (an immediate when constant, else the operand).
struct IoAdvance {
    std::int64_t constant = 0;
    std::string operand;  // non-empty: a value computed before the call
};
struct IoGroup {
    IoElement element;
    std::string address;
    std::uint8_t kind = 0;  // 1: the advance words are subscript-block addresses
    std::vector<IoAdvance> advances;
};

// An array item: c level counts (innermost first) and b groups of c
// advance words each. A whole array is one with c = its rank, b = 1.
IoList build_array_item(const IoItemPlace& place, const std::vector<IoAdvance>& counts,
                        const std::vector<IoGroup>& groups, std::uint8_t ref_class, bool addr64);

// The advance words of a dimension nest from the strides and extents
// (constants): word 1 the first stride, word k word k-1 + stride k -
// stride k-1 * extent k-1.
std::vector<std::int64_t> io_advance_words(const std::vector<std::int64_t>& strides,
                                           const std::vector<std::int64_t>& extents);

// Subscript blocks of a subscripted group.
IoList build_single_subscript(const std::string& subscript, const std::string& stride, bool addr64);
IoList build_section_subscript(std::uint8_t type, const std::vector<IoEntry>& words, bool addr64);

// A component descriptor of a derived-type item.
struct IoComponent {
    IoElement element;
    std::int64_t offset = 0;
    bool has_descriptor = false;
    std::string descriptor;
    std::vector<IoComponent> components;  // a derived component's
};
// A derived-type scalar item with its component descriptors (formatted,
// list-directed and namelist transfers); one list per descriptor. With an
// empty address: the component-count list that follows an array item of
// derived-type elements (flag byte 0, address word 0).
std::vector<IoList> build_derived_item(const IoItemPlace& place, const IoElement& e, const std::string& address,
                                       std::uint8_t ref_class, const std::string& count,
                                       const std::vector<IoComponent>& components, bool addr64);

// The trip count of a level with constant bounds: max((limit - initial +
// increment) / increment, 0), at least 1 under the one-trip DO level.
std::int64_t io_trip_count(std::int64_t initial, std::int64_t limit, std::int64_t increment, bool one_trip);

}  // namespace rzq::lower
