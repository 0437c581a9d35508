! Subscript checks (-Hs) of array constructor items that are substrings
! of a vector-subscripted CHARACTER array whose bounds call a user
! function: an out-of-range start, end or vector element is reported at
! run time against the array's bounds and length, each function called
! once (the counter after each statement).
module substring_calls_m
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
end module substring_calls_m

program checks_substring_calls
  use substring_calls_m
  implicit none
  character(len=5) :: c(4)
  character(len=2) :: r(2)
  integer :: iv(2), j
  c = (/ 'abcde', 'fghij', 'klmno', 'pqrst' /)
  iv = (/ 3, 1 /)
  j = 1
  r = (/ c(iv)(f(0):j) /)
  call counted()
  r = (/ c(iv)(4:f(6)) /)
  call counted()
  iv(1) = 5
  r = (/ c(iv)(f(2):f(3)) /)
  call counted()
  iv = (/ 3, 0 /)
  call takes((/ c(iv)(2:f(3)) /))
  call counted()
  iv(2) = 1
  r = (/ c(iv)(f(2):f(3)) /)
  print '(8(1x,a))', r
  call counted()
end program checks_substring_calls
