! Subscript checks (-Hs) of vector subscripts in array assignments: each
! element of a vector out of range is reported with its value, on either
! side; the storage after each checked array is the next member of its
! COMMON block.
program checks_vector_assignments
  implicit none
  integer :: a(4), after(2)
  integer :: m(2, 3), pad(2)
  common /c/ a, after, m, pad
  integer :: iv(3), b(3)
  integer(2) :: jv(2)
  a = (/ 1, 2, 3, 4 /)
  after = (/ 5, 6 /)
  m = reshape((/ 11, 21, 12, 22, 13, 23 /), (/ 2, 3 /))
  pad = 0
  iv = (/ 2, 5, 1 /)
  b = a(iv) + 100
  print *, b
  iv = (/ 6, 1, 3 /)
  a(iv) = (/ 7, 8, 9 /)
  print *, a, after
  jv = (/ 3_2, 4_2 /)
  m(2, jv) = a(iv(2:3))
  print *, m, pad
  iv = (/ 1, 2, 3 /)
  a(iv) = a(iv + 1)
  print *, a, after
end program checks_vector_assignments
