! Local variables inside the functions, elements, substrings and
! constructors of specification expressions are refused.
function f1(n) result(s)
  integer, intent(in) :: n
  character(len=8) :: buf
  character(len=len_trim(adjustl(buf))) :: s
  buf = 'a'
  s = buf
end function f1
subroutine s2(n)
  integer, intent(in) :: n
  integer :: k
  real :: a(max(n, k))
  a = 0.0
end subroutine s2
subroutine s3(n)
  integer, intent(in) :: n
  integer :: loc(2)
  real :: a(loc(1))
  a = 0.0
end subroutine s3
subroutine s4(n)
  integer, intent(in) :: n
  integer :: k
  real :: a(n + (k * 2))
  a = 0.0
end subroutine s4
subroutine s5(c)
  character(len=*), intent(in) :: c
  character(len=4) :: loc
  character(len=len_trim(loc(1:2))) :: t
  t = c
end subroutine s5
subroutine s6(n)
  integer, intent(in) :: n
  integer :: k
  real :: a(sum((/ n, k /)))
  a = 0.0
end subroutine s6
