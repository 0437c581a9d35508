! Undefined-value checks (-Hu) through POINTER and ALLOCATABLE entities:
! a scalar pointer to an unset target is reported, and silent once its
! target is set; an unset element of a pointer array is reported; the
! storage ALLOCATE gets starts undefined (after DEALLOCATE and a second
! ALLOCATE with STAT= too), for a scalar pointer too. The values read
! undefined are not printed.
program checks_pointer_values
  implicit none
  real, target :: x, y
  real, pointer :: p, r
  integer, target :: a(3)
  integer, pointer :: q(:)
  real, allocatable :: b(:)
  real :: z
  integer :: k
  y = 1.0
  p => x
  z = p + 1.0
  x = 4.0
  z = p + 1.0
  p => y
  z = z + p
  a(1) = 1
  q => a
  k = q(1) + q(2)
  a(2) = 3
  k = k + q(2)
  allocate(b(3))
  b(1) = 2.0
  z = z + b(1) + b(3)
  b(3) = 1.0
  z = z + b(3)
  deallocate(b)
  allocate(b(2), stat=k)
  b(2) = 5.0
  z = z + b(2) + b(1)
  allocate(r)
  z = z + r
  r = 2.0
  print *, 'end', k, r, q(2)
end program checks_pointer_values
