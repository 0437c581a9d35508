// The C run-time's memset for a Win32 program (see memory_moves.cpp).
#if defined(__i386__) && defined(_WIN32)

asm(".text\n"
    ".globl _memset\n"
    "_memset:\n"
    "\tpushl %edi\n"
    "\tmovl 8(%esp), %edi\n"     // destination
    "\tmovzbl 12(%esp), %eax\n"  // the byte value
    "\tmovl 16(%esp), %ecx\n"    // byte count
    "\tmovl %edi, %edx\n"
    "\trep stosb\n"
    "\tmovl %edx, %eax\n"
    "\tpopl %edi\n"
    "\tret\n");

#endif
