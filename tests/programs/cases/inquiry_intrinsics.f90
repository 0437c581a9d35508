! Array inquiry of explicit-shape arrays and assumed-shape dummies, and the
! numeric model constants of the INTEGER and REAL kinds.
program inquiry_intrinsics
  implicit none
  real :: a(2:4, 3), e(5:4)
  integer(1) :: i1
  integer(2) :: i2
  integer(4) :: i4
  integer(8) :: i8
  real(4) :: r4
  real(8) :: r8
  real(16) :: r16
  integer :: k
  print '(4I4)', lbound(a, 1), ubound(a, 1), lbound(a, 2), ubound(a, 2)
  print '(3I4)', size(a), size(a, 1), size(a, 2)
  print '(3I4)', lbound(e, 1), ubound(e, 1), size(e)
  call dummy(a)
  k = 2
  call dummy_dim(a, k)
  print '(I4,I7,I12,I21)', huge(i1), huge(i2), huge(i4), huge(i8)
  print '(4I4)', digits(i1), digits(i2), digits(i4), digits(i8)
  print '(4I4)', range(i1), range(i2), range(i4), range(i8)
  print '(3I5)', digits(r4), digits(r8), digits(r16)
  print '(3I5)', precision(r4), precision(r8), precision(r16)
  print '(3I5)', range(r4), range(r8), range(r16)
  print '(3I7)', maxexponent(r4), maxexponent(r8), maxexponent(r16)
  print '(3I7)', minexponent(r4), minexponent(r8), minexponent(r16)
  print '(3ES16.8)', huge(r4), tiny(r4), epsilon(r4)
  print '(3ES25.15E3)', huge(r8), tiny(r8), epsilon(r8)
  print '(3ES44.33E4)', huge(r16), tiny(r16), epsilon(r16)
  r4 = 2.0
  print '(ES16.8)', huge(r4) / r4 + epsilon(r4)
  i4 = huge(i4) - 1
  print '(I12)', i4
contains
  subroutine dummy(b)
    real :: b(:, :)
    print '(5I4)', size(b), size(b, 1), size(b, 2), lbound(b, 1), ubound(b, 2)
  end subroutine
  subroutine dummy_dim(b, k)
    real :: b(0:, :)
    integer :: k
    print '(4I4)', size(b, k), lbound(b, k), ubound(b, k), ubound(b, 1)
  end subroutine
end program
