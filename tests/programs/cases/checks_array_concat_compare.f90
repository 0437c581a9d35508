! Array concatenations compared under run-time checks: vector subscripts,
! sections, and a comparison of nonconforming concatenations.
program catcmp_checked_forms
  character(len=2) :: w(4)
  character(len=1) :: c(4)
  integer :: iv(3), k(3), n, m
  logical :: l(3)
  w = (/ 'a ', 'b ', 'cd', 'e ' /)
  c = (/ 'z', 'y', 'z', 'x' /)
  iv = (/ 4, 1, 3 /)
  print *, w(iv) // 'z' == 'a z', w(iv) // c(iv) > c(1:3) // w(2:4)
  l = lge(w(iv) // c(1:3), 'cd')
  print *, l
  k = 0
  where (w(2:4) // c(iv) /= 'b x') k = iv
  print *, k, count(w(iv) // w(iv) == w(iv) // w(iv))
  n = 3
  m = 2
  print *, count(w(1:n) // 'z' == w(1:m) // c(1:m))
end program catcmp_checked_forms
