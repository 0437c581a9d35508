; Calls the identification entry of each library of the console set and
; prints the names through the test library; exit status 0.
        global  _main
        extern  _rzv_ilid
        extern  _rzv_glid
        extern  _rzv_flid
        extern  _tl_puts

        section .text
_main:  call    _rzv_ilid
        push    eax
        call    _tl_puts
        call    _rzv_glid
        mov     [esp], eax
        call    _tl_puts
        call    _rzv_flid
        mov     [esp], eax
        call    _tl_puts
        add     esp, 4
        xor     eax, eax
        ret
