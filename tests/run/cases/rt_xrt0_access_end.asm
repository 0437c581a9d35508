; A read of address 16 inside MAIN__, caught by the run time's exception
; filter: message 19, the error summary, exit status 240.
        global  _MAIN__

        section .text
_MAIN__:
        push    ebp
        mov     ebp, esp
        mov     eax, [16]
        pop     ebp
        ret
