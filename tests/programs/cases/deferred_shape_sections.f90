! Sections of POINTER and ALLOCATABLE arrays whose bounds are omitted take
! them from the array's descriptor.
module grids
  implicit none
  type grid
    integer :: nx, ny
    real(8), allocatable :: u(:,:)
  end type
  type holder
    real :: a(-2:2)
  end type
contains
  subroutine edge(g)
    type(grid), intent(inout) :: g
    g%u(1,:) = 1.0d0
    g%u(:,g%ny) = 2.0d0
  end subroutine
end module

program deferred_shape_sections
  use grids
  implicit none
  real, allocatable :: w(:,:)
  real, pointer :: p(:,:)
  real, target :: t(0:3, -1:1)
  type(grid) :: g
  type(holder), target :: h
  real, pointer :: q(:)
  integer :: i, j
  allocate(w(3, 4))
  w = 0.0
  w(2,:) = 5.0
  w(:,3) = w(:,3) + 1.0
  w(2:,1) = 7.0
  w(:2,4) = -1.0
  print '(4f6.1)', ((w(i,j), j = 1, 4), i = 1, 3)
  print '(4f6.1)', w(2,:)
  print '(f6.1,2i4)', sum(w(:,3)), size(w(2:,:), 1), size(w(:,2:), 2)
  t = 0.0
  p => t
  p(1,:) = 3.0
  p(:,1) = p(:,1) + 0.5
  print '(3f6.1)', ((t(i,j), j = -1, 1), i = 0, 3)
  print '(4i4)', lbound(p), ubound(p)
  print '(4i4)', lbound(p(1:,:)), ubound(p(:,0:))
  print '(2i4)', size(p(1,:)), size(p(:,0:))
  g%nx = 3; g%ny = 2
  allocate(g%u(g%nx, g%ny))
  g%u = 0.0d0
  call edge(g)
  print '(2f6.1)', ((g%u(i,j), j = 1, 2), i = 1, 3)
  h%a = (/ (real(i), i = -2, 2) /)
  q => h%a
  print '(2i4,4f6.1)', lbound(q), ubound(q), q(-2), q(0), q(:-1)
  q => h%a(0:)
  print '(2i4,3f6.1)', lbound(q), ubound(q), q(1), q(2:)
end program
