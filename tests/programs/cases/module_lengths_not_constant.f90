! A module's ALLOCATABLE or POINTER entity takes a constant length only.
module lengths_of_module
  integer :: n = 3
  character(len=n), allocatable :: ca(:, :)
  character(len=n + 1), pointer :: cp
  character(len=2 * 2), allocatable :: ok(:)
contains
  subroutine run(m)
    integer, intent(in) :: m
    character(len=m), pointer :: pa(:)
    allocate (pa(2), ca(2, 1), ok(1))
    print *, len(pa), len(ok)
  end subroutine
end module

program module_lengths_not_constant
  use lengths_of_module
  call run(4)
end program
