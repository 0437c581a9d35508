! DO loops whose start value begins with a parenthesis or a function
! reference and goes on.
program do_start_expressions
  implicit none
  integer :: i, k, n, s
  n = 3
  s = 0
  do k = (n+1)*2, 20, 4
    s = s + k
  end do
  print '(I4)', s
  do i = max(n, 1) - 1, 5
    s = s + i
  end do
  print '(I4)', s
  do i = (n), 1, -1
    s = s - i
  end do
  print '(I4)', s
end program
