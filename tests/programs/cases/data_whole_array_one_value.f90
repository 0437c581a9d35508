! One DATA value without a repeat factor for a whole array that is the
! group's only object serves every element (an extension), also through a
! chain of whole components and in an old-form initialization; a repeat
! factor, a second value or a second object keep the standard count.
program data_whole_array_one_value
  implicit none
  type pt
    integer :: x, y
  end type
  type box
    integer :: v(2)
  end type
  integer :: a(4), b(3), d(2), e
  integer k(3) / 9 /
  real :: r(2, 2)
  character(len=2) :: c(3)
  type(pt) :: p(2)
  type(box) :: q
  type(pt) :: s(3)
  data a / 7 /, r / 1.5 /, c / 'xy' /, p / pt(1, 2) /, q%v / 3 /, s%y / 4 /
  data b / 2*4, 5 /, d, e / 6, 8, 1 /
  print '(4i3)', a
  print '(4f5.1)', r
  print '(3a3)', c
  print '(4i3)', p, q
  print '(6i3)', s
  print '(3i3)', b, k
  print '(3i3)', d, e
end program
