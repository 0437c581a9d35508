! Subscript checks (-Hs) of substrings of a vector-subscripted CHARACTER
! array whose bounds call a user function, all in range: the values are
! those without -Hs and each function is called once (the counter after
! each statement), as array constructor items, the source of an
! assignment, PRINT items and actual arguments.
module substring_calls_clean_m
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
end module substring_calls_clean_m

program checks_substring_calls_clean
  use substring_calls_clean_m
  implicit none
  character(len=5) :: c(4)
  character(len=3) :: r(2), d(2), r4(4)
  character(len=2) :: q(2)
  integer :: iv(2), j
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  iv = (/ 3, 1 /)
  j = 4
  r = (/ c(iv)(f(2):j) /)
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
  print '(8(1x,a))', (/ c(iv)(2:f(4)) /)
  call counted()
  call showc((/ c(iv)(f(2):j) /))
  call counted()
  print '(2i3)', len((/ c(iv)(f(2):f(3)) /)), size((/ c(iv)(2:f(4)) /))
  call counted()
  d = c(iv)(f(2):j)
  print '(8(1x,a))', d
  call counted()
  d = c(iv)(2:f(4))
  print '(8(1x,a))', d
  call counted()
  print '(8(1x,a))', c(iv)(f(2):f(3))
  call counted()
  call showc(c(iv)(f(2):f(3)))
  call counted()
  call showc(c(iv)(2:f(4)))
  call counted()
end program checks_substring_calls_clean
