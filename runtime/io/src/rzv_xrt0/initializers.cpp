// The initializer table of a static Win32 link. The linker sorts the
// sections .CRT$XCA, .CRT$XCU and .CRT$XCZ by their names into one, so the
// two markers below enclose every pointer placed in .CRT$XCU. The static
// libraries carry their C++ static constructors there (the build moves them
// from .ctors), so no C start-up is needed.
#include "initializers.h"

#if defined(_WIN32) && defined(RZQ_STATIC_BUILD)

#include <cstdint>

namespace {

using Initializer = void (*)();

// Writable, as the .CRT$XCU sections of the libraries and of compiled
// code are: the linker keeps sections of one name and kind together.
__attribute__((section(".CRT$XCA"), used)) Initializer table_start = nullptr;
__attribute__((section(".CRT$XCZ"), used)) Initializer table_end = nullptr;

} // namespace

extern "C" {

typedef int (*OnExit)();
OnExit _onexit(OnExit);

// The C library's atexit, which the C start-up would have supplied: the
// routines run when the process ends, through the C library DLL.
int atexit(void (*routine)())
{
    return _onexit(reinterpret_cast<OnExit>(reinterpret_cast<void *>(routine))) ? 0 : -1;
}

} // extern "C"

namespace rzv::xrt0 {

void run_initializers()
{
    // Past the start marker, before the end marker; the linker may pad
    // with zeros, and a .ctors list may hold -1 as its head.
    // The bounds pass through an empty asm, so that the compiler draws no
    // conclusion from comparing the addresses of two objects.
    Initializer *at = &table_start + 1;
    Initializer *end = &table_end;
    __asm__("" : "+r"(at), "+r"(end));
    for (; at < end; ++at) {
        auto value = reinterpret_cast<std::uintptr_t>(*at);
        if (value != 0 && value != ~std::uintptr_t{0})
            (*at)();
    }
}

} // namespace rzv::xrt0

#else

namespace rzv::xrt0 {

void run_initializers() {}

} // namespace rzv::xrt0

#endif
