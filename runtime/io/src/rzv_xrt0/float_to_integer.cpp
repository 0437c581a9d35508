// The x87 conversion helper that compiled code calls for a REAL to
// INTEGER conversion without optimization: the value is on top of the x87
// stack; the helper truncates it toward zero, pops it, and returns the
// 64-bit result in edx:eax (an INTEGER(4) result takes eax). The control
// word is restored and no other register changes. Compiled code names it
// "__ftol" (the C name "_ftol" of a 32-bit COFF object).
#if defined(__i386__)

#ifdef _WIN32
#define RZV_FTOL_LABEL "__ftol"
#else
#define RZV_FTOL_LABEL "_ftol"
#endif

asm(".text\n"
    ".globl " RZV_FTOL_LABEL "\n"
    RZV_FTOL_LABEL ":\n"
    "\tsubl $12, %esp\n"
    "\tfnstcw 8(%esp)\n"         // the caller's control word
    "\tmovw 8(%esp), %ax\n"
    "\torw $0x0c00, %ax\n"       // rounding toward zero
    "\tmovw %ax, 10(%esp)\n"
    "\tfldcw 10(%esp)\n"
    "\tfistpll (%esp)\n"
    "\tfldcw 8(%esp)\n"
    "\tmovl (%esp), %eax\n"
    "\tmovl 4(%esp), %edx\n"
    "\taddl $12, %esp\n"
    "\tret\n");

#endif
