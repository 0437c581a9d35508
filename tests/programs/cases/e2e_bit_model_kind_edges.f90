! Bit and real-model intrinsics at their edges, run-time and constant
! arguments: ISHFT/ISHFTC/IBITS/MVBITS/BTEST of every integer kind with
! shifts of the full bit size, EXPONENT/FRACTION/SPACING/NEAREST/SCALE/
! SET_EXPONENT/RRSPACING of zero, HUGE and TINY, rounding with KIND=, and
! mixed INTEGER(1/2/4/8) arithmetic inside each kind's range. IBITS(-1, 0, 32)
! is -1 and NEAREST(HUGE(x), -1.0) the value just below HUGE.
program e2e_bit_model_kind_edges
  implicit none
  call model_part
  call bits_part
  call kinds_part
contains
  subroutine model_part
    real :: x, xs(5)
    real(8) :: d
    integer :: i, j
    integer(8) :: l, l2
    integer(1) :: b, bb(4)
    integer(2) :: h
    logical :: lg(6)
    x = 0.0
    write(*,'(I5,F8.3,ES14.6,ES14.6)') exponent(x), fraction(x), rrspacing(x), set_exponent(x, 5)
    write(*,'(ES14.6,ES14.6)') scale(x, 100), nearest(-0.0, -1.0)
    write(*,'(ES14.6,ES14.6)') spacing(huge(x)), spacing(tiny(x))
    write(*,'(ES14.6,ES14.6)') nearest(huge(x), -1.0), nearest(tiny(x), -1.0)
    write(*,'(I6,I6)') exponent(huge(x)), exponent(tiny(x))
    write(*,'(I6,I6)') exponent(huge(d)), exponent(tiny(d))
    d = -0.1d0
    write(*,'(I6,F20.16,ES24.16)') exponent(d), fraction(d), spacing(d)
    write(*,'(ES24.16)') rrspacing(d)
    write(*,'(ES24.16,ES24.16)') scale(d, -1000), scale(d, 1000)
    xs = (/ 1.0, -2.5, 1.0e-30, 3.0e30, 7.0 /)
    write(*,'(5I5)') exponent(xs)
    write(*,'(5F9.5)') fraction(xs)
    write(*,'(5ES12.4)') set_exponent(xs, 0)
    write(*,'(5ES12.4)') scale(xs, 2)
    l = -1_8
    write(*,'(I21)') ishftc(l, 5, 10)
    l = 123456789012345_8
    write(*,'(I21,I21)') ishftc(l, -13, 40), ishftc(l, 63)
    l2 = 0
    call mvbits(l, 20, 30, l2, 33)
    write(*,'(I21)') l2
    b = -1
    call mvbits(int(5, 1), 0, 3, b, 2)
    write(*,'(I5)') b
    h = 0
    call mvbits(int(-1, 2), 3, 7, h, 9)
    write(*,'(I8)') h
    bb = (/ 1_1, 2_1, 4_1, -127_1-1_1 /)
    write(*,'(4L2)') btest(bb, 2)
    write(*,'(4L2)') btest(5, (/ 0, 1, 2, 3 /))
    write(*,'(4I5)') ibits(bb, 1, 2)
    write(*,'(4I5)') ishftc(bb, 1)
    write(*,'(4I5)') ishft(bb, -1)
    write(*,'(4I12)') ibset(0, (/ 0, 10, 20, 30 /))
    lg = btest(123_8, (/ 0, 1, 2, 3, 60, 63 /))
    write(*,'(6L2)') lg
    write(*,'(L2,L2)') btest(-1_8, 63), btest(huge(1_8), 63)
    write(*,'(I21)') ibclr(-1_8, 63)
    write(*,'(I21)') ibits(-1_8, 1, 63)
    write(*,'(I12)') ibits(-1, 0, 32)
    write(*,'(I12)') ishft(-1, 32)
    write(*,'(I12)') ishft(-1, -32)
    write(*,'(I12)') ishftc(-8, 32)
    i = 7
    j = 3
    write(*,'(4I5)') modulo(i, -j), mod(-i, j), modulo(-i, -j), mod(i, -j)
    write(*,'(4F8.3)') modulo(-7.5d0, 2.0d0), mod(7.5d0, -2.0d0), modulo(5.0, -3.0), mod(-5.0, 3.0)
    write(*,'(4I5)') dim(3_1, 5_1), dim(5_2, 3_2), sign(-3_2, 2_2), sign(3_8, -2_8)
    write(*,'(3F8.3)') dim(-1.0d0, -3.0d0), sign(2.0d0, -0.0d0), sign(0.0, -1.0)
    write(*,'(4I5)') nint(0.5), nint(-0.5), nint(1.5), nint(-1.5)
    write(*,'(4I5)') nint(0.49999997), nint(2.5d0), nint(-2.5d0), nint(-0.49999999999999994d0)
    write(*,'(4F6.1)') anint(0.5), anint(-0.5), anint(2.5d0), anint(-2.4999d0)
    write(*,'(4F6.1)') aint(0.9), aint(-0.9), aint(7.0d0), aint(-1.99999d0)
    write(*,'(4I5)') ceiling(-0.5), ceiling(0.5), floor(-0.5), floor(0.5)
    write(*,'(4I5)') ceiling(3.0), floor(-3.0), ceiling(-3.0d0), floor(3.0d0)
    write(*,'(I21,I21)') ceiling(1.0d15 + 0.5d0, 8), floor(-1.0d15 - 0.5d0, 8)
    write(*,'(I21,I21)') nint(4.0d18, 8), nint(-4.0d18, kind=8)
    write(*,'(I8,I8)') ceiling(-30000.5, 2), floor(126.9d0, 1)
    write(*,'(I4,I4,I4)') kind(ceiling(1.0, 2)), kind(floor(1.0, kind=1)), kind(nint(1.0d0, 8))
    write(*,'(F20.1,F20.1)') aint(1.0e10, 8), anint(-2.5e5, 8)
  end subroutine model_part
  subroutine bits_part
    integer :: i, s, p, n, v(4)
    integer(8) :: l, ls
    integer(2) :: h
    integer(1) :: b
    integer :: sh(5)
    sh = (/ 32, -32, 31, -31, 0 /)
    i = -1
    do s = 1, 5
      write(*,'(I4,I12,I12)') sh(s), ishft(i, sh(s)), ishft(12345, sh(s))
    end do
    do s = 1, 5
      write(*,'(I4,I12,I12)') sh(s), ishftc(i, sh(s)), ishftc(12345, sh(s))
    end do
    p = 0; n = 32
    write(*,'(I12)') ibits(-1, p, n)
    write(*,'(I12)') ibits(123456789, p, n)
    p = 31; n = 1
    write(*,'(I12)') ibits(-1, p, n)
    n = 0
    write(*,'(I12)') ibits(-1, p, n)
    l = -1
    ls = 64
    write(*,'(I21,I21)') ishft(l, ls), ishft(l, -ls)
    ls = 63
    write(*,'(I21,I21)') ishft(l, ls), ishft(l, -ls)
    ls = 32
    write(*,'(I21,I21)') ishft(l, ls), ishft(l, -ls)
    ls = 33
    write(*,'(I21,I21)') ishft(12345678901_8, ls), ishft(-12345678901_8, -ls)
    write(*,'(I21,I21)') ishftc(12345678901_8, ls), ishftc(-12345678901_8, -ls)
    write(*,'(I21)') ibits(l, 0, 64)
    s = 40; n = 20
    write(*,'(I21)') ibits(-12345678901_8, s, n)
    write(*,'(I21)') ishftc(12345678901_8, 7, n)
    s = 5; n = 9
    write(*,'(I12)') ishftc(123456, s, n)
    write(*,'(I12)') ishftc(123456, -s, n)
    i = 123456
    call mvbits(i, 4, 8, i, 0)
    write(*,'(I12)') i
    v = (/ 0, 31, 16, 7 /)
    i = 0
    do s = 1, 4
      i = ibset(i, v(s))
    end do
    write(*,'(I12)') i
    write(*,'(4L2)') (btest(i, v(s)), s = 1, 4)
    do s = 1, 4
      i = ibclr(i, v(s))
    end do
    write(*,'(I12)') i
    l = 0
    ls = 63
    l = ibset(l, ls)
    write(*,'(I21,L2)') l, btest(l, ls)
    ls = 40
    l = ibset(l, ls)
    write(*,'(I21,L2)') l, btest(l, int(ls))
    h = -1
    s = 16
    write(*,'(I8,I8)') ishft(h, s), ishft(h, -15)
    s = 3
    write(*,'(I8,I8)') ishftc(h, s), ishftc(int(1000, 2), s, 12)
    b = 77
    s = 8
    write(*,'(I6,I6,I6)') ishft(b, s), ishft(b, -3), ishftc(b, -3)
    s = 2
    write(*,'(I6,I6)') ibits(b, s, 5), ibset(b, 7)
    call mvbits(int(b, 2), 0, 4, h, 12)
    write(*,'(I8)') h
  end subroutine bits_part
  subroutine kinds_part
    integer, parameter :: i1 = selected_int_kind(2), i2 = selected_int_kind(4)
    integer, parameter :: i4 = selected_int_kind(9), i8 = selected_int_kind(18)
    integer(i1) :: a, a2(3)
    integer(i2) :: b, b2(3)
    integer(i4) :: c
    integer(i8) :: d, d2(3), fact
    integer :: k
    real(8) :: r
    a = -100_i1
    b = 32000_i2
    c = 2147483600_i4
    d = 9223372036854775000_i8
    write(*,'(I5,I7,I12,I21)') a, b, c, d
    write(*,'(I21)') a + d
    write(*,'(I12)') int(a, i4) * b
    write(*,'(I21)') int(c, i8) * 4_i8
    write(*,'(I21)') d / int(b, i8)
    write(*,'(I21)') mod(d, int(c, i8))
    write(*,'(I12)') abs(a) + abs(b)
    write(*,'(I5)') abs(a)
    write(*,'(I21)') -d - 807_i8
    a2 = (/ 1_i1, -2_i1, 127_i1 /)
    b2 = a2 * 200_i2
    write(*,'(3I7)') b2
    d2 = b2 * 1000000000_i8
    write(*,'(3I21)') d2
    write(*,'(I21,I21)') maxval(d2), minval(d2)
    write(*,'(I21)') sum(d2)
    write(*,'(I21)') product(int(a2, i8) * 3_i8)
    write(*,'(I6)') sum(a2)
    write(*,'(I6)') kind(sum(a2))
    fact = 1
    do k = 1, 20
      fact = fact * k
    end do
    write(*,'(I21)') fact
    r = real(fact, 8)
    write(*,'(ES24.16)') r
    write(*,'(I21)') int(r / 3.0d0, i8)
    write(*,'(I21)') 2_i8**62 + (2_i8**62 - 1)
    write(*,'(I12)') 3_i4**19
    write(*,'(I7)') (-2_i2)**15
    write(*,'(I5)') (-2_i1)**7
    write(*,'(I21)') ishft(1_i8, 40) + ibset(0_i8, 33)
    write(*,'(I21)') iand(d, 4095_i8) + ior(int(a, i8), 0_i8)
    write(*,'(I21)') ieor(not(0_i8), 255_i8)
    write(*,'(3I5)') int(a2(2), i2), int(b2(3) / 1000, i1), int(120, i1) / 3
    write(*,'(I21)') huge(d) - huge(c)
    write(*,'(I21)') -huge(d) - 1_i8
    write(*,'(2I21)') max(d, int(c, i8), 5_i8), min(a, -127_i1) + 0_i8
    write(*,'(I5,I5,I5,I5)') kind(a + b), kind(b * c), kind(c - d), kind(a / a)
    write(*,'(I21)') d - (d / 1000_i8) * 1000_i8
    write(*,'(I21)') dim(d, d - 5_i8)
    write(*,'(I21,I21)') sign(d, -1_i8), sign(5_i8, 0_i8)
    write(*,'(I21)') modulo(-d, 1000_i8)
    write(*,'(I12)') int(-2.5e9_8 / 2, i4)
    write(*,'(I21)') nint(-9.2233720368547e18_8, i8)
    write(*,'(I21)') int(4.5e15_8, i8) + 1_i8
  end subroutine kinds_part
end program e2e_bit_model_kind_edges
