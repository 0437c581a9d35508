! A range test in a loop: counts the values outside 1..10.
subroutine kernel(k, n, c)
  integer, intent(in) :: n, k(n)
  integer, intent(out) :: c
  integer :: i
  c = 0
  do i = 1, n
    if (k(i) < 1 .or. k(i) > 10) c = c + 1
  end do
end subroutine kernel

program range_test
  integer, parameter :: n = 100000
  integer :: k(n), i, r, c, t
  do i = 1, n
    k(i) = mod(i * 7, 23) - 5
  end do
  t = 0
  do r = 1, 300
    call kernel(k, n, c)
    t = t + c
  end do
  print '(i12)', t
end program range_test
