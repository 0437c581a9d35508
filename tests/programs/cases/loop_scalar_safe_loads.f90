! Loads in conditional blocks of a loop: an element inside a local array
! and a dummy read before the loop may be read before the loop; a load
! through a null pointer, past a local array's end, or after a call that
! may free the storage must stay behind its test.
module safe_loads_m
  integer, allocatable :: h(:)
contains
  subroutine drop()
    if (allocated(h)) deallocate(h)
  end subroutine
end module

subroutine acc(n, b, x, r)
  integer :: n, i
  real :: b(n), x, r
  r = x
  do i = 1, n
    if (b(i) > 0.0) r = r + x
  end do
end subroutine

program loop_scalar_safe_loads
  use safe_loads_m
  implicit none
  real :: b(10), r, x
  real :: a(4) = (/1.0, 2.0, 3.0, 4.0/)
  integer, pointer :: p => null()
  integer :: i, t, n
  do i = 1, 10
    b(i) = real(mod(i, 3)) - 1.0
  end do
  r = 0
  do i = 1, 10
    if (b(i) > 0.0) r = r + a(2)
  end do
  print *, nint(r)
  x = 2.5
  call acc(10, b, x, r)
  print *, nint(r * 10)
  t = 0
  do i = 1, 10
    if (associated(p)) t = t + p
  end do
  print *, t
  n = 4
  r = 0
  do i = 1, 10
    if (i > 20) r = r + a(n + 100000)
  end do
  print *, nint(r)
  allocate (h(3))
  h = 7
  t = h(2)
  call drop()
  do i = 1, 10
    if (allocated(h)) t = t + h(2)
  end do
  print *, t
end program
