! Shape checks (-He) of operands that are POINTER or ALLOCATABLE
! components, of a structure or of an array element: conforming
! statements (sections of steps and of no element too) are silent; a
! 5-element component given an element's 4-element component plus a
! 5-element array gives 329 naming both components, serious, which ends
! the run.
program checks_component_operand_shapes
  implicit none
  type holder
    integer, allocatable :: v(:)
    real, pointer :: p(:,:)
  end type
  type(holder) :: r, a(3)
  integer :: b(5), i, n, k
  real, target :: z(4,6)
  n = 5
  k = 2
  b = 7
  z = 1.5
  allocate(r%v(n), a(1)%v(n), a(2)%v(n), a(3)%v(n-1))
  do i = 1, 3
    a(i)%v = i
  end do
  r%p => z(1:3, 2:6:2)
  r%v = a(k)%v + b
  r%v(2:n) = a(k)%v(1:n-1) * 2 + r%v(1:4)
  r%v(1:n:2) = a(1)%v(1:3) + a(3)%v(2:4)
  a(k)%v(1:0) = r%v(3:2)
  print '(5i4)', r%v
  r%p = r%p + z(2:4, 4:6)
  print '(9f5.1)', r%p
  r%v = a(3)%v + b
  print *, 'not reached'
end program checks_component_operand_shapes
