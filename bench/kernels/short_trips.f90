! Inner loops of trip counts 3 and 4 inside an outer loop of 10^5
! iterations, and a sum over a loop whose count is known at run time.
subroutine kernel(a, b, c, x, n, s)
  integer, intent(in) :: n
  real(8), intent(inout) :: a(4, n), b(3, n)
  real(8), intent(in) :: c(4), x(n)
  real(8), intent(out) :: s
  integer :: i, j
  do j = 1, n
    do i = 1, 4
      a(i, j) = a(i, j) * 0.5d0 + c(i)
    end do
    do i = 1, 3
      b(i, j) = b(i, j) + a(i + 1, j)
    end do
  end do
  s = 0
  do j = 1, n
    s = s + x(j)
  end do
end subroutine kernel

program short_trips
  integer, parameter :: n = 100000
  real(8), allocatable :: a(:, :), b(:, :), x(:)
  real(8) :: c(4), s, t
  integer :: r, j
  allocate (a(4, n), b(3, n), x(n))
  a = 1
  b = 0
  c = (/ 0.25d0, 0.5d0, 0.75d0, 1d0 /)
  do j = 1, n
    x(j) = mod(j, 7) * 0.125d0
  end do
  t = 0
  do r = 1, 20
    call kernel(a, b, c, x, n, s)
    t = t + s
  end do
  print '(3f20.6)', sum(a), sum(b), t
end program short_trips
