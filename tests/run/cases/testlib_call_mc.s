# testlib_call.asm as llvm-mc writes it (AT&T syntax): the same references
# from a second COFF writer, the same expected results.
        .globl  _main
        .def    @feat.00; .scl 3; .type 0; .endef
        .globl  @feat.00
        .set    @feat.00, 1

        .data
        .p2align 2
table:  .long   1000, 2000, 14, 3000
plabel: .long   label + 4

        .section .rdata,"dr"
label:  .asciz  "xxxxcount"
note:   .asciz  "to stderr"

        .lcomm  count, 4, 4

        .section .CRT$XCU,"dr"
        .p2align 2
        .long   init

        .text
init:   movl    $5, count
        retl

_main:  pushl   $note
        calll   _tl_err
        addl    $4, %esp
        movl    table + 8, %eax
        addl    count, %eax
        pushl   %eax
        pushl   plabel
        calll   _tl_show
        addl    $8, %esp
        retl
