! Subscript checks (-Hs) of assignment targets whose vector subscript is a
! section of steps other than 1 (reversed too): each element out of range
! is reported with its value; the storage after the checked array is the
! next member of its COMMON block.
program checks_vector_strided_vectors
  implicit none
  real :: a(3), pad(9)
  common /c/ a, pad
  integer :: iv(4), k
  a = 1.0
  pad = 0.0
  iv = (/ 1, 9, 4, 2 /)
  k = 2
  a(iv(1:4:2)) = 2.0
  a(iv(4:1:-k)) = 3.0
  a(iv(4:1:-1)) = 4.0
  iv = (/ 3, 1, 9, 2 /)
  a(iv(1:4:k)) = 5.0
  print *, a, pad
end program checks_vector_strided_vectors
