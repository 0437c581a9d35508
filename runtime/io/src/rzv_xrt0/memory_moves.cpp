// The C run-time's memcpy for a Win32 program: compiled code
// calls it for block moves of derived-type data and of CHARACTER data,
// and the program links no C run-time library. It stands in its own
// object so that a program that does link one takes that library's copy.
// (The i386 Linux link takes it from its C library.)
#if defined(__i386__) && defined(_WIN32)

asm(".text\n"
    ".globl _memcpy\n"
    "_memcpy:\n"
    "\tpushl %edi\n"
    "\tpushl %esi\n"
    "\tmovl 12(%esp), %edi\n"   // destination
    "\tmovl 16(%esp), %esi\n"   // source
    "\tmovl 20(%esp), %ecx\n"   // byte count
    "\tmovl %edi, %eax\n"
    "\trep movsb\n"
    "\tpopl %esi\n"
    "\tpopl %edi\n"
    "\tret\n");

#endif
