// The processor family code of CPUID leaf 1 (eax: signature, edx: feature
// flags): family 5 gives 1 (2 with MMX), family 6 gives 3 (4 with MMX),
// family 15 gives 6, any other 0; and the code of the processor this runs on.
#pragma once

#include <cstdint>

namespace rzq::platform {

int processor_family_code(std::uint32_t eax, std::uint32_t edx);
int detect_processor();

}  // namespace rzq::platform
