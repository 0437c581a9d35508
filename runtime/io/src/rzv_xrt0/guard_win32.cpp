// Win32 side of the guarded block: a registration on the thread's
// exception list (fs:[0]) whose handler hands the exception record and
// context to rzv_xets and lets the search go on.
#ifdef _WIN32

#include "guard.h"
#include "rzv/exception_info.h"

namespace rzv::xrt0 {

namespace {

struct Registration {
    Registration *previous;
    void *handler;
};

constexpr int continue_search = 1;   // ExceptionContinueSearch

RZV_CDECL int guard_handler(ExceptionRecord *record, void *, ProcessorContext *context, void *)
{
    if (record->flags & (exception_unwinding | exception_exit_unwind))
        return continue_search;
    ExceptionPointers pointers{record, context};
    rzv_xets(&pointers);
    return continue_search;
}

} // namespace

void run_guarded(void (*body)(void *), void *data)
{
    // The registration lives in this frame, on the thread's stack, as the
    // system requires.
    Registration registration{nullptr, reinterpret_cast<void *>(&guard_handler)};
    __asm__ volatile("movl %%fs:0, %0" : "=r"(registration.previous));
    __asm__ volatile("movl %0, %%fs:0" : : "r"(&registration) : "memory");
    body(data);
    __asm__ volatile("movl %0, %%fs:0" : : "r"(registration.previous) : "memory");
}

} // namespace rzv::xrt0

#endif
