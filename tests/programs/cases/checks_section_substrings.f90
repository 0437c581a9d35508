! Substring checks of array sections (-Hs): a substring of a section
! beyond the element length is reported in an output list and in an
! array assignment, and the run goes on; the storage after each element
! is the next element, and after the array the next member of its COMMON
! block.
program checks_section_substrings
  implicit none
  character(len=4) :: c(3), after
  character(len=2) :: d(3)
  common /s/ c, after
  integer :: i, j
  c = (/ 'abcd', 'efgh', 'ijkl' /)
  after = 'mnop'
  i = 2
  j = 5
  print *, c(1:3)(i:j)
  d = c(1:3)(3:j)
  print *, d
  print *, c(i:3)(1:i)
end program checks_section_substrings
