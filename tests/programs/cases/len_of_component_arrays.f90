! LEN of whole CHARACTER array components (POINTER, ALLOCATABLE and fixed
! ones, of a component of an array of structures too) and of lengths declared with them.
module label_sets
  implicit none
  type labels
    character(len=3), allocatable :: short(:)
    character(len=5), pointer :: mid(:) => null()
    character(len=7) :: fixed(2) = (/ 'alpha  ', 'beta   ' /)
  end type labels
  type tagged
    character(len=6) :: tag = 'none'
  end type tagged
contains
  subroutine widest(b, n)
    type(labels), intent(in) :: b
    integer, intent(out) :: n
    character(len=len(b%fixed) + len(b%short)) :: joined
    joined = b%fixed(1)(1:len(b%fixed)) // b%short(1)
    n = len(joined)
    write (*, '(a,a,a)') '[', joined, ']'
  end subroutine widest
end module label_sets

program component_array_lengths
  use label_sets
  implicit none
  type(labels) :: b
  type(tagged) :: t(4)
  type(tagged), allocatable :: ta(:)
  integer :: n
  allocate(b%short(3), b%mid(2), ta(2))
  b%short = (/ 'one', 'two', 'six' /)
  b%mid = 'mid'
  write (*, '(a,3i3)') 'len', len(b%short), len(b%mid), len(b%fixed)
  write (*, '(a,2i3)') 'tags', len(t%tag), len(ta%tag)
  call widest(b, n)
  write (*, '(a,2i3)') 'joined', len(b%short // b%mid(1)), n
end program component_array_lengths
