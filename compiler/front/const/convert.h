// Conversion of constants and array constant objects between types.
#pragma once

#include <cstdint>

#include "driver/base/context.h"
#include "front/const/constant_nodes.h"

namespace rzq::front {

inline constexpr int kConversionFailedMessage = 540;

// The constant converted to the type (and length, for the character
// types), or null (540 at the position when one is given). With a work area
// the result is interned (with the mark), else a new node of the temporary
// pool.
Cnt* convert_constant(const Cnt* node, int type, std::uint32_t length, driver::WorkArea* area,
                      const void* position, int mark);

// A constant or an array constant object converted; unchanged when its type
// and length match; null on failure.
void* convert_to_type(void* request, int type, std::uint32_t length, const void* position, int mark);

// Whether a typeless constant's significant bits fit in the bytes of a
// numeric or logical type (the conversion drops the leading ones).
bool typeless_bits_fit(const Cnt* node, int type);

// The character length of a constant or object (0 for other types).
std::uint32_t character_length_of(const void* value);
// The type code of a constant or object.
int type_of(const void* value);

// The element size constant of a type: the size of numeric and logical
// types, the length for CHARACTER and derived types.
Cnt* type_size_constant(int type, std::uint32_t length);
std::uint32_t type_byte_size(int type);

}  // namespace rzq::front
