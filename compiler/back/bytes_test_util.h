// Little-endian words read from an object image in the back end's tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rzq::back::testing_support {

inline std::uint32_t u32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
inline std::uint16_t u16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace rzq::back::testing_support
