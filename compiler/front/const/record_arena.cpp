#include "front/const/record_arena.h"

#include <cstring>

namespace rzq::scan {

void* work_area_record(driver::WorkArea* area, std::size_t size) {
    void* p = driver::work_area_alloc_aligned(area, static_cast<std::uint32_t>(size));
    std::memset(p, 0, size);
    return p;
}

}  // namespace rzq::scan
