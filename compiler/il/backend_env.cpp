#include "il/backend_env.h"

#include <cstdlib>

namespace rzq::il {

BackendEnvironment& backend_env() {
    static BackendEnvironment env;
    return env;
}

std::FILE* error_stream() {
    std::FILE* s = backend_env().error_stream;
    return s ? s : stderr;
}

Cud* current_compile_unit() {
    Cud* cud = backend_env().compile_unit;
    if (!cud) {
        std::fputs("no compile unit for the back end\n", error_stream());
        std::fflush(error_stream());
        std::abort();
    }
    return cud;
}

}  // namespace rzq::il
