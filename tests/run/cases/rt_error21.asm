; Error 21 (an endfile record in a READ) on unit 5, the common area found
; through rzv_xpro: its line, then message
; 903 (its stop limit is 1), the error summary at the end; exit status 16.
        global  _main
        extern  _rzv_xpro

%include "rt_error_macros.inc"

        section .data
control: dd     0, 0, 0, 0, 0, 0        ; flags, line, unit address, IOSTAT=, ERR=, END=
area:   dd      0                       ; the common area's address
unit5:  dd      5

        section .text
_main:  push    ebx
        push    esi
        push    edi
        push    area                    ; starts the run time lazily
        call    _rzv_xpro
        add     esp, 4
        mov     ebx, [area]
        unit_block unit5
        raise_unit_error 21
        pop     edi                     ; reached only if the program goes on
        pop     esi
        pop     ebx
        mov     eax, 99
        ret
