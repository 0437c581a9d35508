! Local variables inside the functions, elements, substrings and
! constructors and components of specification expressions are refused;
! dummies and their components are taken.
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
module spec_group_types
  type pair
    integer :: a, b
    integer :: v(3)
  end type pair
end module spec_group_types
subroutine c1(d, n)
  use spec_group_types
  type(pair), intent(in) :: d
  integer, intent(in) :: n
  type(pair) :: t
  real :: a(d%a + d%v(n))
  real :: b(t%a)
  a = 0.0
  b = 0.0
end subroutine c1
subroutine c2(d, n)
  use spec_group_types
  type(pair), intent(in) :: d(2)
  integer, intent(in) :: n
  integer :: k
  real :: a(d(n)%v(k))
  a = 0.0
end subroutine c2
subroutine c3(n)
  integer, intent(in) :: n
  real :: a(n + (n * 2) + ((n)))
  character(len=(n)) :: c
  a = 0.0
  c = 'x'
end subroutine c3
