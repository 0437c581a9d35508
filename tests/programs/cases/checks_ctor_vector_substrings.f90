! Under -Hs implied-DO constructors of elemental CHARACTER function
! references whose actual is a substring of a vector-subscripted array,
! with bounds (and a length) from the implied DO's variable; LEN of such
! a reference in a loop.
module ctor_vector_substrings_m
  implicit none
contains
  elemental function up(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i
    do i = 1, len(s)
      r(i:i) = s(i:i)
      if (s(i:i) >= 'a' .and. s(i:i) <= 'z') r(i:i) = achar(iachar(s(i:i)) - 32)
    end do
  end function
end module

program checks_ctor_vector_substrings
  use ctor_vector_substrings_m
  implicit none
  character(len=5) :: c(4)
  character(len=2) :: f(6)
  character(len=3) :: g(2)
  integer :: v(2), i
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  v = (/ 4, 2 /)
  f = (/ (up(c(v)(i:i+1)), i = 1, 3) /)
  print '(6a3)', f
  i = 0
  g = (/ (up(c(v)(1:i)), i = 3, 3) /)
  print '(2a4)', g
  g = (/ (up(c(v(2:1:-1))(i-1:i+1)), i = 4, 4) /)
  print '(2a4)', g
  print '(4i3)', (len(c(v)(i:4)), i = 1, 4)
end program checks_ctor_vector_substrings
