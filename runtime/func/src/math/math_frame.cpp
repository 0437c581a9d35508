// Argument-error sequence of the math library.
#include "math_lib.h"

namespace rzv::math {

bool report(std::int32_t number, void *arg1, void *arg2, const void *ins1, std::uint16_t type1,
            const void *ins2, std::uint16_t type2)
{
    ErrorParameterBlock &b = rzv_lca.epb;
    if (arg1)
        b.ep_data[0] = arg1;
    if (arg2)
        b.ep_data[1] = arg2;
    start_error_report(b, number);
    if (ins1) {
        b.ep_insert_count = ins2 ? 2 : 1;
        b.ep_inserts[0] = {ins1, type1, 0};
        if (ins2)
            b.ep_inserts[1] = {ins2, type2, 0};
    }
    rzv_lca.error_monitor(&b.ep_number);
    return b.ep_result != 0;
}

} // namespace rzv::math
