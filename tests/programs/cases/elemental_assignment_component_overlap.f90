! An elemental defined assignment or call whose read-only CHARACTER
! argument is a component section of the array it defines: the section
! is copied before the calls.
module overlap_labels
  implicit none
  type label
     character(len=6) :: tag = 'none'
     integer :: n = 0
  end type label
  interface assignment(=)
     module procedure from_text
  end interface
contains
  elemental subroutine from_text(l, s)
    type(label), intent(out) :: l
    character(*), intent(in) :: s
    l%tag = s // '+'
    l%n = len_trim(s)
  end subroutine from_text
  elemental subroutine append_text(l, s)
    type(label), intent(inout) :: l
    character(*), intent(in) :: s
    l%tag = trim(l%tag) // s(1:1)
    l%n = l%n + 1
  end subroutine append_text
end module overlap_labels
program elemental_asgn_comp_overlap
  use overlap_labels
  implicit none
  type(label) :: l(5)
  integer :: i, k
  character(len=4) :: w(5)
  w = (/ 'ab  ', 'cde ', 'f   ', 'ghij', 'k   ' /)
  l = w
  print '(5(a6,i2))', (l(i)%tag, l(i)%n, i = 1, 5)
  l(2:5) = l(1:4)%tag
  print '(5(a6,i2))', (l(i)%tag, l(i)%n, i = 1, 5)
  l = l(5:1:-1)%tag(1:2)
  print '(5(a6,i2))', (l(i)%tag, l(i)%n, i = 1, 5)
  call append_text(l(1:4), l(2:5)%tag)
  print '(5(a6,i2))', (l(i)%tag, l(i)%n, i = 1, 5)
  ! substring bounds known at run time, in a loop
  do k = 1, 2
     l(k+1:k+3) = l(k:k+2)%tag(k:k+2)
     print '(5(a6,i2))', (l(i)%tag, l(i)%n, i = 1, 5)
  end do
end program elemental_asgn_comp_overlap
