/* Test library of the run harness: objects under test print through it.
   Built -m32 static (linked into the i386 test programs) and as the Win32
   DLL testlib.dll (import-table tests). */
#include <stdio.h>

/* Prints "label=value"; returns value * 3 + 1. */
int tl_show(const char *label, int value)
{
    printf("%s=%d\n", label, value);
    return value * 3 + 1;
}

/* Prints a line to standard output. */
void tl_puts(const char *text)
{
    printf("%s\n", text);
}

/* Prints a line to standard error. */
void tl_err(const char *text)
{
    fprintf(stderr, "%s\n", text);
}

/* Copies standard input to standard output; returns the number of bytes. */
int tl_copy_input(void)
{
    int n = 0;
    int c;
    while ((c = getchar()) != EOF) {
        putchar(c);
        ++n;
    }
    return n;
}

#ifndef _WIN32
/* The stack probe as on Win32: eax bytes are wanted below the caller's
   stack pointer; each page down to there is touched, and the routine
   returns with esp lowered by eax. ecx is kept. */
__asm__(".text\n"
        ".globl _chkstk\n"
        "_chkstk:\n"
        "\tpushl %ecx\n"
        "\tleal 8(%esp), %ecx\n"
        "1:\tcmpl $4096, %eax\n"
        "\tjb 2f\n"
        "\tsubl $4096, %ecx\n"
        "\torl $0, (%ecx)\n"
        "\tsubl $4096, %eax\n"
        "\tjmp 1b\n"
        "2:\tsubl %eax, %ecx\n"
        "\torl $0, (%ecx)\n"
        "\tmovl %esp, %eax\n"
        "\tmovl %ecx, %esp\n"
        "\tmovl (%eax), %ecx\n"
        "\tmovl 4(%eax), %eax\n"
        "\tjmp *%eax\n");
#endif
