; A compiled main program started by the run time's start-up: MAIN__ shows
; the initialisation state, its argument count and argv[1] and returns; the
; start-up then ends the program through rzv_xend with status 0.
        global  _MAIN__
        extern  _tl_show
        extern  _tl_puts
        extern  __imp__rzv_x_init

        section .rdata
l_init: db      "x_init", 0
l_argc: db      "argc", 0

        section .text
_MAIN__:
        mov     eax, [__imp__rzv_x_init]
        push    dword [eax]
        push    l_init
        call    _tl_show
        add     esp, 8
        push    dword [esp + 4]         ; argc
        push    l_argc
        call    _tl_show
        add     esp, 8
        mov     eax, [esp + 8]          ; argv
        push    dword [eax + 4]
        call    _tl_puts
        add     esp, 4
        ret
