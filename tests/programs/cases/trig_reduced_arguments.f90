! SIN, COS and TAN of REAL(8) arguments far from zero and next to
! multiples of pi/2, in every quadrant, and of REAL(4) ones.
program trig_reduced_arguments
  implicit none
  real(8) :: d(13)
  real(4) :: s(7)
  integer :: i
  d = (/ 1.0d15, 6.2831853071795862d0, 3.1415926535897931d0, 100.0d0, -7.5d0, &
         3.5d15, 355.0d0, 1.0d10, 0.5d0, -2.5d0, 4.71238898038469d0, &
         3141592.65358979d0, 3067449762708522.5d0 /)
  s = (/ 6.2831855, 1000.0, -3.1415927, 2.0, 534117.875, -267058.938, 312689.0 /)
  do i = 1, size(d)
    write (*, '(es22.14, 3es22.13)') d(i), sin(d(i)), cos(d(i)), tan(d(i))
  end do
  do i = 1, size(s)
    write (*, '(es15.7, 3es15.6)') s(i), sin(s(i)), cos(s(i)), tan(s(i))
  end do
end program trig_reduced_arguments
