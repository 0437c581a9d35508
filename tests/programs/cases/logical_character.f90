! LOGICAL and CHARACTER variables: a character value padded to its length,
! values of several types in one list.
program logical_character
  logical :: t, f
  character(len=5) :: c
  integer :: i
  t = .true.
  f = .false.
  c = 'abc'
  i = 7
  print *, t, f
  print *, c
  print *, 'x', i, 'y'
end program logical_character
