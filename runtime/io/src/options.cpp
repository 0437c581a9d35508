// Run-time options.
//
// Placeholder of the option reader: no option is read from DIRE90V or the
// command line yet, so every option keeps its initial value and none is
// reported invalid.
#include "runtime.h"

namespace rzv {

ExplicitOptions explicit_options;

} // namespace rzv

extern "C" RZV_CDECL std::int32_t rzv_xopt()
{
    return 0;
}
