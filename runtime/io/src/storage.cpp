// Run-time storage behind the common area's storage slots: blocks of
// (size rounded down to a multiple of 8) + 8 bytes, aligned to 16, with the
// platform allocator's address in the word before them.
#include "platform/rt_platform.h"
#include "runtime.h"

#include <cstring>

using namespace rzv;

void rzv::report_work_area_shortage()
{
    ErrorParameterBlock &b = rzv_lca.epb;
    start_error_report(b, 911, origin_work_area);
    b.ep_record_info = nullptr;
    b.ep_insert_count = 0;
    rzv_lca.error_monitor(&b.ep_number);
}

extern "C" {

RZV_CDECL void *rzv_xbsg(const std::uint8_t *mode, std::int32_t size)
{
    void *raw = nullptr;
    std::uint32_t bytes = 0;
    if (size >= 0) {
        bytes = (static_cast<std::uint32_t>(size) / 8) * 8 + 8;
        // Room for the saved address and the alignment.
        raw = platform::heap_alloc(bytes + 4 + 15);
    }
    if (!raw) {
        if (mode && *mode == storage_report)
            report_work_area_shortage();
        return nullptr;
    }
    std::uintptr_t at = (reinterpret_cast<std::uintptr_t>(raw) + 4 + 15) & ~std::uintptr_t{15};
    void **block = reinterpret_cast<void **>(at);
    block[-1] = raw;
    return block;
}

RZV_CDECL void rzv_xbfh(const std::uint8_t *, void *storage)
{
    if (storage)
        platform::heap_free(static_cast<void **>(storage)[-1]);
}

} // extern "C"
