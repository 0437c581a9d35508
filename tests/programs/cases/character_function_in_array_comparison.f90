! A scalar CHARACTER function referenced on the right of a comparison with
! an array, in an assignment, a WHERE mask, an intrinsic's argument and an
! output list: the call runs once, before the elements are compared.
module char_fn_array_comparison_m
  implicit none
  integer :: calls = 0
contains
  function up(s) result(r)
    character(len=*), intent(in) :: s
    character(len=4) :: r
    calls = calls + 1
    r = s
  end function
  function vlen(s, k) result(r)
    character(len=*), intent(in) :: s
    integer, intent(in) :: k
    character(len=k) :: r
    calls = calls + 1
    r = s
  end function
end module

program char_fn_array_comparison
  use char_fn_array_comparison_m
  implicit none
  character(len=4) :: w(3)
  logical :: lv(3)
  integer :: n
  w = (/ 'p033', 'abcd', 'p034' /)
  n = 2
  lv = w == up('p033')
  print *, lv, calls
  lv = w(:)(1:2) == vlen('abc', n)
  print *, lv, calls
  print *, count(w > up('a')), any(w == up(w(3))), w /= vlen(w(1), n + 2), calls
  lv = w(3:1:-1) >= vlen(up('p033'), n + 1) .and. w /= up('abcd')
  print *, lv, calls
  where (w(:)(1:1) == vlen(w(3), 1)) w = vlen('zz', 4)
  print *, w
end program
