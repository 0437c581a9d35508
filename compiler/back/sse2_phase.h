// The SSE2 phase "SSE2": marks and rewrites the SSE2 code of each unit, or
// runs the x87 final branch pass when the compile unit has none; with the
// "sse2" option words.
#pragma once

#include <cstdint>

namespace rzq::back {

struct Sse2Settings {
    int vload_expansion = 0;  // only 2 expands
    bool vstore_expansion = false;
    bool vendor_library = false;  // "intellib"
};
Sse2Settings& sse2_settings();

// Bit of a gen's flags word: the gen is SSE2 code.
inline constexpr std::uint32_t kSse2Mark = 0x80000000u;

struct VendorLibraryEntry {
    std::uint8_t type;  // 0 ends the table
    std::uint16_t intrinsic;
    const char* name;
};
extern const VendorLibraryEntry sse2_vendor_library[20];

void sse2_options(const char* word);
// Answers whether some gen of the compile unit is SSE2 code.
bool sse2_phase();
// After register allocation: each operand of the SSE2 code that is a vector
// temporary names its XMM register in the gen's register record.
void sse2_place_registers();

}  // namespace rzq::back
