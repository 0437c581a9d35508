! Loop-invariant movement, reciprocal multiplication and dead stores:
! results that must not change with optimization.
module lsi_data
  implicit none
  real, target :: shared_t
end module lsi_data

subroutine nest(n, m, a, b, x, y)
  implicit none
  integer, intent(in) :: n, m
  real, intent(out) :: a(n, m)
  real, intent(in) :: b(n), x, y
  integer :: i, j
  do j = 1, m
    do i = 1, n
      a(i, j) = x * y + real(j) * x + b(i)
      if (b(i) > 2.0) a(i, j) = a(i, j) + x * y
    end do
  end do
end subroutine nest

subroutine zero_trip(n, k, b, c, s)
  implicit none
  integer, intent(in) :: n, k
  real, intent(in) :: b(*), s
  real, intent(inout) :: c(*)
  integer :: i
  do i = 1, n
    c(i) = b(k) / s + c(i)
  end do
end subroutine zero_trip

subroutine guarded(n, j, k, m, x, a, b)
  implicit none
  integer, intent(in) :: n, j, k
  integer, intent(out) :: m(n)
  real, intent(in) :: x, b(n)
  real, intent(out) :: a(n)
  integer :: i
  do i = 1, n
    m(i) = i
    if (k /= 0) m(i) = j / k
    a(i) = b(i)
    if (x /= 0.0) a(i) = b(i) + 1.0 / x
  end do
end subroutine guarded

subroutine divisions(n, k, j, m, z, w, s, c, r)
  implicit none
  integer, intent(in) :: n, k(n), j
  integer, intent(out) :: m(n)
  complex, intent(in) :: z(n), w
  complex, intent(out) :: c(n)
  real, intent(in) :: s
  real, intent(out) :: r(n, 3)
  real, parameter :: zero = 0.0
  integer :: i
  do i = 1, n
    c(i) = z(i) / w
  end do
  do i = 1, n
    m(i) = k(i) / j
    r(i, 1) = real(k(i)) / s
    r(i, 2) = real(k(i)) / 4.0
    r(i, 3) = real(k(i)) / zero
  end do
end subroutine divisions

subroutine stores(n, x, y, a)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: x, y(n), a(0:n + 1)
  integer :: i, k
  k = 0
  do i = 1, n
    x = real(i)
    y(i) = x + 1.0
    x = 2.0 * real(i)
    a(k) = 0.0
    k = k + 1
    a(k) = 1.0
    a(i) = a(i)
  end do
end subroutine stores

subroutine through_pointer(n, s)
  use lsi_data
  implicit none
  integer, intent(in) :: n
  real, intent(out) :: s
  real, pointer :: p
  integer :: i
  p => shared_t
  s = 0.0
  do i = 1, n
    shared_t = real(i)
    s = s + p
    shared_t = 0.5
    p = 2.0 * real(i)
    s = s + shared_t
    shared_t = 0.25
  end do
  s = s + p
end subroutine through_pointer

subroutine round_trip(n, x)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: x(n)
  integer :: i
  do i = 1, n
    x(i) = real(dble(x(i)))
  end do
end subroutine round_trip

program loop_scalar_invariants
  implicit none
  real :: a(4, 3), b(4), c(5), x, s, y(3), st(0:4), rr(4, 3), rt(3)
  integer :: m(4), mk(4), kk(4)
  complex :: z(4), cz(4)
  b = (/ 1.0, 2.0, 3.0, 4.0 /)
  call nest(4, 3, a, b, 1.5, 2.0)
  print '(4F10.4)', a
  c = 7.0
  call zero_trip(0, 1000000, b, c, 2.0)
  print '(5F8.3)', c
  call zero_trip(3, 2, b, c, 4.0)
  print '(5F8.3)', c
  call guarded(4, 7, 0, m, 0.0, c, b)
  print '(4I4, 4F8.3)', m, c(1:4)
  call guarded(4, 7, 2, m, 0.5, c, b)
  print '(4I4, 4F8.3)', m, c(1:4)
  kk = (/ 7, -7, 9, 12 /)
  z = (/ (1.0, 2.0), (3.0, -1.0), (0.5, 0.5), (-2.0, 4.0) /)
  call divisions(4, kk, 2, mk, z, (0.0, 2.0), 3.0, cz, rr)
  print '(4I4)', mk
  print '(8F9.4)', cz
  print '(4F10.5)', rr(:, 1:2)
  print '(4L2)', rr(:, 3) > huge(1.0)
  st = -1.0
  call stores(3, x, y, st)
  print '(F6.2, 3F6.2, 5F6.2)', x, y, st
  call through_pointer(3, s)
  print '(F8.3)', s
  rt = (/ 0.1, 1.0 / 3.0, 2.5e-7 /)
  call round_trip(3, rt)
  print '(3ES16.8)', rt
end program loop_scalar_invariants
