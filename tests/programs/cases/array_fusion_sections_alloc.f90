! Neighbouring array statements on `a(:)` sections and on ALLOCATABLE
! arrays: each later statement reads what an earlier one wrote, at the
! same element, ahead of it or behind it.
module fusion_sec_alloc_m
contains
  ! `y(:)` written, then read whole.
  subroutine colons(x, y, z)
    real :: x(:), y(:), z(:)
    y(:) = x + 1.0
    z = y * 2.0
  end subroutine
  ! Rank 2, `b(:,:)` read after `b` is written.
  subroutine colons2(a, b, c)
    real :: a(:,:), b(:,:), c(:,:)
    b = a + 1.0
    c(:,:) = b(:,:) - a
  end subroutine
  ! An explicit lower bound of 0: `w(0:)` is the whole of w.
  subroutine lower0(v, w)
    real :: v(0:5), w(0:5)
    w(0:) = v + 1.0
    v(:) = w * 3.0
  end subroutine
  subroutine allocs(n)
    integer :: n, i
    real, allocatable :: p(:), q(:), r(:)
    allocate(p(n), q(n), r(n))
    p = (/ (real(i), i = 1, n) /)
    q = p * 10.0
    r = q + p
    print '(8f7.1)', r
    ! Behind: each reads the element the statement before wrote one
    ! iteration earlier (a loop run backwards would read old values).
    q(2:n) = p(2:n) + 100.0
    p(2:n) = q(1:n-1) + 0.5
    print '(8f7.1)', p
    ! Ahead: the later one reads the element after the one written.
    p(1:n-1) = r(1:n-1) + 1.0
    r(1:n-1) = p(2:n) * 2.0
    print '(8f7.1)', r
    ! Crossed: each reads ahead of what the other writes.
    p(1:n-1) = q(2:n)
    q(1:n-1) = p(2:n) + 1.0
    print '(8f7.1)', p
    print '(8f7.1)', q
    deallocate(p, q, r)
  end subroutine
end module

program array_fusion_sections_alloc
  use fusion_sec_alloc_m
  real :: a(5) = (/ 1., 2., 3., 4., 5. /), b(5), c(5)
  real :: u(2,3), v(2,3), w(2,3)
  real :: s(0:5) = (/ 0., 1., 2., 3., 4., 5. /), t(0:5)
  c = 0.0
  call colons(a, b, c)
  print '(5f7.1)', b
  print '(5f7.1)', c
  u = reshape((/ 1., 2., 3., 4., 5., 6. /), (/ 2, 3 /))
  call colons2(u, v, w)
  print '(6f7.1)', v
  print '(6f7.1)', w
  call lower0(s, t)
  print '(6f7.1)', t
  print '(6f7.1)', s
  call allocs(6)
end program
