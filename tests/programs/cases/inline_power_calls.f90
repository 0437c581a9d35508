! Real powers with half-integer exponents and complex powers with small
! integral exponents, against the values of the run-time routines.
program inline_power_calls
  implicit none
  real :: x, y(6)
  real(8) :: d
  complex :: z, w
  integer :: i
  real :: xs(4) = (/ 0.25, 1.0, 2.0, 3.5 /)

  do i = 1, 4
    x = xs(i)
    y(1) = x**0.5
    y(2) = x**1.5
    y(3) = x**4.5
    y(4) = x**9.5
    y(5) = x**10.5
    y(6) = x**2.5
    write (*, '(6es14.5)') y
  end do
  d = 1.75d0
  write (*, '(es20.10)') d**2.5d0
  ! A negative base: the root of a negative value.
  x = -2.0
  y(1) = x**0.5
  y(2) = x**4.5
  write (*, '(2l3)') y(1) /= y(1), y(2) /= y(2)
  x = 0.0
  write (*, '(2es14.5)') x**0.5, x**3.5

  z = (1.5, -0.5)
  w = z**(0.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(1.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(2.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(3.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(4.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(5.0, 0.0)
  write (*, '(2f12.5)') w
  w = z**(6.0, 0.0)
  write (*, '(2f12.4)') w
  w = z**(2.0, 1.0)
  write (*, '(2f12.5)') w
  call dummy_base(z)
contains
  subroutine dummy_base(v)
    complex, intent(in) :: v
    write (*, '(2f12.5)') v**(3.0, 0.0)
    write (*, '(2f12.5)') v**5_8
  end subroutine
end program
