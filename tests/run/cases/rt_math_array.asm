; Calls elementary functions and array intrinsics as compiled code does:
; EXP, DLOG, SQRT (of -4.0, which reports message 226 and returns 2.0),
; DATAN2, TANH, MAXLOC and CSHIFT. Results come back on top of the x87
; stack or through the argument blocks. Exit status: the number of failed
; checks.
        global  _main
        extern  _g_exp
        extern  _g_dlog
        extern  _g_sqrt
        extern  _g_datan2
        extern  _g_tanh
        extern  _f_maxlc
        extern  _f_cshft

        section .data
f0:     dd      0.0
fm4:    dd      -4.0
f9:     dd      9.0
dp1:    dq      1.0
dz:     dq      0.0
dm1:    dq      -1.0
; MAXLOC((/3, 7, 7, 1/)): ARRAY, the result vector and the block.
ivals:  dd      3, 7, 7, 1
istr:   dd      4
iext:   dd      4
arec:   dd      ivals
        db      3, 1, 1, 0              ; INTEGER(4), rank 1, array
        dd      0
        dd      istr, iext
pos:    dd      0
pstr:   dd      99
pext:   dd      99
prec:   dd      pos
        db      3, 1, 1, 0              ; INTEGER(4) positions, no DIM
        dd      0
        dd      pstr, pext
locblk: dd      prec, arec, 0, 0
; CSHIFT((/1, 2, 3, 4, 5/), 1) = (/2, 3, 4, 5, 1/).
cvals:  dd      1, 2, 3, 4, 5
cstr:   dd      4
cext:   dd      5
crec:   dd      cvals
        db      3, 1, 1, 0
        dd      0
        dd      cstr, cext
one:    dd      1
srec:   dd      one
        db      3, 0, 0, 0              ; a scalar SHIFT
        dd      0
cout:   times 5 dd 0
ostr:   dd      0
oext:   dd      0
orec:   dd      cout
        db      3, 1, 1, 0
        dd      0
        dd      ostr, oext
shfblk: dd      orec, crec, srec, 0
out4:   dd      0
out8:   dq      0
cw_in:  dw      0
cw_out: dw      0
fails:  dd      0

%macro  check 1
        j%+1    %%ok
        inc     dword [fails]
%%ok:
%endmacro

        section .text
_main:  fnstcw  [cw_in]
        push    f0                      ; EXP(0.0) = 1.0
        call    _g_exp
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0x3F800000
        check   e
        push    dp1                     ; DLOG(1.0D0) = 0.0
        call    _g_dlog
        add     esp, 4
        fstp    qword [out8]
        mov     eax, [out8]
        or      eax, [out8 + 4]
        check   z
        push    fm4                     ; SQRT(-4.0): message 226, then 2.0
        call    _g_sqrt
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0x40000000
        check   e
        push    dm1                     ; DATAN2(0.0D0, -1.0D0) = pi
        push    dz
        call    _g_datan2
        add     esp, 8
        fstp    qword [out8]
        cmp     dword [out8 + 4], 0x400921FB
        check   e
        cmp     dword [out8], 0x54442D18
        check   e
        push    f9                      ; TANH(9.0) = 1.0
        call    _g_tanh
        add     esp, 4
        fstp    dword [out4]
        cmp     dword [out4], 0x3F800000
        check   e
        push    locblk                  ; MAXLOC = 2, a vector of one element
        call    _f_maxlc
        add     esp, 4
        cmp     dword [pos], 2
        check   e
        cmp     dword [pext], 1
        check   e
        cmp     dword [pstr], 4
        check   e
        push    shfblk                  ; CSHIFT(..., 1)
        call    _f_cshft
        add     esp, 4
        cmp     dword [cout], 2
        check   e
        cmp     dword [cout + 16], 1
        check   e
        cmp     dword [oext], 5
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
