! Invariant movement under pre-execution and reordered evaluation
! (-Kpreex -Keval): guarded divisions and square roots, conditional loads
! and divisions by invariants, constants and one temporary.
subroutine guards(n, j, k, x, y, m, a)
  implicit none
  integer, intent(in) :: n, j, k
  real, intent(in) :: x, y
  integer, intent(out) :: m(n)
  real, intent(out) :: a(n, 3)
  integer :: i
  do i = 1, n
    m(i) = -i
    if (k /= 0) m(i) = j / k
    if (mod(i, 2) == 0) m(i) = m(i) + j / 3
    a(i, 1) = 0.0
    if (x /= 0.0) a(i, 1) = real(i) / x
    a(i, 3) = real(i)
    if (i > 2) a(i, 3) = a(i, 3) * x + y
  end do
  do i = 1, n
    a(i, 2) = 0.0
    if (y > 0.0) a(i, 2) = sqrt(y)
  end do
end subroutine guards

subroutine quotients(n, b, s, t, r)
  implicit none
  integer, intent(in) :: n
  real, intent(in) :: b(n), s
  real(8), intent(in) :: t
  real, intent(out) :: r(n, 4)
  integer :: i
  real :: q
  do i = 1, n
    r(i, 1) = b(i) / s
    r(i, 2) = b(i) / 4.0
    q = b(i) + 1.0
    r(i, 3) = b(i) / q + 1.0 / q + 2.0 / q
    r(i, 4) = 0.0
    if (b(i) > 2.0) r(i, 4) = real(dble(b(i)) / t)
  end do
end subroutine quotients

program loop_scalar_invariants_preex
  implicit none
  integer :: m(5)
  real :: a(5, 3), b(5), r(5, 4)
  call guards(5, 7, 0, 0.0, -1.0, m, a)
  print '(5I4)', m
  print '(5F9.4)', a
  call guards(5, 7, 2, 0.5, 4.0, m, a)
  print '(5I4)', m
  print '(5F9.4)', a
  b = (/ 1.0, 2.0, 3.0, 6.0, 12.0 /)
  call quotients(5, b, 3.0, 8.0d0, r)
  print '(5F10.5)', r
  call quotients(0, b, 0.0, 0.0d0, r)
  print '(5F10.5)', r(:, 1)
end program loop_scalar_invariants_preex
