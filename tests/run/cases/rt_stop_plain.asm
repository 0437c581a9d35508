; STOP without a code as the first run-time call: the run time starts
; lazily, nothing is written, exit status 0.
        global  _main
        extern  _rzv_xstp

        section .data
stop:   db      1, 0, 0, 0, 0, 0, 0, 0  ; no stop code
        dd      0

        section .text
_main:  push    stop
        call    _rzv_xstp
        add     esp, 4                  ; not reached
        mov     eax, 99
        ret
