; An integer division by zero.
%define FAULT_SETUP xor ecx, ecx
%define FAULT div ecx
%include "rt_xrt0_fault.inc"
