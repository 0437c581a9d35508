module wl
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
    l%tag = s // '*'
    l%n = len_trim(s)
  end subroutine from_text
end module wl
program masked_label_overlap
  use wl
  implicit none
  type(label) :: l(6)
  integer :: i
  character(len=3) :: w(6)
  w = (/ 'a  ', 'bb ', 'ccc', 'd  ', 'ee ', 'fff' /)
  l = w
  where (l%n > 1) l = l(6:1:-1)%tag(1:3)
  print '(6(a6,i2,1x))', (l(i)%tag, l(i)%n, i = 1, 6)
  where (mod((/ (i, i = 1, 6) /), 2) == 0)
     l = l%tag(2:)
  elsewhere
     l = w
  end where
  print '(6(a6,i2,1x))', (l(i)%tag, l(i)%n, i = 1, 6)
  forall (i = 1:5) l(i) = l(i+1)%tag(1:2)
  print '(6(a6,i2,1x))', (l(i)%tag, l(i)%n, i = 1, 6)
end program masked_label_overlap
