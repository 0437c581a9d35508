#include "il/internal_error.h"

#include <cstdio>
#include <cstdlib>

#include "il/backend_env.h"

namespace rzq::il {
namespace {

struct ModuleName {
    const char* name;
    std::uint32_t key;  // module id << 16
};

constexpr ModuleName kModuleNames[] = {
    {"cfe", 0x11 << 16}, {"hcc", 0x64 << 16}, {"pil", 0x62 << 16},  {"mp", 0x42 << 16},
    {"mpa2", 0x44 << 16}, {"mpb", 0x46 << 16}, {"ra", 0x81 << 16},  {"gs", 0x88 << 16},
    {"alo", 0x82 << 16}, {"co", 0x8a << 16},  {"ie", 0x84 << 16},   {"do", 0x8c << 16},
    {"omp", 0x66 << 16}, {"sse2", 0x8f << 16}, {nullptr, 0},
};

}  // namespace

void print_phase_name_line() {
    const char* name = backend_env().phase_name;
    std::fprintf(error_stream(), "%s\n", name ? name : "");
}

const char* module_name(std::uint32_t module_id) {
    for (const ModuleName* m = kModuleNames; m->name; ++m)
        if (m->key == (module_id << 16)) return m->name;
    return "unknown";
}

void backend_internal_error(std::uint32_t code) {
    std::uint32_t module = code >> 16;
    std::fprintf(error_stream(), "%s: failed for compiler internal error: 0x%x(%d) in %s\n", "",
                 module, static_cast<int>(code & 0xffff), module_name(module));
    std::fflush(error_stream());
    std::abort();
}

void report_internal_error(std::uint32_t code) {
    print_phase_name_line();
    backend_internal_error(code);
}

}  // namespace rzq::il
