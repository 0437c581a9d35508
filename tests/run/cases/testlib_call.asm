; Calls the test library and passes it data reached through absolute
; references; checks the relocations of a COFF object.
;   REL32: the calls to _tl_err and _tl_show (a call target off by four
;          enters the function past its start: crash or wrong result).
;   DIR32: [table+8] and [count] in code, "dd label+4" in .data and the
;          .CRT$XCU entry; a wrong address picks a neighbour of the right
;          value (1000, 3000, "xxxx...") and shows in the output.
; Output "count=19"; tl_show returns 19 * 3 + 1, the exit status 58.
        global  _main
        extern  _tl_show
        extern  _tl_err

        section .data
table:  dd      1000, 2000, 14, 3000
plabel: dd      label + 4

        section .rdata
label:  db      "xxxxcount", 0
note:   db      "to stderr", 0

        section .bss
count:  resd    1

        section .CRT$XCU rdata align=4
        dd      init

        section .text
init:   mov     dword [count], 5
        ret

_main:  push    note
        call    _tl_err
        add     esp, 4
        mov     eax, [table + 8]
        add     eax, [count]
        push    eax
        push    dword [plabel]
        call    _tl_show
        add     esp, 8
        ret
