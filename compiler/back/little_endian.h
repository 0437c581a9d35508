// Little-endian words appended to a byte buffer, as the object and debug
// files hold them.
#pragma once

#include <cstdint>
#include <vector>

namespace rzq::back {

inline void put16(std::vector<std::uint8_t>& b, std::uint32_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}

inline void put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    put16(b, v & 0xffff);
    put16(b, v >> 16);
}

}  // namespace rzq::back
