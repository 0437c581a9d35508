! Undefined-value checks (-Hu) of component chains with an array of
! structures or a section on the way: an output item or an array
! assignment's right side walks every element it reads (one message for
! the reference); defined throughout, or of zero size, it is silent.
module chain_arrays
  implicit none
  type inner
    real :: c
    integer :: q(3)
  end type inner
  type outer
    type(inner) :: b(2)
    integer :: v(3)
    real :: x
  end type outer
end module chain_arrays

subroutine s(k)
  use chain_arrays
  implicit none
  integer, intent(in) :: k
  type(outer) :: a(3), one, two
  real :: t(2)
  integer :: n(0)
  a(1)%x = 1.0
  a(2)%x = 2.0
  print *, a(1:2)%x
  print *, a(1:3:2)%x
  t = one%b%c
  two%b(1)%c = 3.0
  two%b(2)%c = 4.0
  t = two%b%c
  print *, t
  print *, size(a%x), a(2:k)%x
  n = a(3:k)%b(2)%q(1)
  a(3)%x = 5.0
  print *, a%x
  print *, two%b(2:1:-1)%q(2)
end subroutine s

program undefined_chain_arrays
  call s(0)
  print *, 'done'
end program undefined_chain_arrays
