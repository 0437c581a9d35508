! Subscript checks (-Hs) of substrings of vector-subscripted parts of
! component chains: as the target, in an I/O list and as an operand, with
! the vector elements.
module vector_substring_parts_m
  implicit none
  type holder
    character(len=4) :: c(5)
  end type holder
end module vector_substring_parts_m

program checks_vector_substring_parts
  use vector_substring_parts_m
  implicit none
  type(holder) :: r(2)
  character(len=4) :: d(3)
  integer :: iv(3), j
  r(1)%c = 'abcd'
  r(2)%c = 'efgh'
  iv = (/ 1, 3, 5 /)
  j = 5
  r(1)%c(iv)(2:j) = 'k'
  print '(5a)', r(1)%c(1:2), r(2)%c(1)
  print '(3a)', r(1)%c(iv)(j-1:j)
  d = r(2)%c(iv)(2:j - 1)
  print '(3a)', d
  d = r(2)%c(iv)(3:j)
  print '(3a)', d(1)(1:1), d(2)(1:1), d(3)(1:1)
  iv(3) = 6
  print '(2a)', r(2)%c(iv(1:2))(3:4)
  d(1:2) = r(2)%c(iv(2:3))(1:2)
  print '(a)', d(1)
end program checks_vector_substring_parts
