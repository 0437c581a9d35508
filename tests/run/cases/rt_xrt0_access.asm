; A read of address 16.
%define FAULT mov eax, [16]
%include "rt_xrt0_fault.inc"
