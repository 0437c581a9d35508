! Function and ENTRY results that cannot share storage: an array and a
! scalar, arrays of different constant bounds or ranks, a POINTER and a
! result without it, CHARACTER lengths of a constant and a run-time value.
function array_and_scalar(n)
  integer :: n
  real :: array_and_scalar(3)
  real :: scalar_entry
  array_and_scalar = n
  return
entry scalar_entry(n)
  scalar_entry = n
end function

function other_bounds(n)
  integer :: n
  real :: other_bounds(2)
  real :: three(3)
  other_bounds = n
  return
entry three(n)
  three = n
end function

function other_rank(n)
  integer :: n
  integer :: other_rank(4)
  integer :: square(2, 2)
  other_rank = n
  return
entry square(n)
  square = n
end function

function with_pointer(n)
  integer :: n
  integer, pointer :: with_pointer
  integer :: plain
  allocate(with_pointer)
  with_pointer = n
  return
entry plain(n)
  plain = n
end function

function lengths(n)
  integer :: n
  character(len=4) :: lengths
  character(len=n) :: run_time
  lengths = 'abcd'
  return
entry run_time(n)
  run_time = 'x'
end function

program entry_result_storage
  print *, 1
end program
