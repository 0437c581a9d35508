! Array constructor items that are substrings whose bounds call a user
! function: each reference is evaluated once (the counter after each
! statement), whether the substring is of a vector-subscripted section,
! of a section or of an element, inside an implied DO, as an actual
! argument or in a PRINT list.
module substring_call_counts
  implicit none
  integer :: calls = 0
contains
  integer function f(i)
    integer, intent(in) :: i
    calls = calls + 1
    f = i
  end function
  subroutine showc(v)
    character(len=*), intent(in) :: v(:)
    print '(a,2i3,a,8(1x,a))', ' showc', size(v), len(v), ':', v
  end subroutine
  subroutine counted()
    print '(a,i3)', ' calls', calls
    calls = 0
  end subroutine
end module

program constructor_substring_calls
  use substring_call_counts
  implicit none
  character(len=5) :: c(4)
  character(len=3) :: r(2), r4(4)
  character(len=2) :: q(2)
  integer :: iv(2), j, i

  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  iv = (/ 3, 1 /)
  j = 4
  r = (/ c(iv)(f(2):j) /)
  print '(8(1x,a))', r
  call counted()
  r = (/ c(1:2)(f(2):j) /)
  print '(8(1x,a))', r
  call counted()
  r = (/ c(iv)(2:f(4)) /)
  print '(8(1x,a))', r
  call counted()
  q = (/ c(iv)(f(2):f(3)) /)
  print '(8(1x,a))', q
  call counted()
  r4 = (/ c(iv)(f(2):j), c(iv)(f(1):3) /)
  print '(8(1x,a))', r4
  call counted()
  r = (/ c(1)(f(2):j), c(2)(f(2):j) /)
  print '(8(1x,a))', r
  call counted()
  r4 = (/ (c(iv)(f(i):i+2), i = 1, 2) /)
  print '(8(1x,a))', r4
  call counted()
  r = (/ c(iv)(f(2):j) // '' /)
  print '(8(1x,a))', r
  call counted()
  print '(8(1x,a))', (/ c(iv)(f(2):j) /)
  call counted()
  call showc((/ c(iv)(f(2):j) /))
  call counted()
  print '(2i3)', len((/ c(iv)(f(2):j) /)), size((/ c(iv)(f(2):j) /))
  call counted()
end program
