; Reads its arguments and standard input: main(argc, argv) prints argv[1]
; and argv[2], then copies standard input; the exit status is the number of
; bytes copied plus argc.
        global  _main
        extern  _tl_puts
        extern  _tl_copy_input

        section .text
_main:  push    ebx
        mov     ebx, [esp + 12]         ; argv
        push    dword [ebx + 4]
        call    _tl_puts
        mov     eax, [ebx + 8]
        mov     [esp], eax
        call    _tl_puts
        call    _tl_copy_input
        add     esp, 4
        add     eax, [esp + 8]          ; argc
        pop     ebx
        ret
