! COMPLEX arrays divided by scalars, into scalars and by each other: the
! division routine gets each element of a whole array.
program complex_array_division
  implicit none
  complex(8) :: z(4), w(4)
  complex :: a(3), b(3)
  integer :: i
  do i = 1, 4
    z(i) = cmplx(i, -i, 8)
  end do
  w = z / 2.0d0
  print '(4(2f7.3,1x))', w
  w = (2.0d0, 1.0d0) / z
  print '(4(2f7.3,1x))', w
  w = z / z
  print '(4(2f7.3,1x))', w
  a = (/ (1.0, 2.0), (3.0, -1.0), (0.5, 0.5) /)
  b = a / (0.0, 1.0)
  print '(3(2f7.3,1x))', b
  b = a / a(3)
  print '(3(2f7.3,1x))', b
end program
