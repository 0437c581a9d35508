! Default values of zero-length CHARACTER components (array and scalar,
! from a nonempty constant) beside an INTEGER one, in main-program structures.
program zero_length_component_default
  type di
    character(len=0) :: c(2) = 'x'
    character(len=0) :: s = 'abc'
    integer :: i = 7
  end type
  type(di) :: dx, dy(2)
  print *, len(dx%c), size(dx%c), len(dx%s), dx%i, dy%i
  print *, '[', dy(2)%c(1), dy(1)%s, ']'
end program
