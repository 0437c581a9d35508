! Undefined-value checks (-Hu) of storage an ALLOCATE makes for derived
! types: its components start undefined, defaults and pointer
! components are kept, and a component read through an ALLOCATABLE or
! POINTER base is checked in its storage.
program checks_undefined_allocated
  implicit none
  type plain
    integer :: n
    real :: x
  end type plain
  type kept
    integer :: n = 5
    real :: x
    integer, pointer :: p => null()
  end type kept
  type(plain), allocatable :: a(:)
  type(kept), allocatable :: b(:)
  type(plain), pointer :: q
  type(kept), pointer :: r
  integer :: k
  allocate (a(3))
  a(1)%n = 1
  a(2)%x = 2.0
  k = a(1)%n
  k = a(2)%n
  allocate (b(2))
  k = b(2)%n
  print *, k, associated(b(1)%p)
  b(1)%x = 1.5
  print *, b(1)%x
  k = int(b(2)%x)
  allocate (q)
  q%n = 3
  k = q%n
  print *, k
  k = int(q%x)
  allocate (r)
  print *, r%n
  deallocate (a, b)
end program checks_undefined_allocated
