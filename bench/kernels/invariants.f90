! A loop with invariant expressions.
subroutine kernel(a, b, n, x, y)
  integer, intent(in) :: n
  real(8), intent(in) :: b(n), x, y
  real(8), intent(out) :: a(n)
  integer :: i
  do i = 1, n
    a(i) = b(i) * (x * y + 1.0d0) + (x - y) / (x + y)
  end do
end subroutine kernel

program invariants
  integer, parameter :: n = 100000
  real(8) :: a(n), b(n), t
  integer :: i, r
  do i = 1, n
    b(i) = mod(i, 5) * 0.5d0
  end do
  t = 0
  do r = 1, 300
    call kernel(a, b, n, 1.5d0 + r * 1.0d-3, 0.25d0)
    t = t + a(1 + mod(r, n))
  end do
  print '(f20.6)', t
end program invariants
