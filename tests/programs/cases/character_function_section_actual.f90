! A CHARACTER function whose explicit-shape or assumed-size dummy array is
! passed a section that is not contiguous: the section goes through a copy
! (given back for INTENT(INOUT)), in a scalar statement, in a concatenation
! and inside an array comparison.
module char_section_actual_m
  implicit none
contains
  function firstold(a, n) result(r)
    integer, intent(in) :: n
    character(len=*), intent(in) :: a(n)
    character(len=len(a)) :: r
    r = a(1)
  end function
  function lastset(a, n) result(r)
    integer, intent(in) :: n
    character(len=*), intent(inout) :: a(*)
    character(len=4) :: r
    r = a(n)
    a(1) = 'chg'
  end function
  function vl(a, n, k) result(r)
    integer, intent(in) :: n, k
    character(len=*), intent(in) :: a(n)
    character(len=k) :: r
    r = a(n)
  end function
end module

program char_function_section_actual
  use char_section_actual_m
  implicit none
  character(len=4) :: w(3), m(2, 2)
  character(len=12) :: x
  logical :: lv(3)
  w = (/ 'p031', 'abcd', 'p033' /)
  m = reshape((/ 'm11a', 'm21b', 'm12c', 'm22d' /), (/ 2, 2 /))
  x = firstold(w(3:1:-1), 3) // firstold(w(::2), 2)
  print *, '[', x, ']'
  x = 'q' // vl(w(3:1:-2), 2, 3) // '|'
  print *, '[', x, ']'
  print *, firstold(m(2, :), 2), ' ', firstold(m(:, 2)(2:3), 2), len(firstold(m(1, :), 2))
  lv = w == firstold(w(3:1:-1), 3)
  print *, lv
  lv = w(:)(1:3) == vl(w(3:1:-1), 3, 3) .or. w == firstold(w(::2), 2)
  print *, lv
  where (w == firstold(w(3:1:-1), 3)) w = firstold(w(2:1:-1), 2)
  print *, w
  x = lastset(w(::2), 2)
  print *, '[', x, ']', ' ', w
end program
