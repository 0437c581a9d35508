// The routines a program runs before its main program: the pointers in the
// image's .CRT$XCU section (the run time's own static constructors in a
// static link, and the compiled code's initializers).
#ifndef RZV_XRT0_INITIALIZERS_H
#define RZV_XRT0_INITIALIZERS_H

namespace rzv::xrt0 {

// Calls each routine of the table in order; a DLL-linked start-up leaves
// the table to the DLLs and calls nothing.
void run_initializers();

} // namespace rzv::xrt0

#endif
