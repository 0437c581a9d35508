module nest
  implicit none
  type inner
     integer :: k = 0
     character(len=3) :: c = 'abc'
  end type inner
  type outer
     type(inner) :: in
     integer :: total = 0
     character(len=5) :: s = '.....'
  end type outer
  interface assignment(=)
     module procedure from_inner, from_chars
  end interface
contains
  elemental subroutine from_inner(o, i)
    type(outer), intent(out) :: o
    type(inner), intent(in) :: i
    o%in%k = i%k + 1
    o%in%c = i%c(2:3) // 'z'
    o%total = o%in%k * 10
    o%s = i%c
  end subroutine from_inner
  elemental subroutine from_chars(o, c)
    type(outer), intent(out) :: o
    character(len=*), intent(in) :: c
    o%s = c
    o%in%k = len_trim(c)
    o%in%c = c(1:3)
  end subroutine from_chars
end module nest
program nested_assignment_overlap
  use nest
  implicit none
  type(outer) :: o(4)
  integer :: i, idx(4)
  do i = 1, 4
     o(i)%in = inner(i, achar(96 + i) // achar(97 + i) // achar(98 + i))
  end do
  o(2:4) = o(1:3)%in
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
  o = o(4:1:-1)%in
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
  idx = (/ 2, 1, 4, 3 /)
  o = o(idx)%in
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
  o = o(idx)%s
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
  o(1:3) = o(2:4)%in%c
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
  o(2:4) = o(1:3)%s(2:4)
  print '(4(i3,1x,a3,i4,1x,a5,"|"))', o
end program nested_assignment_overlap
