! FORMATs given by CHARACTER arrays whose shape or length is known only at
! run time: ALLOCATABLE (a module's too), automatic, adjustable and
! assumed-length dummies, and assumed-shape dummies and POINTER arrays
! whose elements lie apart (their text is the elements in order).
module format_arrays_store
  character(len=4), allocatable :: held(:)
end module

program io_format_arrays_run_time_shape
  use format_arrays_store
  implicit none
  character(len=5), target :: pieces(4)
  character(len=3), allocatable :: grid(:,:)
  character(len=5), pointer :: picked(:)
  pieces(1) = '(2I3,'
  pieces(2) = 'I4,  '
  pieces(3) = '"!")'
  pieces(4) = 'x'
  allocate(held(3))
  held = (/ '(I2,', '1X, ', 'I3) ' /)
  write (*, held) 1, 2
  allocate(grid(2,2))
  grid(1,1) = '(A,'
  grid(2,1) = '"-"'
  grid(1,2) = ',I4'
  grid(2,2) = ')'
  write (*, grid) 'x', 5
  call automatic_text(3)
  call adjustable_text(pieces, 3)
  call assumed_length_text(pieces(1:3))
  call assumed_shape_text(pieces(1:3:2))
  call assumed_shape_text(pieces((/ 1, 3 /)))
  call assumed_shape_text(pieces(1:3))
  picked => pieces(1:3:2)
  write (*, picked) 7, 8
contains
  subroutine automatic_text(n)
    integer :: n
    character(len=4) :: text(n)
    text = (/ '(3I', '2,"', '.")' /)
    write (*, text) 1, 2, 3
  end subroutine
  subroutine adjustable_text(f, n)
    integer :: n
    character(len=5) :: f(n)
    write (*, f) 10, 20, 30
  end subroutine
  subroutine assumed_length_text(f)
    character(len=*) :: f(3)
    write (*, f) 11, 21, 31
  end subroutine
  subroutine assumed_shape_text(f)
    character(len=*) :: f(:)
    write (*, f) 3, 4, 5
  end subroutine
end program
