! Default INTEGER entities and literals mapped to INTEGER(8) by an option
! (as gfortran -fdefault-integer-8): values past INTEGER(4)'s range.
program mapped_default_integer
  implicit none
  integer :: i, a(3), n
  integer(4) :: j
  i = huge(i)
  j = huge(j)
  a = (/ 2147483647, 3, -5 /)
  n = a(1) * 4 + 1
  print '(5i3)', kind(i), kind(j), kind(a), kind(1), kind(n)
  print '(i22)', i, j, n, a(1) + a(2)
  print '(i22)', ishft(1, 40), iand(n, 255), mod(n, 1000000007)
  print '(i22)', sum(a) * 1000000000, product(a) / 7
  print '(i22)', twice(3000000000)
contains
  integer function twice(x)
    integer, intent(in) :: x
    twice = 2 * x
  end function
end program
