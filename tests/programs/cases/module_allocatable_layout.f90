! REAL(8) and COMPLEX(8) ALLOCATABLE arrays of a module: their descriptors
! are laid out as addresses, so a unit that uses the module gets no
! alignment message and reaches each array and scalar at the module's
! offsets.
module field_store
  implicit none
  real(8), allocatable :: u(:), v(:)
  complex(8), allocatable :: w(:,:)
  integer :: nx
  real(8), allocatable :: g(:,:)
contains
  subroutine setup()
    allocate(u(2), v(3), w(2,2), g(2,3))
    u = 1
    v = 2
    w = (1d0, -1d0)
    g = 0.5d0
    nx = 7
  end subroutine
  subroutine show()
    print '(4i3, i4)', size(u), size(v), size(w), size(g), nx
    print '(3f8.2)', sum(u), sum(v), sum(g)
  end subroutine
end module

program module_allocatable_layout
  use field_store
  implicit none
  call setup()
  call show()
  deallocate(v)
  allocate(v(5))
  v = 3
  g(2, :) = -1
  nx = 9
  print '(2f8.2)', sum(w)
  call show()
end program
