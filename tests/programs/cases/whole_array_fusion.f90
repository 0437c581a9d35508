! Neighbouring array statements on assumed-shape dummies, POINTER and
! ALLOCATABLE arrays whose extents only the first statement's
! conformance makes equal.
module whole_fusion_m
contains
  subroutine chain(x, y, z)
    real :: x(:), y(:), z(:)
    y = x + 1.0
    z = y * 2.0
  end subroutine
  ! The second statement reads the element after the one the first wrote.
  subroutine ahead(x, y, z)
    real :: x(:), y(:), z(:)
    y = x + 1.0
    z(1:size(z)-1) = y(2:size(y)) * 2.0
  end subroutine
  ! A section of the first statement's target is no whole reference.
  subroutine part(x, y, z, m)
    real :: x(:), y(:), z(:)
    integer :: m
    y(1:m) = x(1:m) + 1.0
    z = y * 3.0
  end subroutine
  ! Each reads what the other writes, shifted: no loop serves both.
  subroutine crossed(x, y)
    real :: x(:), y(:)
    x(2:size(x)) = y(1:size(y)-1) + 1.0
    y = x * 2.0
  end subroutine
  subroutine rank2(a, b, c)
    real :: a(:,:), b(:,:), c(:,:)
    b = a + 1.0
    c = b - a
  end subroutine
  subroutine allocs(n)
    integer :: n, i
    real, allocatable :: p(:), q(:), r(:)
    allocate(p(n), q(n), r(n))
    p = (/ (real(i), i = 1, n) /)
    q = p * 10.0
    r = q + p
    print '(8f7.1)', r
    deallocate(p, q, r)
  end subroutine
  subroutine pointers(n)
    integer :: n, i
    real, pointer :: p(:), q(:), s(:)
    real, target :: t(8)
    allocate(p(n), q(n))
    t = (/ (real(i), i = 1, 8) /)
    p = t(1:n) + 0.5
    s => t(2:n+1)
    q = p + s
    s => t(1:n)
    q = q + s
    print '(8f7.1)', q
    deallocate(p, q)
  end subroutine
  subroutine reads(p, y, z)
    real, allocatable :: p(:)
    real :: y(:), z(:)
    y = p + 1.0
    z = p * 2.0
  end subroutine
  subroutine repoint(p, y, z, q)
    real, pointer :: p(:)
    real, target :: q(:)
    real :: y(:), z(:)
    y = p + 1.0
    p => q
    z = p * 2.0
  end subroutine
end module

program whole_array_fusion
  use whole_fusion_m
  real :: a(6) = (/ 1., 2., 3., 4., 5., 6. /), b(6), c(6)
  real :: u(3,2), v(3,2), w(3,2)
  real, allocatable :: ap(:)
  real, pointer :: pp(:)
  real, target :: q(3) = (/ 7., 8., 9. /), r(3) = (/ 1., 2., 3. /)
  real :: y(3), z(3)
  c = 0.0
  call chain(a, b, c)
  print '(6f7.1)', b
  print '(6f7.1)', c
  c = -1.0
  call ahead(a, b, c)
  print '(6f7.1)', c
  b = 0.0
  call part(a, b, c, 3)
  print '(6f7.1)', c
  b = a
  call crossed(a, b)
  print '(6f7.1)', a
  print '(6f7.1)', b
  u = reshape((/ 1., 2., 3., 4., 5., 6. /), (/ 3, 2 /))
  call rank2(u, v, w)
  print '(6f7.1)', v
  print '(6f7.1)', w
  call allocs(5)
  call pointers(4)
  allocate(ap(3))
  ap = (/ 1., 2., 3. /)
  call reads(ap, y, z)
  print '(3f6.1)', y, z
  pp => r
  call repoint(pp, y, z, q)
  print '(3f6.1)', y, z
end program
