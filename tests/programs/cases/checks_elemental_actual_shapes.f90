! Shape checks (-He) of the array actuals of elemental references, a user
! function's and intrinsics' (MERGE, MAX, MOD): conforming actuals
! (sections of steps, an ALLOCATABLE component, nested references, none
! of no element) are silent; a 6-element target given MERGE of a
! 6-element array and a 7-element section gives 329 naming C and B,
! serious, which ends the run.
module elemental_shapes_m
  implicit none
contains
  elemental integer function g(x, y)
    integer, intent(in) :: x, y
    g = x + 2 * y
  end function g
end module elemental_shapes_m
program checks_elemental_actual_shapes
  use elemental_shapes_m
  implicit none
  type holder
    integer, allocatable :: v(:)
  end type
  integer :: a(6), b(12), c(6), i, n
  logical :: m(6)
  type(holder) :: r
  n = 6
  do i = 1, 12
    b(i) = i
  end do
  a = 1
  m = (/ .true., .false., .true., .false., .true., .true. /)
  allocate(r%v(n))
  r%v = 4
  c = g(a, b(1:2*n-1:2))
  print '(6i4)', c
  c = g(g(a, b(3:8)), r%v) + mod(b(7:12), 3)
  print '(6i4)', c
  c = merge(a, b(2:n+1), m) + max(a, b(1:n), c)
  print '(6i4)', c
  c(1:0) = g(a(2:1), b(5:4))
  c = merge(a, b(1:n+1), m)
  print *, 'not reached'
end program checks_elemental_actual_shapes
