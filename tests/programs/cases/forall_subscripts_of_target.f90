! FORALL assignments whose target subscripts read the array assigned: every
! subscript is evaluated for all index values before any element is stored.
program main
  type box
    integer :: v(4)
  end type
  type(box) :: b
  integer :: v(6), i, j, m(3,3), p(3)
  real :: x(6)
  v = (/ (i, i = 6, 1, -1) /)
  forall (i = 1:6) v(v(i)) = 10*i
  write(*,'(6i4)') v
  v = (/ 2, 3, 4, 5, 6, 1 /)
  forall (i = 1:6, v(i) > 3) v(v(i)) = -v(i)
  write(*,'(6i4)') v
  m = reshape((/ 3, 1, 2, 2, 3, 1, 1, 2, 3 /), (/ 3, 3 /))
  forall (i = 1:3, j = 1:3) m(m(i, j), j) = 10*i + j
  write(*,'(3i4)') m
  p = (/ 3, 1, 2 /)
  forall (i = 1:3) p(p(p(i))) = i
  write(*,'(3i4)') p
  v = (/ 2, 3, 4, 5, 6, 1 /)
  x = 0
  forall (i = 1:6) x(v(i)) = real(v(i))
  write(*,'(6f5.1)') x
  v = (/ 2, 3, 4, 5, 6, 1 /)
  forall (i = 1:5) v(v(i) - 1 + 0*v(6)) = v(i + 1)
  write(*,'(6i4)') v
  b%v = (/ 4, 3, 2, 1 /)
  forall (i = 1:4) b%v(b%v(i)) = 10*i
  write(*,'(4i4)') b%v
end program
