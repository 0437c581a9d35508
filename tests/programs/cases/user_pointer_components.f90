module buffers
  implicit none
  type buffer
    integer :: n = 0
    real, pointer :: data(:) => null()
  end type buffer
  interface assignment(=)
    module procedure deep_copy
  end interface
  type plain
    real, pointer :: p(:) => null()
  end type plain
contains
  subroutine deep_copy(to, from)
    type(buffer), intent(inout) :: to
    type(buffer), intent(in) :: from
    if (associated(to%data)) deallocate(to%data)
    to%n = from%n
    allocate(to%data(from%n))
    to%data = from%data
  end subroutine deep_copy
end module buffers

program pointer_components
  use buffers
  implicit none
  type(buffer) :: a, b
  type(plain) :: p, q
  integer :: i
  a%n = 4
  allocate(a%data(4))
  a%data = (/ (real(i), i = 1, 4) /)
  b = a
  b%data(1) = -1.0
  write (*, '(a, 4f5.1, l2)') 'deep copy keeps a ', a%data, associated(a%data, b%data)
  allocate(p%p(3))
  p%p = 7.0
  q = p
  q%p(2) = 0.0
  write (*, '(a, 3f5.1, l2)') 'shallow copy shares ', p%p, associated(p%p, q%p)
  nullify(q%p)
  write (*, '(a, l2, l2)') 'after nullify ', associated(p%p), associated(q%p)
  deallocate(p%p, a%data, b%data)
end program pointer_components
