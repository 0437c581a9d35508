! Helper calls the peephole step rewrites (this case is compiled with
! -Keval and the "fmath" word): SQRT and SQRT of EXP, IBITS of constant
! lengths, double-precision helpers of REAL(4) values, and comparisons of
! one-character strings, constants and substrings (codes above 127
! included).
program mpa_b_peephole_calls
  implicit none
  real :: x, s, e, q(4), p(6)
  real(kind=8) :: d
  real(kind=16) :: h
  integer :: i, k, m, bits(6)
  character :: c(5), w*6
  logical :: t(6)
  data q /2.25, 6.25, 12.25, 0.0625/
  s = 0.0
  d = 0.0d0
  h = 0.0_16
  do i = 1, 4
    s = s + sqrt(q(i))
    d = d + sqrt(dble(q(i)) * 4.0d0)
    h = h + sqrt(real(q(i), 16))
  end do
  print '(f10.4, f12.6, f12.6)', s, d, h
  e = 0.0
  do i = -2, 3
    x = real(i)
    e = e + sqrt(exp(x))
  end do
  print '(f10.3)', e
  do i = 1, 3
    p = q(i) * (/ 1.0, 0.5, 2.0, 4.0, 8.0, -1.0 /)
    print '(3f10.4)', real(sqrt(dble(p(1)))), real(sin(dble(p(2)))), real(exp(dble(p(3))))
    print '(3f10.4)', real(log(dble(p(4)))), real(log10(dble(p(5)))), real(abs(dble(p(6))))
  end do
  m = 0
  do i = 1, 6
    k = i * 1234567 + 89
    bits(1) = ibits(k, 2, 5)
    bits(2) = ibits(k, 0, 32)
    bits(3) = ibits(k, i, 0)
    bits(4) = ibits(k, i + 3, 7)
    bits(5) = ibits(-k, 31, 1)
    bits(6) = ibits(k, 8, 24)
    print '(6i12)', bits
  end do
  c = (/ 'a', 'b', achar(200), 'a', ' ' /)
  do i = 1, 4
    t(1) = c(i) < c(i + 1)
    t(2) = c(i) <= c(i + 1)
    t(3) = c(i) == c(i + 1)
    t(4) = c(i) >= c(i + 1)
    t(5) = c(i) > c(i + 1)
    t(6) = c(i) /= c(i + 1)
    print '(6l2)', t
  end do
  w = 'q' // achar(128) // 'abcd'
  do i = 1, 4
    t(1) = c(i) < 'b'
    t(2) = 'b' >= c(i)
    t(3) = w(i:i) > w(i+1:i+1)
    t(4) = c(i) /= w(i:i)
    print '(4l2)', t(1:4)
  end do
end program mpa_b_peephole_calls
