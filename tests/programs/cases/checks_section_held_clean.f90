! In-range sections whose bounds are function references and array
! elements under -Hs: no message, the same output as without the check,
! and each function bound called once.
module section_held_clean_m
  implicit none
  type box
    integer :: a(6)
  end type box
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module section_held_clean_m

program checks_section_held_clean
  use section_held_clean_m
  implicit none
  type(box) :: r
  integer :: a(6), b(6), idx(2), n, k
  a = (/ (k, k = 1, 6) /)
  r%a = a
  b = 0
  idx = (/ 2, 6 /)
  n = 6
  k = 2
  print *, a(f(k):n)
  print *, sum(a(idx(1):idx(2)))
  b(f(1):f(3)) = a(1:3)
  print *, b
  b(1:3) = a(f(4):n)
  print *, b
  print *, r%a(f(2):idx(2):f(2))
  print *, a(f(6):f(1):-f(1))
  print *, calls
end program checks_section_held_clean
