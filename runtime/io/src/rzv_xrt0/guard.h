// The guarded block of the start-up: the platform side that runs a body
// with the run time's exception filter watching.
#ifndef RZV_XRT0_GUARD_H
#define RZV_XRT0_GUARD_H

namespace rzv::xrt0 {

// Runs body(data); a processor or floating-point exception raised inside
// reaches rzv_xets with its exception record and processor context, and
// then goes on as if no handler had seen it.
void run_guarded(void (*body)(void *), void *data);

} // namespace rzv::xrt0

#endif
