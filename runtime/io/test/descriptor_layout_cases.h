// The golden layout of a POINTER or ALLOCATABLE entity's descriptor that
// the compiler's descriptor objects must have and the run time must read:
// the byte offset of each field on the 32-bit target, per rank.
#ifndef RZV_TEST_DESCRIPTOR_LAYOUT_CASES_H
#define RZV_TEST_DESCRIPTOR_LAYOUT_CASES_H

#include <cstdint>
#include <vector>

namespace descriptor_cases {

enum class Field { base, byte_size, element_count, lower, upper, multiplier, extent };

struct Slot {
    Field field;
    std::uint32_t dimension; // from 0; 0 for the head's fields
    std::uint32_t offset;    // bytes
};

struct Layout {
    std::uint32_t rank;
    std::uint32_t bytes; // the whole descriptor
    std::vector<Slot> slots;
};

inline const std::vector<Layout> &layouts()
{
    static const std::vector<Layout> table = {
        {0, 8, {{Field::base, 0, 0}, {Field::byte_size, 0, 4}}},
        {1,
         28,
         {{Field::base, 0, 0},
          {Field::byte_size, 0, 4},
          {Field::element_count, 0, 8},
          {Field::lower, 0, 12},
          {Field::upper, 0, 16},
          {Field::multiplier, 0, 20},
          {Field::extent, 0, 24}}},
        {2,
         44,
         {{Field::base, 0, 0},
          {Field::byte_size, 0, 4},
          {Field::element_count, 0, 8},
          {Field::lower, 0, 12},
          {Field::upper, 0, 16},
          {Field::multiplier, 0, 20},
          {Field::extent, 0, 24},
          {Field::lower, 1, 28},
          {Field::upper, 1, 32},
          {Field::multiplier, 1, 36},
          {Field::extent, 1, 40}}},
    };
    return table;
}

} // namespace descriptor_cases

#endif
