! REAL exponents without -Keval stay power calls; INTEGER and COMPLEX ones
! are expanded as the language requires. Values as gfortran prints them.
program inline_real_powers
  implicit none
  real :: x, y(3)
  double precision :: d
  integer :: i, n
  complex :: z
  x = 2.0
  d = 1.5d0
  y = (/ 4.5, 9.5, 10.5 /)
  do i = 1, 3
    print '(a, f14.4)', 'x**y:', x ** y(i)
  end do
  print '(a, f14.6)', 'd**2.5:', d ** 2.5d0
  n = 5
  print '(a, f14.4)', 'x**n:', x ** n
  z = (1.0, 1.0)
  print '(a, 2f10.4)', 'z**3:', z ** 3
  print '(a, f14.6)', 'x**0.5:', x ** 0.5
end program inline_real_powers
