; A frame of 10,000 bytes (three pages) through the stack probe __chkstk of
; the start-up library: eax holds the size; on return the stack pointer is
; lower by that much, ecx is kept and the new frame can be written. A wrong
; result ends in an invalid instruction.
        global  _MAIN__
        extern  __chkstk

        section .text
_MAIN__:
        push    ebp
        mov     ebp, esp
        mov     ecx, 12345
        mov     eax, 10000
        call    __chkstk
        mov     edx, ebp
        sub     edx, esp
        cmp     edx, 10000
        jne     .wrong
        cmp     ecx, 12345
        jne     .wrong
        mov     dword [esp], 1          ; the frame's lowest word
        mov     esp, ebp
        pop     ebp
        ret                             ; the start-up ends with status 0
.wrong: ud2
