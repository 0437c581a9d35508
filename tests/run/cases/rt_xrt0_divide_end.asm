; An integer division by zero inside MAIN__, caught by the run time's
; exception filter: message 14 (level u) ends the program with status 16.
        global  _MAIN__

        section .text
_MAIN__:
        push    ebp
        mov     ebp, esp
        xor     ecx, ecx
        mov     eax, 7
        cdq
        idiv    ecx
        pop     ebp
        ret
