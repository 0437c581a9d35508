// Traceback.
//
// Placeholder: the traceback writes nothing yet.
#include "runtime.h"

extern "C" RZV_CDECL void rzv_etbm() {}
