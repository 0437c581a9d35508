// Type descriptors (TED): one shared record per type code, per-unit copies
// with alignment 4, and interned descriptors keyed by (code, size, alignment).
#pragma once

#include <cstdint>

#include "il/records.h"

namespace rzq::il {

struct Ted : Record {
    Record* size;  // an operand giving the size in bytes
    std::int16_t alignment;
    // The front end's fields (its type records are TEDs too).
    std::uint8_t flags;        // the front end's type-record flags
    std::uint32_t size_bytes;  // the bytes `size` stands for (0 for CHARACTER; a derived type's laid-out size)
};

inline constexpr std::uint32_t kTedLogicalSize = 24;
inline constexpr std::uint32_t kTedInternBuckets = 67;

Ted* type_descriptor(ValueTypeCode code);
Ted* unit_type_descriptor(ValueTypeCode code);
Ted* intern_type_descriptor(ValueTypeCode code, Record* size, std::int16_t alignment);
void init_type_descriptors();

}  // namespace rzq::il
