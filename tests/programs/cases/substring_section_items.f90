! Substrings of array sections of run-time bounds as output items and
! assignment sources, after array assignments that become loops.
program substring_section_items
  character(len=4) :: c(3)
  character(len=2) :: d(3)
  character(len=3) :: e(4)
  integer :: i, j
  i = 2; j = 3
  c = (/ 'abcd', 'efgh', 'ijkl' /)
  print '(3(a,1x))', c(1:3)(i:j)
  d = c(1:3)(3:j)
  print '(3(a,1x))', d
  print '(3(a,1x))', c(i:3)(1:i)
  e = 'xyz'
  print '(4(a,1x))', e(i-1:4:2)(j-1:j), c(3:i:-1)(i+1:)
  write (*, '(6a)') c(:)(i:i), e(2:3)(:j-2)
end program
