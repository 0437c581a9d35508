// List-directed input.
#include "runtime.h"
#include "unit.h"

using namespace rzv;

namespace rzv {

void list_input_start()
{
    FormatWorkArea &a = *rzv_ifca;
    a.ld_batch_routine = rzv_ildi;
}

} // namespace rzv

extern "C" {

RZV_CDECL std::int32_t rzv_ildi(std::uint8_t *)
{
    return not_supported();
}

} // extern "C"
