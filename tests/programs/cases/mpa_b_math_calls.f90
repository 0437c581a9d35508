! Helper calls the peephole step leaves alone without -Keval: SQRT of EXP,
! and ABS, SQRT and IBITS whose values must not change.
program mpa_b_math_calls
  implicit none
  real :: x, s
  real(kind=8) :: d
  integer :: i, k
  s = 0.0
  d = 0.0d0
  k = 0
  do i = 1, 8
    x = real(i) * 0.75 - 2.0
    s = s + sqrt(exp(x)) + abs(x)
    d = d + sqrt(exp(dble(x)))
    k = k + ibits(i * 37, 2, 5) + ibits(i, 0, 32)
  end do
  print '(f12.5, f14.8, i8)', s, d, k
end program mpa_b_math_calls
