; A main program's run-time calls: the static start-up's (state 1,
; rzv_xarg, rzv_xint), the compile options (rzv_xcop), error 31 on unit 6
; (level e, the program goes on), then STOP 'abc': the error line, the
; corrective-action line, the stop line and the summary; exit status 8.
        global  _main
        extern  __imp__rzv_lca
        extern  _rzv_xarg
        extern  _rzv_xint
        extern  _rzv_xcop
        extern  _rzv_xstp
        extern  __imp__rzv_x_init

%include "rt_error_macros.inc"

        section .data
control: dd     0, 0, 0, 0, 0, 0        ; flags, line, unit address, IOSTAT=, ERR=, END=
unit6:  dd      6
record: dd      0, 0, 0
copt:   dd      0
size:   dd      0
stop:   db      0, 3, 0, 0, 0, 0, 0, 0
        dd      code
        section .rdata
code:   db      "abc"

        section .text
_main:  push    ebx
        push    esi
        push    edi
        mov     ebx, [__imp__rzv_lca]
        mov     eax, [__imp__rzv_x_init]
        mov     dword [eax], 1
        push    record
        call    _rzv_xarg
        call    _rzv_xint
        add     esp, 4
        push    size
        push    copt
        call    _rzv_xcop
        add     esp, 8
        unit_block unit6
        raise_unit_error 31
        push    stop
        call    _rzv_xstp
        add     esp, 4
        pop     edi                     ; reached only if the program goes on
        pop     esi
        pop     ebx
        mov     eax, 99
        ret
