! The stencil B(I) = A(I) + A(I+1).
subroutine kernel(a, b, n)
  integer, intent(in) :: n
  real, intent(in) :: a(n + 1)
  real, intent(out) :: b(n)
  integer :: i
  do i = 1, n
    b(i) = a(i) + a(i + 1)
  end do
end subroutine kernel

program stencil_pair
  integer, parameter :: n = 100000
  real :: a(n + 1), b(n)
  integer :: i, r
  do i = 1, n + 1
    a(i) = mod(i, 7)
  end do
  do r = 1, 300
    call kernel(a, b, n)
    a(1 + mod(r, n)) = b(1 + mod(r * 7, n)) * 0.5
  end do
  print '(f20.2)', sum(dble(b))
end program stencil_pair
