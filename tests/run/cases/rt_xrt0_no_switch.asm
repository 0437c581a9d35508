%define CLEAR_SWITCH
%include "rt_xrt0_exit.inc"
