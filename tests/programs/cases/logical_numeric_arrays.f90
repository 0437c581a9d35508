! LOGICAL values mixed with numeric ones (an extension, warning 511) are
! taken as integers, element by element in array expressions as in scalar
! ones.
program logical_numeric_arrays
  logical :: q(5), s
  logical(1) :: b(3)
  integer :: i(5), k(3)
  real :: r(5)
  complex :: z(5)
  integer(8) :: w(5)
  real(8) :: d(5)
  q = (/ .true., .false., .true., .true., .false. /)
  b = (/ .false., .true., .true. /)
  s = .true.
  i = q + 1
  print '(5i3)', i
  print '(5i3)', i, s + 1
  r = q + 1.5
  print '(5f5.1)', r
  i = 10 * q - (/ 1, 2, 3, 4, 5 /)
  print '(5i4)', i
  k = b + 2
  print '(3i3)', k
  print '(5i3)', q + q(1)
  z = q + (1.0, 2.0)
  print '(10f5.1)', z
  w = q + 2_8**40
  print '(5i15)', w - 2_8**40
  d = q * 0.5d0
  print '(5f5.2)', d
end program
