; Starts the run time as the static start-up of a program does (state 1,
; rzv_xarg, rzv_xint), prints the arguments rzv_xarg found from argv[1] on,
; then executes STOP 'abc': the stop line on standard error, exit status 0.
        global  _main
        extern  _rzv_xarg
        extern  _rzv_xint
        extern  _rzv_xstp
        extern  _tl_puts
        extern  __imp__rzv_x_init

        section .data
record: dd      0, 0, 0                 ; argc, argv, envp
stop:   db      0, 3, 0, 0, 0, 0, 0, 0  ; has a code of 3 characters
        dd      code

        section .rdata
code:   db      "abc"

        section .text
_main:  push    esi
        mov     eax, [__imp__rzv_x_init]
        mov     dword [eax], 1
        push    record
        call    _rzv_xarg
        call    _rzv_xint
        add     esp, 4
        mov     esi, 1
.next:  cmp     esi, [record]
        jge     .stop
        mov     eax, [record + 4]
        push    dword [eax + esi * 4]
        call    _tl_puts
        add     esp, 4
        inc     esi
        jmp     .next
.stop:  push    stop
        call    _rzv_xstp
        add     esp, 4                  ; not reached: STOP ends the program
        pop     esi
        mov     eax, 99
        ret
