! Shape checks (-He) of the array actuals of an elemental subroutine's
! CALL: conforming actuals (sections of steps, an ALLOCATABLE component,
! an assumed-shape dummy, a scalar with arrays) are silent; a 4-element
! section given with a 5-element one gives 329 naming A and B, serious,
! which ends the run.
module elemental_call_shapes_m
  implicit none
  type holder
    integer, allocatable :: v(:)
  end type
contains
  elemental subroutine add(x, y)
    integer, intent(inout) :: x
    integer, intent(in) :: y
    x = x + y
  end subroutine add
  subroutine twice(x, y)
    integer, intent(inout) :: x(:)
    integer, intent(in) :: y(:)
    call add(x, y)
    call add(x, y(size(y):1:-1))
  end subroutine twice
end module elemental_call_shapes_m
program checks_elemental_call_shapes
  use elemental_call_shapes_m
  implicit none
  integer :: a(5), b(10), i, n
  type(holder) :: r
  n = 5
  do i = 1, 10
    b(i) = i
  end do
  a = 0
  allocate(r%v(n))
  r%v = 100
  call add(a, b(1:2*n:2))
  print '(5i5)', a
  call add(r%v, a)
  call add(a(2:n), r%v(1:n-1))
  print '(5i5)', a, r%v
  call twice(a, b(6:10))
  call add(a, 1)
  print '(5i5)', a
  call add(a(1:4), b(2:n+1))
  print *, 'not reached'
end program checks_elemental_call_shapes
