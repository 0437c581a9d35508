! REAL(8) and REAL(4) locals carried through a loop: a compensated sum and
! a recurrence. Run also with -KSSE2, where REAL locals become register values.
subroutine kernel(a, n, s, p)
  integer, intent(in) :: n
  real(8), intent(in) :: a(n)
  real(8), intent(out) :: s
  real, intent(out) :: p
  real(8) :: c, y, t
  real :: q
  integer :: i
  s = 0
  c = 0
  q = 1
  do i = 1, n
    y = a(i) - c
    t = s + y
    c = (t - s) - y
    s = t
    q = q * 0.999 + 0.001
  end do
  p = q
end subroutine kernel

program real_locals
  integer, parameter :: n = 100000
  real(8) :: a(n), s, t
  real :: p, u
  integer :: i, r
  do i = 1, n
    a(i) = 1.0d0 / i
  end do
  t = 0
  u = 0
  do r = 1, 200
    call kernel(a, n, s, p)
    t = t + s
    u = u + p
  end do
  print '(f20.10, f12.6)', t, u
end program real_locals
