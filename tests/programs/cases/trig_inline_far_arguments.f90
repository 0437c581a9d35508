! SIN, COS and TAN (and SIN with COS of one argument, which optimized
! code computes together) beyond pi/4, far from zero and next to
! multiples of pi/2: the bits of each result against those of the
! library entry called through a dummy procedure, as a Z-edited
! exclusive or (zero when the bits agree), and the value; EXP of COMPLEX
! arguments whose imaginary parts lie far from zero.
module trig_far_lib
  implicit none
contains
  integer(8) function diff8(a, f, x)
    real(8), intent(in) :: a, x
    real(8), external :: f
    diff8 = ieor(transfer(a, 0_8), transfer(f(x), 0_8))
  end function diff8
  integer function diff4(a, f, x)
    real(4), intent(in) :: a, x
    real(4), external :: f
    diff4 = ieor(transfer(a, 0), transfer(f(x), 0))
  end function diff4
end module trig_far_lib

program trig_inline_far_arguments
  use trig_far_lib
  implicit none
  intrinsic dsin, dcos, dtan, sin, cos, tan
  real(8) :: d(13), r(3)
  real(4) :: s(8), q(3)
  complex(8) :: z(4)
  complex(4) :: y(3)
  integer :: i
  d = (/ 1.0d15, 3.14159265358979d0, 3.5d15, 6.283185307179586d0, 355.0d0, &
         1.5707963267948966d0, 100.0d0, -7.5d0, 0.5d0, -0.75d0, 1.0d10, -2.5d0, &
         4.71238898038469d0 /)
  d(2) = d(2) * 1.0d6
  s = (/ 6.2831855, 1000.0, -3.1415927, 2.0, 3.0e5, 0.25, 0.7853982, -1.5707964 /)
  do i = 1, size(d)
    r(1) = sin(d(i))
    r(2) = cos(d(i))
    r(3) = tan(d(i))
    write (*, '(es23.15, 3(1x, z1), 3es22.13)') d(i), diff8(r(1), dsin, d(i)), &
      diff8(r(2), dcos, d(i)), diff8(r(3), dtan, d(i)), r
  end do
  do i = 1, size(s)
    q(1) = sin(s(i))
    q(2) = cos(s(i))
    q(3) = tan(s(i))
    write (*, '(es15.7, 3(1x, z1), 3es15.6)') s(i), diff4(q(1), sin, s(i)), &
      diff4(q(2), cos, s(i)), diff4(q(3), tan, s(i)), q
  end do
  ! SIN alone and COS alone.
  do i = 1, size(d)
    r(1) = sin(d(i))
    write (*, '(z1)', advance='no') diff8(r(1), dsin, d(i))
  end do
  do i = 1, size(s)
    q(2) = cos(s(i))
    write (*, '(z1)', advance='no') diff4(q(2), cos, s(i))
  end do
  write (*, '()')
  z = (/ (0.5d0, 1.0d15), (-1.0d0, 355.0d0), (0.0d0, 0.5d0), (0.1d0, -7.5d0) /)
  z(4) = z(4) + (0.0d0, 1.0d0) * d(2)
  y = (/ (0.5, 1000.0), (0.0, 0.25), (-1.0, 3.0e5) /)
  do i = 1, size(z)
    write (*, '(2es22.13)') exp(z(i))
  end do
  do i = 1, size(y)
    write (*, '(2es16.7)') exp(y(i))
  end do
end program trig_inline_far_arguments
