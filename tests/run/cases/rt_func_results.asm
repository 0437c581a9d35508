; Calls entries of the intrinsic and math libraries as compiled code does
; and checks where their results come back: REAL on top of the x87 stack,
; INTEGER(4) in eax, INTEGER(8) in edx:eax, an array intrinsic's result
; through its argument block. Also checks that the x87 stack
; is balanced and the control word unchanged afterwards. Exit status: the
; number of failed checks.
        global  _main
        extern  _f_anint
        extern  _f_nint
        extern  _f_floor
        extern  _f_ajmj
        extern  _f_ajdj
        extern  _g_adxd
        extern  _g_arxr
        extern  _g_sin
        extern  _g_cotan
        extern  _rzv_gfld
        extern  _f_sum

        section .data
r2_5:   dd      2.5
rm2_5:  dd      -2.5
rm1_5:  dd      -1.5
r0:     dd      0.0
r_half: dd      0.5
d2:     dq      2.0
d3:     dq      3.0
dm2_5:  dq      -2.5
j2p32:  dd      0, 1                    ; 2**32
j2p30:  dd      0x40000000, 0           ; 2**30
jm7:    dd      -7, -1
j2:     dd      2, 0
; SUM of an INTEGER(1) array (100, 100): the block, the records, the cells.
i1data: db      100, 100
i1str:  dd      1
i1ext:  dd      2
arec:   dd      i1data
        db      1, 1, 1, 0              ; type INTEGER(1), rank 1, array
        dd      0
        dd      i1str, i1ext
sumout: db      0
rrec:   dd      sumout
        db      1, 0, 0, 0              ; a scalar result
        dd      0
sumblk: dd      rrec, arec, 0, 0
cw_in:  dw      0
cw_out: dw      0
out4:   dd      0
out8:   dq      0
fails:  dd      0

%macro  check 1
        j%+1    %%ok
        inc     dword [fails]
%%ok:
%endmacro

        section .text
_main:  fnstcw  [cw_in]
        push    r2_5                    ; ANINT(2.5) = 3.0
        call    _f_anint
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0x40400000
        check   e
        push    rm2_5                   ; NINT(-2.5) = -3
        call    _f_nint
        add     esp, 4
        cmp     eax, -3
        check   e
        push    rm1_5                   ; FLOOR(-1.5) = -2
        call    _f_floor
        add     esp, 4
        cmp     eax, -2
        check   e
        push    j2p30                   ; 2**32 * 2**30 = 2**62
        push    j2p32
        call    _f_ajmj
        add     esp, 8
        cmp     eax, 0
        check   e
        cmp     edx, 0x40000000
        check   e
        push    j2                      ; -7 / 2 = -3
        push    jm7
        call    _f_ajdj
        add     esp, 8
        cmp     eax, -3
        check   e
        cmp     edx, -1
        check   e
        push    d3                      ; 2.0_8 ** 3.0_8 = 8.0
        push    d2
        call    _g_adxd
        add     esp, 8
        fstp    qword [out8]
        cmp     dword [out8 + 4], 0x40200000
        check   e
        cmp     dword [out8], 0
        check   e
        push    r0                      ; 0.0 ** 0.0 = 1.0
        push    r0
        call    _g_arxr
        add     esp, 8
        fstp    dword [out4]
        cmp     dword [out4], 0x3F800000
        check   e
        push    r0                      ; SIN(0.0) = 0.0
        call    _g_sin
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0
        check   e
        push    r_half                  ; COTAN(0.5) about 1.8305
        call    _g_cotan
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0x3FEA4D00
        check   a
        cmp     dword [out4], 0x3FEA4E00
        check   b
        push    dm2_5                   ; floor(-2.5) = -3.0
        call    _rzv_gfld
        add     esp, 4
        fstp    qword [out8]
        cmp     dword [out8 + 4], 0xC0080000
        check   e
        push    sumblk                  ; SUM((/100, 100/)) of INTEGER(1) = -56
        call    _f_sum
        add     esp, 4
        cmp     byte [sumout], -56
        check   e
        fnstsw  ax                      ; the stack is empty again: TOP = 0
        test    ax, 0x3800
        check   z
        fnstcw  [cw_out]
        mov     ax, [cw_in]
        cmp     ax, [cw_out]
        check   e
        mov     eax, [fails]
        ret
