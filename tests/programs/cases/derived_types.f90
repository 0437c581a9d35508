! Derived types: nested components, array components, whole-structure
! assignment of variables, elements and components.
program derived_types
  type inner
    integer :: k
    real :: w(2)
  end type inner
  type point
    real :: x, y
    integer :: tag
    type(inner) :: in
  end type point
  type(point) :: p, q, pts(3)
  integer :: i
  p%x = 1.0; p%y = 2.0; p%tag = 7
  p%in%k = 5; p%in%w(1) = 0.5; p%in%w(2) = 0.25
  q = p
  q%x = q%x + 10.0
  do i = 1, 3
    pts(i) = q
    pts(i)%tag = 100 + i
  end do
  pts(2)%in = p%in
  pts(2)%in%k = -1
  print *, p%x, p%y, p%tag, p%in%k
  print *, q%x, q%y, q%tag, q%in%w(2)
  print *, pts(1)%tag, pts(2)%in%k, pts(3)%in%k, pts(3)%x
end program derived_types
