// The exception filter of the program's guarded block.
#include "rzv/exception_info.h"

extern "C" {

// Not built yet: the exception goes on to the next handler untouched.
RZV_CDECL std::int32_t rzv_xets(rzv::ExceptionPointers *)
{
    return 0;
}

} // extern "C"
