! Complex divisions in loops, by constants and by variables.
module lscd_helpers
contains
  subroutine by_constant(n, x, z, w)
    integer n, i
    complex(8) x(n), z(n), w(n)
    do i = 1, n
      z(i) = x(i) / (3.0d0, 4.0d0)
      w(i) = x(i) / (4.0d0, -3.0d0)
    end do
  end subroutine
  subroutine by_constant4(n, x, z)
    integer n, i
    complex x(n), z(n)
    do i = 1, n
      z(i) = x(i) / (0.5, 2.0)
    end do
  end subroutine
  subroutine by_variable(n, x, y, z)
    integer n, i
    complex(8) x(n), y(n), z(n)
    do i = 1, n
      z(i) = x(i) / y(i)
    end do
  end subroutine
end module

program loop_scalar_complex_division
  use lscd_helpers
  implicit none
  complex(8) x(4), y(4), z(4), w(4)
  complex x4(3), z4(3)
  integer i
  x = (/ (25d0, 50d0), (3d0, 4d0), (-7d0, 1d0), (0d0, 0d0) /)
  call by_constant(4, x, z, w)
  do i = 1, 4
    print '(4f12.6)', z(i), w(i)
  end do
  x = (/ (1d0, 2d0), (0.1d0, -0.3d0), (123.456d0, 7.5d0), (-2d0, -1d0) /)
  call by_constant(4, x, z, w)
  do i = 1, 4
    print '(4z17.16)', transfer(real(z(i)), 0_8), transfer(aimag(z(i)), 0_8), &
      transfer(real(w(i)), 0_8), transfer(aimag(w(i)), 0_8)
  end do
  x4 = (/ (1.0, 2.0), (4.25, -8.5), (0.0, 1.0) /)
  call by_constant4(3, x4, z4)
  do i = 1, 3
    print '(2z9.8)', transfer(real(z4(i)), 0), transfer(aimag(z4(i)), 0)
  end do
  x = (/ (8d0, 4d0), (1d0, 1d0), (6d0, -2d0), (5d0, 0d0) /)
  y = (/ (2d0, 0d0), (1d0, 1d0), (0d0, 2d0), (1d0, 2d0) /)
  call by_variable(4, x, y, z)
  do i = 1, 4
    print '(2f12.6)', z(i)
  end do
end program
