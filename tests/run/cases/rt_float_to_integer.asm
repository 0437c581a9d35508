; The x87 conversion helper __ftol of the start-up library: the value on top
; of the x87 stack is truncated toward zero into edx:eax and popped; the
; control word is kept. A wrong result ends in an invalid instruction.
        global  _MAIN__
        extern  __ftol

        section .data
minus:  dq      -2.75
big:    dq      1.0e10
cw:     dw      0

        section .text
_MAIN__:
        push    ebp
        mov     ebp, esp
        fnstcw  [cw]
        fnstsw  ax
        mov     ecx, eax                ; the stack top before
        fld     qword [minus]
        call    __ftol
        cmp     eax, -2
        jne     .wrong
        fld     qword [big]
        call    __ftol
        cmp     eax, 0x540be400         ; 10,000,000,000 = 2 * 2**32 + 0x540be400
        jne     .wrong
        cmp     edx, 2
        jne     .wrong
        fnstsw  ax
        xor     eax, ecx
        test    eax, 0x3800             ; both values were popped
        jnz     .wrong
        fnstcw  [esp - 4]
        mov     ax, [esp - 4]
        cmp     ax, [cw]
        jne     .wrong
        mov     esp, ebp
        pop     ebp
        ret                             ; the start-up ends with status 0
.wrong: ud2
