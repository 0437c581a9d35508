! Subscript checks (-Hs) of vector subscripts in output and input lists:
! each element of a vector subscript out of range is reported with its
! value; the storage after each checked array is the next member of its
! COMMON block.
program checks_vector_subscripts
  implicit none
  integer :: a(4), after(2)
  integer :: m(2, 3), pad(2)
  common /c/ a, after, m, pad
  integer :: iv(3)
  integer(2) :: jv(2)
  character(len=8) :: line
  a = (/ 1, 2, 3, 4 /)
  after = (/ 5, 6 /)
  m = reshape((/ 11, 21, 12, 22, 13, 23 /), (/ 2, 3 /))
  pad = 0
  iv = (/ 2, 5, 1 /)
  print *, a(iv)
  iv = (/ 6, 4, 3 /)
  print *, a(iv)
  jv = (/ 4_2, 1_2 /)
  print *, m(1, jv)
  iv = (/ 1, 3, 2 /)
  print *, m(iv(2:3), 1)
  line = '7 8'
  iv = (/ 1, 5, 2 /)
  read (line, *) a(iv(1:2))
  print *, a, after
end program checks_vector_subscripts
