! Bit intrinsics of INTEGER(1), (2), (4) and (8), folded from constants and
! computed from values read at run time: both rows of each pair agree.
program bit_kinds_table
  implicit none
  integer(1) :: a1, b1
  integer(2) :: a2, b2
  integer(4) :: a4, b4
  integer(8) :: a8, b8
  integer :: s, i, n
  integer, parameter :: sh(9) = (/ -8, -7, -3, -1, 0, 1, 3, 7, 8 /)
  character(len=64) :: buf
  buf = '-77 53 -1 0 0'
  read (buf, *) a4, b4, s, i, n
  a1 = int(a4, 1); b1 = int(b4, 1); a2 = int(a4, 2) * 300_2; b2 = int(b4, 2)
  a8 = int(a4, 8) * 12345678901_8; b8 = b4
  ! constants
  print '(3i5)', iand(-77_1, 53_1), ior(-77_1, 53_1), ieor(-77_1, 53_1)
  print '(3i8)', iand(-23100_2, 53_2), ior(-23100_2, 53_2), ieor(-23100_2, 53_2)
  print '(3i22)', iand(-950617283377_8, 53_8), ior(-950617283377_8, 53_8), ieor(-950617283377_8, 53_8)
  print '(4i22)', not(-77_1), not(-23100_2), not(-77), not(-950617283377_8)
  ! runtime
  print '(3i5)', iand(a1, b1), ior(a1, b1), ieor(a1, b1)
  print '(3i8)', iand(a2, b2), ior(a2, b2), ieor(a2, b2)
  print '(3i22)', iand(a8, b8), ior(a8, b8), ieor(a8, b8)
  print '(4i22)', not(a1), not(a2), not(a4), not(a8)
  ! ishft all kinds, all shifts
  print '(9i5)', (ishft(-77_1, sh(i)), i = 1, 9)
  print '(9i5)', (ishft(a1, sh(i) + s - s), i = 1, 9)
  print '(9i7)', (ishft(-23100_2, 2*sh(i)), i = 1, 9)
  print '(9i7)', (ishft(a2, 2*sh(i) + n), i = 1, 9)
  print '(9i12)', (ishft(-77, 4*sh(i)), i = 1, 9)
  print '(9i12)', (ishft(a4, 4*sh(i) + n), i = 1, 9)
  print '(9i21)', (ishft(-950617283377_8, 8*sh(i)), i = 1, 9)
  print '(9i21)', (ishft(a8, 8*sh(i) + n), i = 1, 9)
  print '(4i5)', ishft(-77_1, 8), ishft(-77_1, -8), ishft(a1, 8+n), ishft(a1, -8+n)
  print '(4i22)', ishft(-77_8, 64), ishft(-77_8, -64), ishft(b8-78, 64+n), ishft(b8-78, -64+n)
  ! ishftc
  print '(9i5)', (ishftc(-77_1, sh(i)), i = 1, 9)
  print '(9i5)', (ishftc(a1, sh(i) + n), i = 1, 9)
  print '(9i7)', (ishftc(-23100_2, 2*sh(i)), i = 1, 9)
  print '(9i7)', (ishftc(a2, 2*sh(i) + n), i = 1, 9)
  print '(9i12)', (ishftc(-77, 4*sh(i)), i = 1, 9)
  print '(9i12)', (ishftc(a4, 4*sh(i) + n), i = 1, 9)
  print '(9i21)', (ishftc(-950617283377_8, 8*sh(i)), i = 1, 9)
  print '(9i21)', (ishftc(a8, 8*sh(i) + n), i = 1, 9)
  ! ishftc with size=
  print '(7i5)', (ishftc(-77_1, sh(i), 3), i = 3, 7)
  print '(7i5)', (ishftc(a1, sh(i)+n, 3+n), i = 3, 7)
  print '(7i7)', (ishftc(-23100_2, sh(i), 9), i = 1, 9)
  print '(7i7)', (ishftc(a2, sh(i)+n, 9+n), i = 1, 9)
  print '(7i12)', (ishftc(-77, sh(i), 32), i = 1, 9)
  print '(7i12)', (ishftc(a4, sh(i)+n, 32+n), i = 1, 9)
  print '(7i12)', (ishftc(-77, sh(i), 1), i = 4, 6)
  print '(7i12)', (ishftc(a4, sh(i)+n, 1+n), i = 4, 6)
  print '(9i21)', (ishftc(-950617283377_8, sh(i), 63), i = 1, 9)
  print '(9i21)', (ishftc(a8, sh(i)+n, 63+n), i = 1, 9)
  print '(9i21)', (ishftc(-950617283377_8, sh(i)*8, 64), i = 1, 9)
  print '(9i21)', (ishftc(a8, sh(i)*8+n, 64+n), i = 1, 9)
  print '(9i21)', (ishftc(-950617283377_8, sh(i), 33), i = 1, 9)
  print '(9i21)', (ishftc(a8, sh(i)+n, 33+n), i = 1, 9)
  ! ibits at top
  print '(6i6)', ibits(-77_1, 7, 1), ibits(-77_1, 0, 8), ibits(-77_1, 4, &
       4), ibits(a1, 7+n, 1), ibits(a1, n, 8+n), ibits(a1, 4+n, 4)
  print '(6i8)', ibits(-23100_2, 15, 1), ibits(-23100_2, 0, 16), ibits(-23100_2, &
       8, 8), ibits(a2, 15+n, 1), ibits(a2, n, 16+n), ibits(a2, 8, 8+n)
  print '(6i12)', ibits(-77, 31, 1), ibits(-77, 0, 32), ibits(-77, 1, 31), &
       ibits(a4, 31+n, 1), ibits(a4, n, 32+n), ibits(a4, 1+n, 31)
  print '(4i21)', ibits(-950617283377_8, 63, 1), ibits(-950617283377_8, &
       0, 64), ibits(-950617283377_8, 1, 63), ibits(-950617283377_8, 30, 34)
  print '(4i21)', ibits(a8, 63+n, 1), ibits(a8, n, 64+n), ibits(a8, 1, 63+n), ibits(a8, 30+n, 34)
  print '(4i21)', ibits(a8, 0, n), ibits(a4, 5, n), ibits(a2, 5, n), ibits(a1, 5, n)
  ! btest, ibset, ibclr top bits
  print '(8l2)', btest(-77_1, 7), btest(a1, 7+n), btest(-23100_2, 15), btest(a2, 15+n), &
       btest(-77, 31), btest(a4, 31+n), btest(-950617283377_8, 63), btest(a8, 63+n)
  print '(8l2)', btest(-77_1, 1), btest(a1, 1+n), btest(-23100_2, 2), btest(a2, 2+n), &
       btest(-77, 33-2), btest(a4, 3+n), btest(-950617283377_8, 40), btest(a8, 40+n)
  print '(4i22)', ibset(0_1, 7), ibset(0_2, 15), ibset(0, 31), ibset(0_8, 63)
  print '(4i22)', ibset(b1*0, 7+n), ibset(b2*0, 15+n), ibset(b4*0, 31+n), ibset(b8*0, 63+n)
  print '(4i22)', ibclr(-1_1, 7), ibclr(-1_2, 15), ibclr(-1, 31), ibclr(-1_8, 63)
  print '(4i22)', ibclr(s*1_1, 7+n), ibclr(s*1_2, 15+n), ibclr(s, 31+n), ibclr(s*1_8, 63+n)
  print '(4i22)', ibset(0_8, 32), ibclr(-1_8, 32), ibset(b8*0, 32+n), ibclr(s*1_8, 32+n)
  call mv()
