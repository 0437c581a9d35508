module up
  implicit none
  type label
     character(len=5) :: tag
     integer :: n
  end type label
contains
  elemental function upper(s) result(t)
    character(len=*), intent(in) :: s
    character(len=len(s)) :: t
    integer :: i
    t = s
    do i = 1, len(s)
       if (t(i:i) >= 'a' .and. t(i:i) <= 'z') t(i:i) = achar(iachar(t(i:i)) - 32)
    end do
  end function upper
end module up
program char_component_overlaps
  use up
  implicit none
  type(label) :: l(5)
  character(len=5) :: w(5)
  integer :: i
  w = (/ 'abcde', 'fghij', 'klmno', 'pqrst', 'uvwxy' /)
  do i = 1, 5
     l(i) = label(w(i), i)
  end do
  l(2:5)%tag = l(1:4)%tag
  print '(5(a5,1x))', l%tag
  l%tag = upper(l(5:1:-1)%tag(2:4))
  print '(5(a5,1x))', l%tag
  w(2:5) = w(1:4)(2:3) // w(1:4)(1:1)
  print '(5(a5,1x))', w
  w(1:4) = w(2:5)(3:) // upper(w(1:4)(1:2))
  print '(5(a5,1x))', w
  l(5:1:-1)%tag = w // l%tag
  print '(5(a5,1x))', l%tag
  l = l(5:1:-1)
  print '(5(a5,i2,1x))', l
  l(2:4) = (/ (label(l(i-1)%tag(2:), l(i+1)%n), i = 2, 4) /)
  print '(5(a5,i2,1x))', l
end program char_component_overlaps
