! Subscript checks (-Hs) of sections whose bounds are function references
! and array elements: each bound is evaluated once, into a temporary the
! check and the section both read, and the sections out of range (of an
! array, of a component, on the right of an array assignment) are
! reported. The arrays stand in COMMON between known values, so what an
! out-of-range section reads is known.
module section_held_bounds_m
  implicit none
  type box
    integer :: a(6)
    integer :: pad(2)
  end type box
  integer :: calls = 0
contains
  integer function f(k)
    integer, intent(in) :: k
    calls = calls + 1
    f = k
  end function f
end module section_held_bounds_m

program checks_section_held_bounds
  use section_held_bounds_m
  implicit none
  integer :: lead(2), a(6), pad(2)
  common /blk/ lead, a, pad
  type(box) :: r
  integer :: b(6), idx(2), n, k
  lead = (/ -2, -1 /)
  a = (/ (k, k = 1, 6) /)
  pad = (/ 7, 8 /)
  r%a = a
  r%pad = pad
  b = 0
  idx = (/ 2, 7 /)
  n = 7
  k = 2
  print *, a(f(k):n)
  print *, sum(a(idx(1):idx(2)))
  print *, r%a(f(3):idx(2))
  b(1:3) = a(f(5):n)
  print *, b
  print *, a(f(0):f(2))
  print *, calls
end program checks_section_held_bounds
