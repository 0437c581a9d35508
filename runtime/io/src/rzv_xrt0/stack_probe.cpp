// The stack probe that compiled code calls instead of lowering the stack
// itself when a frame may reach past the guard page (a frame of 4,000 bytes
// or more, a recursive procedure, the stack-check option): eax holds the
// frame's size. Each page of the new frame is touched from the top down,
// and the probe returns with the stack pointer lowered by eax; the other
// registers are kept. Compiled code names it "__chkstk" (the C name
// "_chkstk" of a 32-bit COFF object).
#if defined(__i386__)

#ifdef _WIN32
#define RZV_PROBE_LABEL "__chkstk"
#else
#define RZV_PROBE_LABEL "_chkstk"
#endif

asm(".text\n"
    ".globl " RZV_PROBE_LABEL "\n"
    RZV_PROBE_LABEL ":\n"
    "\tpushl %ecx\n"
    "\tleal 4(%esp), %ecx\n"   // where the return address lies
    "\tsubl %eax, %ecx\n"      // the new top of the stack
    "\tsbbl %eax, %eax\n"
    "\tnotl %eax\n"
    "\tandl %eax, %ecx\n"      // 0 when the size passes the address space
    "\tmovl %esp, %eax\n"
    "\tandl $-4096, %eax\n"    // the current page
    "1:\tcmpl %eax, %ecx\n"
    "\tjb 2f\n"
    "\tmovl %ecx, %eax\n"
    "\tpopl %ecx\n"
    "\txchgl %eax, %esp\n"     // the new top; eax: the return address's place
    "\tmovl (%eax), %eax\n"
    "\tmovl %eax, (%esp)\n"
    "\tret\n"
    "2:\tsubl $4096, %eax\n"
    "\ttestl %eax, (%eax)\n"   // touch the next page down
    "\tjmp 1b\n");

#endif
