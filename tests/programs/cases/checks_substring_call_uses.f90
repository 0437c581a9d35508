! Subscript checks (-Hs) of substrings of a vector-subscripted CHARACTER
! array whose bounds call a user function, outside array constructors:
! an out-of-range bound or vector element is reported at run time as the
! source of an assignment, a PRINT item and an actual argument, each
! function called once (the counter after each statement).
module substring_call_uses_m
  implicit none
  integer :: calls = 0
contains
  integer function f(i)
    integer, intent(in) :: i
    calls = calls + 1
    f = i
  end function
  subroutine takes(v)
    character(len=*), intent(in) :: v(:)
    print '(a,2i3)', ' takes', size(v), len(v)
  end subroutine
  subroutine counted()
    print '(a,i3)', ' calls', calls
    calls = 0
  end subroutine
end module substring_call_uses_m

program checks_substring_call_uses
  use substring_call_uses_m
  implicit none
  character(len=5) :: c(4)
  character(len=2) :: d(2)
  integer :: iv(2), j
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  iv = (/ 3, 1 /)
  j = 2
  d = c(iv)(f(5):f(6))
  call counted()
  print '(a,i3)', ' len', len(c(iv)(f(0):j))
  call counted()
  iv(2) = 0
  call takes(c(iv)(2:f(3)))
  call counted()
  iv(2) = 2
  d = c(iv)(f(4):f(5))
  print '(8(1x,a))', d
  call counted()
end program checks_substring_call_uses
