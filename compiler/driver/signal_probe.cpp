// Test program: starts as the compiler does (context, signal handlers, tool
// directories) with a module unit being compiled, then takes a signal.
//
//   rzq_signal_probe SIGNAL MODULE-FILE [ARGUMENT...]
//
// SIGNAL is SEGV (a store to an inaccessible page), ABRT (abort), or INT,
// ILL, FPE, TERM (raised); 8694 stops with that fatal unit error instead.
// MODULE-FILE is the unit's temporary module file ("-": none). The arguments
// are scanned as the compiler's are for -znosignal.
#include <sys/mman.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "driver/compile_loop.h"
#include "driver/base/context.h"
#include "driver/base/diagnostics.h"
#include "driver/base/unit_entry.h"

using namespace rzq::driver;

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: rzq_signal_probe SIGNAL MODULE-FILE [ARGUMENT...]\n");
        return 2;
    }
    static CompilerContext context;
    static WorkArea areas[kWorkAreaCount];
    create_context(&context, areas, 16, "qcx");
    install_frame_hooks();
    scan_nosignal_option(argc, argv);
    install_signal_handlers();
    set_tool_directories(argv[0]);
    auto* unit = new UnitEntry{};
    unit->kind = kModuleUnit;
    unit->name = "M";
    if (std::strcmp(argv[2], "-") != 0) {
        unit->module_file_name = argv[2];
        unit->temporary_module_file = 1;
    }
    context.unit_list = context.current_unit = unit;
    std::memcpy(context.phase_name, "FE1 ", 5);

    const char* which = argv[1];
    if (std::strcmp(which, "SEGV") == 0) {
        void* page = ::mmap(nullptr, 4096, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (page == MAP_FAILED) return 4;
        *static_cast<volatile int*>(page) = 1;
    } else if (std::strcmp(which, "ABRT") == 0) {
        std::abort();
    } else if (std::strcmp(which, "8694") == 0) {
        report_fatal_unit_error(8694, nullptr, unit);
    } else {
        struct {
            const char* name;
            int number;
        } raised[] = {{"INT", SIGINT}, {"ILL", SIGILL}, {"FPE", SIGFPE}, {"TERM", SIGTERM}};
        for (auto& r : raised)
            if (std::strcmp(which, r.name) == 0) std::raise(r.number);
    }
    std::printf("no signal\n");
    return 3;
}
