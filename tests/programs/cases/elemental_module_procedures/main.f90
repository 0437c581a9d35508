! Elemental procedures of a module in another file, used with array actuals.
program elemental_module_procedures
  use scaling
  implicit none
  real(8) :: d(3)
  integer :: k(4), n(2, 2)
  logical :: e(4)
  d = (/ 1.5d0, 2.5d0, -1.0d0 /)
  print '(3f8.2)', scale(d, 2d0)
  d = scale_r8(d, d)
  print '(3f8.2)', d
  k = (/ 1, 2, 3, 4 /)
  print '(4i5)', scale(k, 3)
  e = even(k)
  print '(4l2)', e
  print '(i3)', count(even(scale(k, 3)))
  call bump(k, 10)
  print '(4i5)', k
  n = reshape(k, (/ 2, 2 /))
  call bump(n, scale(n, 2))
  print '(4i5)', n
end program
