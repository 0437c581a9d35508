! Named-constant arrays referenced as a whole (output item, actual
! argument) and by run-time subscripts read a static copy of their values.
program named_constant_arrays
  integer, parameter :: k(3) = (/ 1, 2, 3 /)
  real, parameter :: r(2,2) = reshape((/ 1.5, 2.5, 3.5, 4.5 /), (/ 2, 2 /))
  character(len=2), parameter :: names(2) = (/ 'ab', 'cd' /)
  integer :: i
  print *, k
  call show(k)
  do i = 1, 3
    print *, k(i), k(4 - i)
  end do
  print *, r
  i = 2
  print *, r(i, 1), r(1, i)
  print *, names
  print *, names(i)
contains
  subroutine show(a)
    integer, intent(in) :: a(3)
    print *, a(3), a(1)
  end subroutine show
end program named_constant_arrays
