; Error 31 (stop limit 10, print limit 5) on unit 6, ten times: five lines,
; each followed by the corrective-action line, four occurrences counted
; silently, the tenth gives message 903 and the summary; exit status 16.
        global  _main
        extern  _rzv_xpro

; Raises error %1 on the unit whose block is in edi: fills the error
; parameter block of the common area (ebx) and calls the error_monitor slot
; with the address of ep_number (+716); one insert, the unit (type 254).
%macro  raise_unit_error 1
        lea     eax, [ebx + 796]
        mov     [ebx + 688], eax        ; ep_result_cell
        mov     dword [ebx + 716], %1   ; ep_number
        mov     byte [ebx + 720], 0x80  ; ep_flags: I/O error on a unit
        mov     byte [ebx + 721], 0     ; ep_flags2
        mov     [ebx + 724], edi        ; ep_unit_block
        mov     dword [ebx + 732], 0    ; ep_line
        mov     byte [ebx + 736], 0     ; ep_origin
        mov     byte [ebx + 737], 0     ; ep_position
        mov     dword [ebx + 740], 0
        mov     dword [ebx + 744], 0
        mov     dword [ebx + 752], 1    ; ep_insert_count
        mov     dword [ebx + 756], 0    ; insert 1: the unit
        mov     word [ebx + 760], 254
        mov     word [ebx + 762], 0
        lea     eax, [ebx + 716]
        push    eax
        call    [ebx + 2300]            ; error_monitor
        add     esp, 4
%endmacro

; The block of the unit whose number is at %1, through the unit_lookup slot
; (+2304, caller code 11: a data transfer) and the unit table (+1384).
%macro  unit_block 1
        mov     dword [control + 8], %1
        push    11
        push    control
        call    [ebx + 2304]
        add     esp, 8
        mov     eax, [%1]
        mov     edi, [ebx + 1384 + eax * 4]
%endmacro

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
