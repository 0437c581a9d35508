! Subscript checks (-Hs) of vector-subscripted POINTER and ALLOCATABLE
! CHARACTER components with substrings: an out-of-range substring or
! vector element is reported against the component's bounds at run time,
! as an operand, the target and in an I/O list.
module vector_substring_bounds_m
  implicit none
  type holder
    character(len=5), pointer :: p(:)
    character(len=5), allocatable :: a(:)
  end type holder
end module vector_substring_bounds_m

program checks_vector_substring_bounds
  use vector_substring_bounds_m
  implicit none
  type(holder) :: s
  character(len=5), target :: t(6)
  character(len=2) :: d(3)
  integer :: iv(3), j
  t = (/ 'abcde', 'fghij', 'klmno', 'pqrst', 'uvwxy', 'z0123' /)
  s%p => t(2:5)
  allocate(s%a(2:5))
  s%a = (/ 'ABCDE', 'FGHIJ', 'KLMNO', 'PQRST' /)
  iv = (/ 2, 1, 3 /)
  j = 6
  d = s%p(iv)(j - 1:j)
  print '(3a)', d
  print '(3a)', s%p(iv)(4:j)
  s%a(iv + 1)(j:j) = '*'
  print '(4a)', s%a(2:4)(1:5)
  iv(1) = 0
  print '(3a)', s%p(iv)(1:2)
  iv(1) = 5
  d = s%a(iv)(2:3)
  print '(2a)', d(1), d(3)
end program checks_vector_substring_bounds
