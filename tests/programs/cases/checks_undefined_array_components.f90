! Undefined-value checks of array components read whole or as a section
! (-Hu): an output item or an assignment's right side that reads every
! element is checked (a component never subscripted too), one defined
! throughout is silent; inquiries, and the components assigned, are not
! reads.
module array_parts
  implicit none
  type pt
    real :: x
    integer :: k(2)
    real :: w(2, 2)
  end type pt
  type holder
    integer, allocatable :: v(:)
  end type holder
end module array_parts

subroutine s
  use array_parts
  implicit none
  type(pt) :: a(3), b, c
  type(holder) :: h
  integer :: m(2), n
  a(1)%x = 1.0
  c%k = 5
  c%k(2) = 6
  print *, b%k
  print *, c%w
  m = b%k
  print *, b%k(1:2)
  m = a(2)%k
  n = size(b%k) + lbound(b%k, 1) + ubound(a(2)%k, 1)
  print *, n, c%k, c%k(1:2), allocated(h%v)
  m = c%k(1:2)
  b%k = m
  print *, b%k
end subroutine s

program undefined_array_components
  call s
  print *, 'done'
end program undefined_array_components
