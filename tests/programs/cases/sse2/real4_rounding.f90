! REAL(4) arithmetic rounded as stored: with x = 2**24, (x + 1) - x is 0
! in single precision, and ten terms of 0.1 sum to 1.00000012.
program real4_rounding
  implicit none
  real :: x, z, y, s, t
  integer :: i
  call values(x, z, t)
  y = (x + z) - x
  print '(f12.8)', y
  s = 0.0
  do i = 1, 10
    s = s + t
  end do
  print '(f12.8)', s
  print '(f12.8)', (s - 1.0) * 1.0e6
contains
  subroutine values(a, b, c)
    real, intent(out) :: a, b, c
    a = 2.0**24
    b = 1.0
    c = 0.1
  end subroutine values
end program real4_rounding
