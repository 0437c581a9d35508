! An indexed store with stride arithmetic.
subroutine kernel(a, n, m)
  integer, intent(in) :: n, m
  real, intent(inout) :: a(n * m)
  integer :: i
  do i = 1, n
    a((i - 1) * m + 1) = a((i - 1) * m + 1) + i
  end do
end subroutine kernel

program stride_store
  integer, parameter :: n = 50000, m = 4
  real :: a(n * m)
  integer :: r
  a = 0
  do r = 1, 300
    call kernel(a, n, m)
  end do
  print '(f20.1)', sum(dble(a))
end program stride_store
