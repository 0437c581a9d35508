! NINT, ANINT and INT of REAL(4) and REAL(8) dummies and expressions.
integer function n4(x)
  real :: x
  n4 = nint(x)
end function

integer function n8(h)
  double precision :: h
  n8 = nint(h)
end function

integer function i8(h)
  double precision :: h
  i8 = int(h*2.0d0)
end function

subroutine kinds(x, h, out, r)
  real :: x
  double precision :: h
  integer :: out(6)
  double precision :: r(3)
  out(1) = nint(x)
  out(2) = nint(h)
  out(3) = nint(x*2.0)
  out(4) = int(x)
  out(5) = int(h)
  out(6) = int(h/3.0d0)
  r(1) = anint(x)
  r(2) = anint(h)
  r(3) = anint(h*2.0d0)
end subroutine

program nearest_integer_kinds
  integer :: n4, n8, i8, out(6), i
  double precision :: r(3)
  real :: xs(7) = (/ 2.5, -2.5, 0.49, -0.51, 7.0, -1.5, 1.25 /)
  do i = 1, 7
    call kinds(xs(i), dble(xs(i)), out, r)
    print '(3i4,2x,3i4,2x,3f6.1)', out, r
    print '(3i4)', n4(xs(i)), n8(dble(xs(i))), i8(dble(xs(i)))
  end do
end program
