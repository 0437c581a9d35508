! Elemental function references inside FORALL whose actual is a
! vector-subscripted CHARACTER array with a substring of a length that
! changes with the index values.
module fvs_funcs
  implicit none
contains
  elemental function up(s) result(r)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: r
    integer :: i
    do i = 1, len(s)
      if (s(i:i) >= 'a' .and. s(i:i) <= 'z') then
        r(i:i) = achar(iachar(s(i:i)) - 32)
      else
        r(i:i) = s(i:i)
      end if
    end do
  end function
  elemental integer function lt(s)
    character(len=*), intent(in) :: s
    lt = len_trim(s) * 10 + len(s)
  end function
end module

program forall_vector_substring_calls
  use fvs_funcs
  implicit none
  character(len=5) :: c(4), d(3, 4), e(2, 3, 2)
  character(len=2) :: f(6)
  integer :: v(4), k, i, j, m(3, 4)
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  v = (/ 4, 2, 3, 1 /)
  k = 3
  d = '.....'
  ! the length grows with the index: 2, 3, 4
  forall (i = 1:3) d(i, :) = up(c(v)(1:k+i-2))
  print '(4a6)', d
  ! an INTEGER result; the substring starts at the index; one is empty
  forall (i = 1:3) m(i, :) = lt(c(v)(i:k))
  print '(4i4)', m
  m = 0
  forall (i = 1:3, i /= 2) m(i, :) = lt(c(v)(i:4))
  print '(4i4)', m
  ! two indexes, a length from both
  e = '-----'
  forall (i = 1:2, j = 1:2) e(i, :, j) = up(c(v(2:4))(j:i+j))
  print '(6a6)', e
  ! a FORALL construct whose second statement reads what the first wrote
  forall (i = 1:3)
    d(i, :) = up(c(v)(i:i+1))
    m(i, :) = lt(d(i, v)(1:i))
  end forall
  print '(4a6)', d
  print '(4i4)', m
  ! a DO loop whose substring bounds are its variable's
  do i = 1, 3
    f(2*i-1:2*i) = up(c(v(1:2))(i:i+1))
  end do
  print '(6a3)', f
  ! the same from an implied DO of an array constructor
  f = '..'
  f = (/ (up(c(v(1:2))(i:i+1)), i = 1, 3) /)
  print '(6a3)', f
end program
