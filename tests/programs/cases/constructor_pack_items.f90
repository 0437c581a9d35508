! Array constructors with items of run-time size that intrinsic functions
! other than elemental ones compute (PACK), alone and among other items.
program constructor_pack_items
  implicit none
  real :: a(6), b(8)
  integer :: k(5), n
  a = (/ 1.5, -2.0, 3.0, 0.0, -0.5, 4.0 /)
  k = (/ 3, 8, 1, 9, 4 /)
  b = 9.0
  n = count(a > 0.0) + 1
  b(1:n) = (/ pack(a, a > 0.0), 0.0 /)
  print '(8f6.2)', b
  b = 9.0
  n = 2 + count(a < 0.0) + count(a > 2.0)
  b(1:n) = (/ 1.0, pack(a, a < 0.0), pack(a, a > 2.0), -1.0 /)
  print '(8f6.2)', b
  print '(5i4)', (/ pack(k, k > 3), 0 /), 7
end program constructor_pack_items
