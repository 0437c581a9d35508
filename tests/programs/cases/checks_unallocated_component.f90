! Allocation checks (-Hu) of an ALLOCATABLE component after the chain's
! base: printing it whole before it is allocated gives 324 naming it, a
! warning (the run goes on, printing no elements); reading an element
! after DEALLOCATE gives 324 and the program ends there. Reads of allocated
! components (of a scalar and of an array element) are silent.
program checks_unallocated_component
  implicit none
  type t
    real, allocatable :: v(:)
  end type
  type(t) :: x, xs(2)
  real :: y
  print *, allocated(x%v)
  print *, x%v
  allocate (x%v(3), xs(2)%v(2))
  x%v = 2.0
  xs(2)%v = 3.0
  y = x%v(1) + xs(2)%v(2)
  print *, y, sum(x%v)
  deallocate (x%v)
  y = x%v(1)
  print *, y
end program checks_unallocated_component
