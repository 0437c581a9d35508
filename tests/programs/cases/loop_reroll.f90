! Hand-unrolled loops: sums of like groups with steps 2 to 4 (rerolled),
! and near misses that stay as written (step 1, elements apart, a group of
! another shape, the sum read inside the groups, fewer groups than the step).
program loop_reroll
  implicit none
  integer :: a(200), b(200), i, s, s2, s3, s4, s5, s6, s7, n
  real :: x(200), t
  do i = 1, 200
    a(i) = mod(7 * i, 31) - 15
    b(i) = mod(3 * i, 11)
    x(i) = real(mod(i, 9)) * 0.5
  end do
  s = 0
  do i = 1, 200, 4
    s = s + a(i) + a(i+1) + a(i+2) + a(i+3)
  end do
  print '(a, i8)', 'step 4 groups:', s
  s2 = 5
  do i = 2, 199, 3
    s2 = s2 + a(i) * b(i) + a(i+1) * b(i+1) + a(i+2) * b(i+2)
  end do
  print '(a, i8)', 'step 3 products:', s2
  s3 = 0
  do i = 1, 199, 2
    s3 = s3 + (a(i) - b(i)) + (a(i+1) - b(i+1))
  end do
  print '(a, i8)', 'step 2 differences:', s3
  ! The DO variable's final value is the written loop's.
  print '(a, i8)', 'final index:', i
  s4 = 0
  do i = 1, 100, 4
    s4 = s4 + a(i) + a(i+2) + a(i+4) + a(i+6)
  end do
  print '(a, i8)', 'elements apart:', s4
  s5 = 0
  do i = 1, 100, 4
    s5 = s5 + a(i) + a(i+1) + 2*a(i+2) + a(i+3)
  end do
  print '(a, i8)', 'another shape:', s5
  s6 = 1
  do i = 1, 20, 2
    s6 = s6 + mod(a(i)*s6, 1000) + mod(a(i+1)*s6, 1000)
  end do
  print '(a, i8)', 'sum read inside:', s6
  s7 = 0
  do i = 1, 100, 4
    s7 = s7 + a(i) + a(i+1)
  end do
  print '(a, i8)', 'fewer groups:', s7
  t = 0.0
  do i = 1, 200, 2
    t = t + x(i) + x(i+1)
  end do
  print '(a, f12.3)', 'real sum:', t
  n = 0
  call sums(a, 200, n)
  print '(a, i8)', 'dummy sum:', n
  call zero_based(a, n)
  print '(a, i8)', 'zero-based:', n
end program loop_reroll

! The elements of a zero-based array share one index value.
subroutine zero_based(w, total)
  integer, intent(in) :: w(0:199)
  integer, intent(out) :: total
  integer :: k, acc
  acc = 0
  do k = 0, 195, 4
    acc = acc + w(k) + w(k+1) + w(k+2) + w(k+3)
  end do
  total = acc
end subroutine zero_based

subroutine sums(v, m, total)
    integer, intent(in) :: m, v(m)
    integer, intent(inout) :: total
    integer :: k, acc
    acc = 0
    do k = 1, 160, 4
      acc = acc + v(k) + v(k+1) + v(k+2) + v(k+3)
    end do
    do k = 1, 40, 4
      total = total + v(k) + v(k+1) + v(k+2) + v(k+3)
    end do
    total = total + acc
end subroutine sums
