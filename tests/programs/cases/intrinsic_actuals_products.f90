! DPROD and QPROD passed as actual arguments: the dummy function gets
! the entry that multiplies the arguments it is called with in its result type.
program intrinsic_actuals_products
  implicit none
  intrinsic dprod, qprod
  call p2('DPROD', dprod, 1.1, 3.3)
  call q2('QPROD', qprod, 1.1d0, 3.3d0)
end program

subroutine p2(n, f, x, y)
  character(*) :: n
  double precision :: f
  real :: x, y
  write (*, '(a8, es24.15)') n, f(x, y)
end subroutine

subroutine q2(n, f, x, y)
  character(*) :: n
  real(16) :: f
  double precision :: x, y
  write (*, '(a8, es40.30)') n, f(x, y)
end subroutine
