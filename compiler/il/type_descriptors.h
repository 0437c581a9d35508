// Type descriptors (TED): one shared record per type code, per-unit copies
// with alignment 4, and interned descriptors keyed by (code, size, alignment).
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Ted : Record {
    Record* size;  // an operand giving the size in bytes
    std::int16_t alignment;
};

inline constexpr std::uint32_t kTedLogicalSize = 24;
inline constexpr std::uint32_t kTedInternBuckets = 67;

Ted* type_descriptor(ValueTypeCode code);
Ted* unit_type_descriptor(ValueTypeCode code);
Ted* intern_type_descriptor(ValueTypeCode code, Record* size, std::int16_t alignment);
void init_type_descriptors();

}  // namespace rzq::il
