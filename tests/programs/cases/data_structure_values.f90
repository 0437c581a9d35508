! Structure constructors as DATA values: repeated, with array and
! CHARACTER components, nested, for whole arrays, elements and components.
program p
  implicit none
  type inner
    integer :: v(2)
    character(len=4) :: c
  end type
  type outer
    real :: r
    type(inner) :: in
  end type
  type(inner) :: a(3), b
  type(outer) :: o(2)
  integer :: i
  data a /2*inner((/ 1, 2 /), 'ab'), inner(7, 'xyz')/
  data b /inner((/ 3, 4 /), 'cd')/
  data o(1) /outer(1.5, inner((/ 5, 6 /), 'ef'))/, o(2)%in /inner(9, 'gh')/, o(2)%r /2.5/
  print '(3(2i3, 1x, a))', a
  print '(2i3, 1x, a)', b
  print '(2(f5.1, 2i3, 1x, a))', o
end program
