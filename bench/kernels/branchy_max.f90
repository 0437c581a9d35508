! A loop finding the largest value by a branch.
subroutine kernel(a, n, m)
  integer, intent(in) :: n
  integer, intent(in) :: a(n)
  integer, intent(out) :: m
  integer :: i
  m = a(1)
  do i = 2, n
    if (a(i) > m) m = a(i)
  end do
end subroutine kernel

program branchy_max
  integer, parameter :: n = 100000
  integer :: a(n), i, r, m, t
  t = 0
  do r = 1, 300
    do i = 1, n
      a(i) = mod(i * 37 + r, 1009)
    end do
    call kernel(a, n, m)
    t = t + m
  end do
  print '(i12)', t
end program branchy_max
