! Neighbouring array statements of one shape that the array pass may fuse:
! reversed and shifted reads of what the statement before wrote, pointers
! that alias one array, EQUIVALENCE partners, and negative-step loops.
program ua_fused_statements
  implicit none
  integer, parameter :: n = 16
  real(8), target :: a(n), b(n), c(n)
  real(8), pointer :: p(:), q(:)
  real(8) :: e1(n), e2(n/2)
  equivalence (e1(n/2+1), e2(1))
  integer :: i, k(n), l(n)

  a = (/ (real(i, 8), i = 1, n) /)
  b = a + 1.0d0
  c = b(n:1:-1) * 2.0d0
  print '(8f7.1)', c
  b = a * 3.0d0
  c(1:n-1) = b(2:n) - a(1:n-1)
  c(n) = 0.0d0
  print '(8f7.1)', c
  b(2:n) = a(1:n-1)
  a(2:n) = b(1:n-1) + 1.0d0
  print '(8f7.1)', a
  ! statement two reads back what statement one wrote further on
  a = (/ (real(i, 8), i = 1, n) /)
  b = a * 2.0d0
  a = b(n:1:-1) + b
  print '(8f7.1)', a
  ! pointers aliasing one array
  a = (/ (real(i, 8), i = 1, n) /)
  p => a(2:n)
  q => a(1:n-1)
  p = p * 10.0d0
  q = q + p
  print '(8f8.1)', a
  a = (/ (real(i, 8), i = 1, n) /)
  p => a(n:2:-1)
  q => a(1:n-1)
  q = q * 2.0d0
  p = q + 1.0d0
  print '(8f8.1)', a
  ! EQUIVALENCE: e2 is the top half of e1
  e1 = (/ (real(i, 8), i = 1, n) /)
  e2 = e2 * 100.0d0
  e1(1:n/2) = e2 + e1(1:n/2)
  print '(8f8.1)', e1
  e1(1:n/2) = e1(1:n/2) - 1.0d0
  e2 = e1(1:n/2) + e2
  print '(8f8.1)', e1
  ! INTEGER statements of one shape with a shift between them
  k = (/ (i * i, i = 1, n) /)
  l = k(n:1:-1) - k
  k = l + cshift(l, 1)
  print '(8i6)', k
  ! negative-step sibling loops
  do i = n, 1, -1
    a(i) = real(i, 8) * 0.5d0
  end do
  do i = n, 1, -1
    b(i) = a(i) + a(max(1, i - 1))
  end do
  do i = n, 2, -1
    a(i) = a(i - 1) + b(i)
  end do
  print '(8f8.2)', a
  print '(8f8.2)', b
end program ua_fused_statements
