module module_large_constant_bounds_m
  integer, parameter :: big(300) = (/ (mod(i*7, 11) + 1, i = 1, 300) /)
  integer, parameter :: grid(20, 20) = reshape((/ (mod(i, 13), i = 1, 400) /), (/ 20, 20 /))
  integer, parameter :: huge_table(0:1499) = (/ (mod(i*31, 17), i = 0, 1499) /)
contains
  function f(n) result(r)
    integer, intent(in) :: n
    integer :: r(big(n))
    integer :: i
    r = (/ (i, i = 1, big(n)) /)
  end function
  function g(i, j) result(r)
    integer, intent(in) :: i, j
    integer :: r(grid(i, j))
    r = i
  end function
  function h(n) result(r)
    integer, intent(in) :: n
    integer :: r(big(n) + big(n+1) + big(n+2) + big(n+3) + big(n+4))
    r = 1
  end function
  function c(n) result(r)
    integer, intent(in) :: n
    character(len=big(n)) :: r
    r = repeat('z', big(n))
  end function
  function t(n) result(r)
    integer, intent(in) :: n
    integer :: r(huge_table(n):huge_table(n) + huge_table(1499 - n) + huge_table(n / 2))
    r = 0
  end function
end module
program module_large_constant_bounds
  use module_large_constant_bounds_m
  integer :: n
  do n = 1, 300, 37
    print '(3(1x,i0))', n, size(f(n)), sum(f(n))
  end do
  print '(5(1x,i0))', size(g(3, 4)), size(g(20, 20)), size(h(7)), size(h(290)), len(c(299))
  do n = 0, 1499, 271
    print '(3(1x,i0))', n, lbound(t(n)), size(t(n))
  end do
end program
