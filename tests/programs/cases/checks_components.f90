! Subscript checks of components (-Hs): an element and a substring of a
! component, a component of a component's element, a component section
! in an array assignment and a component of a dummy array's element, each
! out of range, are reported with the name of the part out of range and
! the run goes on. Each reference reads the next component of its
! structure.
module shapes
  implicit none
  type inner
    integer :: v(3)
    integer :: w
  end type inner
  type outer
    integer :: a(3)
    integer :: pad
    character(len=4) :: s
    character(len=4) :: s2
    type(inner) :: in(2)
    integer :: tail(4)
  end type outer
end module shapes

program checks_components
  use shapes
  implicit none
  type(outer) :: t, ts(3)
  integer :: i, j, k
  t%a = (/ 1, 2, 3 /)
  t%pad = 4
  t%s = 'abcd'
  t%s2 = 'efgh'
  t%in(1)%v = (/ 11, 12, 13 /)
  t%in(1)%w = 14
  t%in(2)%v = (/ 21, 22, 23 /)
  t%in(2)%w = 24
  t%tail = (/ 31, 32, 33, 34 /)
  i = 4
  j = 6
  k = 3
  print *, t%a(i)
  print *, t%s(3:j)
  print *, t%in(k)%v(1)
  t%tail(1:i) = t%a(1:i)
  print *, t%tail
  ts(3)%a(1) = 99
  call part(ts, k)
end program checks_components

subroutine part(x, k)
  use shapes
  implicit none
  type(outer) :: x(2)
  integer :: k
  print *, x(k)%a(1)
end subroutine part
