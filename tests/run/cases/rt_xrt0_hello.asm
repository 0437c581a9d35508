; A compiled main program whose one statement is PRINT *, 'hello': MAIN__
; passes the statement's control block to rzv_ilst and returns; the
; start-up then ends the program through rzv_xend with status 0.
        global  _MAIN__
        extern  _rzv_ilst

        section .rdata
hello:  db      "hello"

        section .data
        align   4
unit:   dd      0                       ; not the standard input
; The control block: flags A first call; flags B PRINT on the default
; unit; the line; the unit word's address; no IOSTAT=, ERR=, END=, REC=
; or format; then the inline items.
print:  db      0x08, 0x22, 0, 0
        dd      1                       ; line
        dd      unit
        dd      0                       ; IOSTAT=
        dd      0                       ; ERR=
        dd      0                       ; END=
        dd      0                       ; REC=
        dd      0                       ; format
; One scalar item, the last of the list: CHARACTER (type 17), length 5.
        db      0x40, 17, 0, 0
        dd      5
        dd      hello

        section .text
_MAIN__:
        push    print
        call    _rzv_ilst
        add     esp, 4
        ret
