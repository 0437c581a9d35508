! Under -He, array statements whose intrinsic references take array
! expressions as arguments: each argument's operands are compared among
! themselves, the result with the statement's other operands. All conform.
program checks_nested_argument_shapes
  implicit none
  real :: a(6), e(3)
  real, allocatable :: b(:)
  logical :: m(6)
  integer :: n
  a = (/ 1.0, -2.0, 3.0, -4.0, 5.0, 0.0 /)
  m = a > 0.0
  n = 3
  allocate(b(count(a > 0.0)))
  b = pack(a, a > 0.0)
  print '(3F6.1)', b
  e = pack(a, a > 0.0)
  print '(3F6.1)', e
  b = pack(a + 1.0, m .and. a < 4.0, (/ 9.0, 9.0, 9.0 /))
  print '(3F6.1)', b
  e = 2.0 * pack(a, .not. m) + a(1:n)
  print '(3F6.1)', e
  print '(I3)', size(pack(a, a < 0.0))
  e = cshift(e + 1.0, 1)
  print '(3F6.1)', e
  e = reshape(a(1:n) + 1.0, (/ 3 /))
  print '(3F6.1)', e
  e = spread(sum(a + 1.0), 1, 3)
  print '(3F6.1)', e
  print '(4F6.1)', (/ pack(a, a > 0.0), 7.0 /)
  print '(5F6.1)', (/ pack(a, a > 0.0) * 2.0, 0.0, pack(a, a < -3.0) /)
end program checks_nested_argument_shapes
