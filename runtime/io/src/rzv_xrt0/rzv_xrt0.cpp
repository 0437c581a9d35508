// Start-up of a statically linked program: the C start-up calls main,
// which brings the run time up in its static mode, runs the compiled main
// program MAIN__ in a guarded block and ends through the run time.
#include "guard.h"
#include "initializers.h"
#include "rzv/common_area.h"

using namespace rzv;

extern "C" {
RZV_CDECL std::int32_t rzv_xarg(StartRecord *record);
RZV_CDECL void rzv_xend();
RZV_CDECL void MAIN__(std::int32_t argc, char **argv, char **envp);

// The C start-up's main. Named through its symbol so that the compiler
// adds no start-up hooks of its own to it (the C start-up has run them).
#ifdef _WIN32
int rzv_xrt0_main(int, char **, char **envp) __asm__("_main");
#else
int rzv_xrt0_main(int, char **, char **envp) __asm__("main");
#endif
}

namespace {

void run_main_program(void *data)
{
    auto *record = static_cast<StartRecord *>(data);
    MAIN__(record->argc, record->argv, record->envp);
    // A pending x87 exception is raised here, inside the block.
    __asm__ volatile("fwait");
    rzv_xend();
}

} // namespace

int rzv_xrt0_main(int, char **, char **envp)
{
    xrt0::run_initializers();
    StartRecord record{};
    rzv_x_init = 1;
    if (rzv_xarg(&record) == 0) {
        record.argc = 0;
        record.argv = nullptr;
    }
    record.envp = envp;
    rzv_xint(&record);
    if (rzv_lca.fp_trap == 0) {
        MAIN__(record.argc, record.argv, record.envp);
        return 0;
    }
    xrt0::run_guarded(run_main_program, &record);
    return 0;
}
