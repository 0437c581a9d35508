! FORMATs given by CHARACTER named-constant arrays (local, of rank 2, and
! from a module): the text is the elements of the constant in order.
module format_constants
  character(len=4), parameter :: shared(3) = (/ '(I2,', '1X, ', 'I3) ' /)
end module

program io_format_constant_arrays
  use format_constants
  implicit none
  character(len=5), parameter :: pair(2) = (/ '(I4,', '"q")' /)
  character(len=3), parameter :: grid(2,2) = reshape((/ '(A,', '"-"', ',I4', ')  ' /), (/ 2, 2 /))
  write (*, pair) 2
  write (*, pair) 3, 4
  write (*, grid) 'x', 5
  write (*, shared) 6, 7
  call passed(pair)
contains
  subroutine passed(f)
    character(len=*) :: f(:)
    write (*, f) 8
  end subroutine
end program
