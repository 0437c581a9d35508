; Error 31 (stop limit 10, print limit 5) on unit 6, ten times: five lines,
; each followed by the corrective-action line, four occurrences counted
; silently, the tenth gives message 903 and the summary; exit status 16.
        global  _main
        extern  _rzv_xpro

%include "rt_error_macros.inc"

        section .data
control: dd     0, 0, 0, 0, 0, 0        ; flags, line, unit address, IOSTAT=, ERR=, END=
area:   dd      0                       ; the common area's address
unit6:  dd      6

        section .text
_main:  push    ebx
        push    esi
        push    edi
        push    area                    ; starts the run time lazily
        call    _rzv_xpro
        add     esp, 4
        mov     ebx, [area]
        unit_block unit6
        mov     esi, 10
.again: raise_unit_error 31
        dec     esi
        jnz     .again
        pop     edi                     ; reached only if the program goes on
        pop     esi
        pop     ebx
        mov     eax, 99
        ret
