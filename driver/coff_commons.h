// COMMON blocks in an assembled COFF object: llvm-ml has no COMM, so a block
// is assembled as an undefined external and then given its size, which
// makes it the communal symbol the compiler's own object holds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rzq::drv {

struct CommonBlock {
    std::string name;     // linker name, "_c_"
    std::uint32_t size;   // bytes
    bool operator==(const CommonBlock&) const = default;
};

// Sets the value of each block's undefined external symbol in the object
// to its size; false with why set (no such symbol, a malformed object).
bool set_common_sizes(std::vector<std::uint8_t>& object, const std::vector<CommonBlock>& blocks,
                      std::string& why);

}  // namespace rzq::drv
