! Substrings of vector-subscripted POINTER and ALLOCATABLE CHARACTER
! components as I/O items, written and read, without checks.
module described_vector_substrings_m
  implicit none
  type holder
    character(len=5), pointer :: p(:)
    character(len=5), allocatable :: a(:)
  end type holder
end module described_vector_substrings_m

program io_described_vector_substrings
  use described_vector_substrings_m
  implicit none
  type(holder) :: s(2)
  character(len=5), target :: t(6)
  character(len=12) :: line
  integer :: iv(3), j
  t = (/ 'abcde', 'fghij', 'klmno', 'pqrst', 'uvwxy', 'z0123' /)
  s(2)%p => t(6:1:-2)
  allocate(s(1)%a(-1:2))
  s(1)%a = (/ 'ABCDE', 'FGHIJ', 'KLMNO', 'PQRST' /)
  iv = (/ 3, 1, 2 /)
  j = 4
  print '(3a)', s(2)%p(iv)(2:j)
  print '(3a)', s(1)%a(iv - 2)(j:)
  line = 'XYZ123789'
  read (line, '(3a3)') s(1)%a(iv - 1)(:3)
  print '(4a)', s(1)%a
  read (line, '(3a2)') s(2)%p(iv(2:3))(j:)
  print '(6a)', t
end program io_described_vector_substrings
