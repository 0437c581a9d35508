! Substrings of CHARACTER constants: constant and run-time ranges.
program constant_substrings
  integer :: i
  character(len=2) :: c
  print *, 'xyz'(2:3)
  print *, 'abcdef'(3:)
  do i = 1, 3
    print *, 'abcdef'(i:i), 'abcdef'(i:i+2)
  end do
  i = 4
  c = 'abcdef'(i:)
  print *, c, len('abcdef'(i:))
  if ('abcdef'(i:i) == 'd') print *, 'same'
end program constant_substrings
