! Under -He implied-DO constructors of structures whose CHARACTER
! component is computed and whose array component is a constructor: the
! array component's extents are compared with the component's own.
program checks_constructor_item_parts
  implicit none
  type seg
    character(len=4) :: nm
    real :: w(2)
  end type
  type pair
    integer :: k(3)
    character(len=4) :: tag
  end type
  type(seg) :: s(3)
  type(pair) :: q(2)
  integer :: i
  s = (/ (seg('s' // achar(48 + i), (/ real(i), real(i * i) /)), i = 1, 3) /)
  print '(3(a4,2f5.1))', s
  s = (/ (seg(achar(64 + i), (/ real(i), real(-i) /)), i = 1, 3) /)
  print '(3(a4,2f5.1))', s
  q = (/ (pair((/ i, 2 * i, 3 * i /), repeat(achar(96 + i), 3)), i = 1, 2) /)
  print '(2(3i3,1x,a4))', q
end program checks_constructor_item_parts