contains
  subroutine mv()
    integer :: w, k
    integer(8) :: w8
    integer(1) :: w1
    integer(2) :: w2
    integer :: from(3)
    w = 305419896
    call mvbits(w, 0, 16, w, 8)
    print '(z8.8)', w
    w = 305419896
    call mvbits(w, 8+n, 16, w, 0)
    print '(z8.8)', w
    w = 305419896
    call mvbits(w, 0, 32+n, w, 0)
    print '(z8.8)', w
    w = 305419896
    call mvbits(w, 4, 0+n, w, 0)
    print '(z8.8)', w
    w = -1
    call mvbits(0, 31, 1+n, w, 31)
    print '(z8.8)', w
    w8 = -2_8
    call mvbits(w8, 0, 32+n, w8, 32)
    print '(z16.16)', w8
    w8 = 81985529216486895_8
    call mvbits(w8, 60, 4+n, w8, 0)
    print '(z16.16)', w8
    w8 = 81985529216486895_8
    call mvbits(w8, 0, 64, w8, 0)
    print '(z16.16)', w8
    w8 = 0
    call mvbits(-1_8, 0, 1+n, w8, 63)
    print '(z16.16)', w8
    w1 = 0
    call mvbits(a1, 0, 8, w1, 0)
    print '(i5)', w1
    w1 = 0
    call mvbits(-1_1, 0, 1, w1, 7+n)
    print '(i5)', w1
    w2 = 0
    call mvbits(a2, 8, 8, w2, 0)
    print '(i7)', w2
    w2 = 0
    call mvbits(-1_2, 3, 1, w2, 15+n)
    print '(i7)', w2
    from = (/ 1, 2, 3 /)
    call mvbits(from, 0, 2, from, 2+n)
    print '(3i4)', from
  end subroutine
end program
