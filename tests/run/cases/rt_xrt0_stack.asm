; A call that calls itself until the stack's guard is reached: a stack
; overflow, not an access violation.
%define FAULT call fault
%include "rt_xrt0_fault.inc"
