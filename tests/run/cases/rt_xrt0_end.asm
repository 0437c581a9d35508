%include "rt_xrt0_exit.inc"
