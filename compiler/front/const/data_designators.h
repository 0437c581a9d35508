// EQUIVALENCE objects and DATA items: their checks and storage offsets.
#pragma once

#include <cstdint>

namespace rzq::il {
struct Var;
}

namespace rzq::front {

// Lengths of a variable: its characters, the bytes of one element and of
// the whole variable (0 when not constant).
std::int64_t character_length(const il::Var* v);
std::int64_t element_length(const il::Var* v);
std::int64_t storage_length(const il::Var* v);
// The whole variable's bytes, false when its bounds are not constant.
bool constant_storage_length(const il::Var* v, std::int64_t& length);

// Whether the variable is an array (declared, or with an array descriptor),
// its rank (0 for a scalar), and the constant bounds of its dimension d
// (false when not constant).
bool is_array_variable(const il::Var* v);
int array_rank(const il::Var* v);
bool constant_bounds(const il::Var* v, int d, std::int64_t& lower, std::int64_t& upper);

// The offset of the designated part from the start of its variable and a
// substring's length; 1 when adding the area offset overflowed (both 0).
int designator_offset(const void* designator, std::int32_t* offset, std::uint16_t* length, int addition_mode,
                      int skip_area);

// 0 when the designator is valid for its variable; 1 after its message.
int check_designator(const void* designator, const void* position, int addition_mode);

}  // namespace rzq::front
