! Structure constructors assigned to array elements whose type has array,
! CHARACTER, COMPLEX and structure components; subscripts that call a
! function are evaluated once.
module element_counts
  integer :: calls = 0
contains
  integer function nexti(k)
    integer, intent(in) :: k
    calls = calls + 1
    nexti = k + calls
  end function
end module

program element_constructor_components
  use element_counts
  type pt
    integer :: x
    real :: y
  end type
  type t
    integer :: k
    real :: r(3)
    character(len=4) :: s
    complex :: z
    type(pt) :: p
  end type
  type(t) :: a(6), m(3,2)
  type(pt) :: q
  real :: v(5)
  integer :: i, j, ix(3)
  character(len=6) :: c
  i = 2; j = 3; ix = (/ 3, 1, 2 /)
  v = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  q = pt(7, 0.5)
  c = 'xyzuvw'
  a = t(0, 0.0, '....', (0.0, 0.0), pt(0, 0.0))
  m = a(1)
  a(i) = t(j, v(1:3), c, (1.5, -2.0), q)
  a(i+1) = t(i*j, v(3:5)*2.0, c(2:3), cmplx(v(1), v(2)), pt(1, 2.0))
  a(nexti(3)) = t(5, v(5:1:-2), 'abcdefg', (0.0, 1.0), q)
  a(ix(1)+3) = t(-1, (/ v(1), real(i), 9.0 /), 'q', 2.0, q)
  m(j, ix(2)+1) = t(42, v(2:4), c(j:), (3.0, 4.0), q)
  print '(i3,3f6.2,1x,a,2f6.2,i3,f6.2)', a
  print '(i3,3f6.2,1x,a,2f6.2,i3,f6.2)', m
  print '(a,i2)', 'calls', calls
end program
