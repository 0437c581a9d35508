! Neighbouring array statements over storage that overlaps: a POINTER to a
! section of its TARGET, EQUIVALENCEd arrays and an ALLOCATABLE array.
program array_fusion_aliases
  implicit none
  real, target :: a(12)
  real, pointer :: p(:)
  real :: b(12), e(12), f(12)
  real, allocatable :: h(:)
  equivalence (e(2), f(1))
  integer :: i
  a = (/(real(i), i = 1, 12)/)
  b = 0.0
  p => a(2:12)
  a(1:10) = a(1:10) + 1.0
  b(1:10) = p(1:10) * 2.0
  print '(12f6.1)', b
  p(1:10) = b(1:10)
  b(1:10) = a(1:10) + p(2:11)
  print '(12f6.1)', a, b
  e = (/(real(i), i = 1, 12)/)
  e(1:10) = e(1:10) * 2.0
  b(1:10) = f(1:10) + 1.0
  f(2:11) = b(1:10)
  b(1:10) = e(2:11)
  print '(12f6.1)', e, b
  allocate(h(12))
  h = (/(real(i), i = 1, 12)/)
  h(2:11) = h(2:11) * 3.0
  b(1:10) = h(3:12)
  h(1:10) = b(1:10) + h(2:11)
  print '(12f6.1)', h, b
end program array_fusion_aliases
