! Consecutive array statements whose extents are known only at run time:
! on assumed-shape dummies of extents 0, 1 and n, and on sections whose
! bounds are variables. Statements with the same extents share a loop when
! their elements allow it; a statement between that changes a bound, and
! sections that read what the statement before writes in a later element,
! keep their loops apart.
program array_fusion_run_time_extents
  implicit none
  interface
    subroutine whole(x, y, z)
      real x(:), y(:), z(:)
    end subroutine
    subroutine parts(x, y, n)
      integer n
      real x(:), y(:)
    end subroutine
  end interface
  real :: a(12), b(12), c(12), d(12), e(0)
  real :: x(6, 6)
  integer :: i, j, k(2)
  call reset
  call whole(a, b, c)
  print '(12f6.1)', a, b, c
  call whole(e, e, e)
  call whole(a(3:3), b(3:3), c(3:3))
  print '(12f6.1)', a, b, c
  call reset
  call parts(a, b, 7)
  print '(12f6.1)', a, b
  call parts(a, b, 1)
  print '(12f6.1)', a, b
  do j = 0, 6, 3
    call reset
    call bounds(a, b, c, 3, 2 + j)
    print '(12f6.1)', a, b, c
  end do
  call reset
  i = 2
  j = 9
  call changed(a, b, c, i, j)
  print '(12f6.1)', a, b, c
  print '(2i4)', i, j
  call reset
  call shifted(a, b, 2, 8)
  print '(12f6.1)', a, b
  call reset
  call reversed(a, b, 2, 8)
  print '(12f6.1)', a, b
  call reset
  k = (/ 4, 10 /)
  call elements(a, b, c, k)
  print '(12f6.1)', a, b, c
  x = reshape((/ (real(i), i = 1, 36) /), (/ 6, 6 /))
  call columns(x, 2, 5)
  print '(6f7.1)', x
contains
  subroutine reset
    integer :: m
    do m = 1, 12
      a(m) = m
      b(m) = 20 - m
      c(m) = 0.5 * m
    end do
    d = 0.0
  end subroutine
end program

subroutine whole(x, y, z)
  real x(:), y(:), z(:)
  y = x + 1.0
  z = y * 2.0 + x
  x = z - y
end subroutine

subroutine parts(x, y, n)
  integer n
  real x(:), y(:)
  x(2:n) = y(2:n) + 1.0
  y(2:n) = x(2:n) * 2.0
end subroutine

subroutine bounds(a, b, c, i, j)
  integer i, j
  real a(12), b(12), c(12)
  b(i:j) = a(i:j) + 1.0
  c(i:j) = b(i:j) * 2.0
  a(i:j) = a(i:j) + b(i:j) + c(i:j)
end subroutine

subroutine changed(a, b, c, i, j)
  integer i, j
  real a(12), b(12), c(12)
  b(i:j) = a(i:j) + 1.0
  j = j - 3
  c(i:j) = b(i:j) * 2.0
  i = i + 1
  a(i:j) = c(i:j) - b(i:j)
end subroutine

subroutine shifted(a, b, i, j)
  integer i, j
  real a(12), b(12)
  a(i:j) = b(i:j) + 1.0
  b(i:j) = a(i+1:j+1) * 2.0
  a(i:j) = b(i+1:j+1) - a(i:j)
end subroutine

subroutine reversed(a, b, i, j)
  integer i, j
  real a(12), b(12)
  a(i:j) = b(i:j) + 1.0
  b(i:j) = a(j:i:-1) * 2.0
end subroutine

subroutine elements(a, b, c, k)
  integer k(2)
  real a(12), b(12), c(12)
  b(k(1):k(2)) = a(k(1):k(2)) + 1.0
  c(k(1):k(2)) = b(k(1):k(2)) * 2.0
end subroutine

subroutine columns(x, i, j)
  integer i, j
  real x(6, 6)
  x(i:j, 2) = x(i:j, 1) + 100.0
  x(i:j, 1) = x(i:j, 2) * 2.0
  x(i:j, 3) = x(i-1:j-1, 2) + x(i:j, 1)
end subroutine
