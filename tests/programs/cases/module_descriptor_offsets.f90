! POINTER and ALLOCATABLE module arrays whose descriptors stand after
! other module storage: elements, whole-array assignments and actual
! arguments address the data itself, as the dummies that receive them do.
module descriptor_offsets_m
  implicit none
  real :: before(2)
  real, allocatable :: g(:)
  real, pointer :: gp(:)
  integer :: after
contains
  subroutine through_allocatable(a)
    real, allocatable :: a(:)
    print '(3f5.1)', a
  end subroutine through_allocatable
  subroutine through_pointer(p)
    real, pointer :: p(:)
    print '(3f5.1)', p
  end subroutine through_pointer
  subroutine direct()
    print '(3f5.1)', g, gp
  end subroutine direct
end module descriptor_offsets_m
subroutine explicit_shape(a)
  real :: a(3)
  print '(3f5.1)', a
end subroutine explicit_shape
program module_descriptor_offsets
  use descriptor_offsets_m
  implicit none
  integer :: k
  before = 0
  after = 0
  allocate(g(3), gp(3))
  g = (/ 1., 2., 3. /)
  gp = (/ 4., 5., 6. /)
  k = 2
  g(k) = 7
  call through_allocatable(g)
  call through_pointer(gp)
  call explicit_shape(g)
  call explicit_shape(gp)
  call direct()
  deallocate(g, gp)
end program module_descriptor_offsets
