program um_generic_extend
  use um_extend, only: describe, total, cell, assignment(=), operator(.join.)
  implicit none
  integer, parameter :: k1 = selected_int_kind(2), k2 = selected_int_kind(4)
  integer, parameter :: k8 = selected_int_kind(18)
  real :: a(6), b(2,3), c(2,2,2)
  type(cell) :: cs(4), one
  integer :: i, s
  a = (/ (real(i), i = 1, 6) /)
  b = reshape(a, (/ 2, 3 /))
  c = reshape((/ (real(i*i), i = 1, 8) /), (/ 2, 2, 2 /))
  call describe(a(3))
  call describe(a)
  call describe(a(2:6:2))
  call describe(b)
  call describe(b(:, 2:3))
  call describe(c)
  call describe(transpose(b))
  call describe(42)
  s = total((/ 1_k1, 2_k1, 3_k1 /))
  s = total((/ 1000_k2, 2000_k2 /)) + s
  s = total((/ 7, 8, 9 /)) + s
  s = total((/ 3000000000_k8, 4000000000_k8 /)) + s
  print '(a,i0)', 'grand ', s
  call describe(one)
  cs = (/ (cell(i, 'c'), i = 1, 4) /)
  call describe(cs)
  cs(2:3) = (/ -5, 6 /)
  call describe(cs)
  cs = 3
  call describe(cs)
  cs(1) = -9
  one = cs(1) .join. cs(2)
  call describe(one)
  call describe(cs .join. one)
  print '(a,i0)', 'total cells ', total(cs)
end program um_generic_extend
