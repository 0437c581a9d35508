! Structure constructors as items of implied DOs whose array components
! are expressions of the DO variable: each item's component values are
! computed in the loop, for that item.
program constructor_loop_components
  implicit none
  type pt
    integer :: x
    real :: y
  end type
  type seg
    type(pt) :: a, b
    character(len=3) :: nm
    real :: w(2)
  end type
  type(seg) :: s(5)
  integer :: i, lo, hi
  real :: v(2)
  v = (/ 5.0, 6.0 /)
  s = (/ (seg(pt(i, 0.5*i), pt(-i, -0.5*i), 's'//achar(48+i), (/ real(i), real(i*i) /)), i = 1, 5) /)
  lo = 2; hi = 4
  s(lo:hi) = (/ (seg(s(i)%b, s(i)%a, 'r'//achar(48+i), s(i)%w(2:1:-1) * 2.0), i = lo, hi) /)
  print '(2(i4,f6.2),1x,a3,2f7.2)', s
  s(1:3) = (/ (seg(pt(i, 0.0), pt(0, 0.0), 'v', v * real(i)), i = 1, 3) /)
  print '(2(i4,f6.2),1x,a3,2f7.2)', s(1:3)
  s(2:5) = (/ seg(s(1)%a, s(1)%b, 'x', -s(1)%w), (seg(s(i)%a, s(i)%b, 'y', v + s(i)%w), i = 1, 3) /)
  print '(2(i4,f6.2),1x,a3,2f7.2)', s
end program
