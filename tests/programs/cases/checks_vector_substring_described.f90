! Subscript checks (-Hs) of substrings of vector-subscripted POINTER and
! ALLOCATABLE CHARACTER components in range: as an operand, the target and
! in I/O lists, with omitted and called substring bounds.
module vector_substring_described_m
  implicit none
  type holder
    character(len=5), pointer :: p(:)
    character(len=5), allocatable :: a(:)
  end type holder
contains
  integer function twice(k)
    integer, intent(in) :: k
    twice = 2 * k
  end function twice
end module vector_substring_described_m

program vector_substring_described
  use vector_substring_described_m
  implicit none
  type(holder) :: s, r(2)
  character(len=5), target :: t(6)
  character(len=2) :: d(3)
  integer :: iv(3), j
  t = (/ 'abcde', 'fghij', 'klmno', 'pqrst', 'uvwxy', 'z0123' /)
  s%p => t(2:5)
  allocate(s%a(2:5))
  s%a = (/ 'ABCDE', 'FGHIJ', 'KLMNO', 'PQRST' /)
  iv = (/ 4, 1, 3 /)
  j = 2
  d = s%p(iv)(1:j)
  print '(3a)', d
  d = s%a(iv + 1)(j:3)
  print '(3a)', d
  print '(3a)', s%p(iv)(4:5)
  print '(3a)', s%a(iv + 1)(:j), s%a(iv + 1)(4:)
  print '(3a)', s%p(iv)(twice(1):twice(2) - 1)
  s%p(iv(1:2))(j:j + 1) = 'XY'
  print '(6a)', t
  s%a(iv(2:3) + 1)(4:) = '*'
  print '(4a)', s%a
  allocate(r(2)%p(3), r(2)%a(3))
  r(2)%p = (/ 'one  ', 'two  ', 'three' /)
  r(2)%a = r(2)%p(3:1:-1)
  print '(4a)', r(2)%p(iv(2:3))(2:3), r(2)%a(iv(2:3))(j + 1:)
end program vector_substring_described
