! Store checks (-Hu) of component chains: stores into an allocated
! ALLOCATABLE component, an associated POINTER component and a plain
! component are silent, a READ item too; a store into an element of an
! ALLOCATABLE component after DEALLOCATE gives 324 before it, and the
! program ends there.
program checks_store_component_element
  implicit none
  type t
    real, allocatable :: c(:)
    real, pointer :: q(:) => null()
    integer :: n
  end type t
  type(t) :: x
  real, target :: w(2)
  integer :: i
  allocate (x%c(3))
  x%c = 0.0
  x%c(2) = 5.0
  x%n = 4
  x%q => w
  x%q(1) = 2.0
  read (*, *) x%c(1), x%n
  print *, x%c, x%n, w(1)
  deallocate (x%c)
  i = 2
  x%c(i) = 1.0
  print *, 'not reached'
end program checks_store_component_element
