program constructor_in_vector_target
  implicit none
  character(len=6) :: w(6), v(6)
  integer :: k(6), j(6), i, n
  w = (/ 'aa    ', '      ', 'bbbb  ', ' c    ', '      ', 'dddddd' /)
  j = (/ 6, 5, 4, 3, 2, 1 /)
  n = 4
  k = 0
  k(j(1:sum((/ (1, i = 1, n) /)))) = j(1:4)
  write (*, '(6i3)') k
  k = 0
  k(j(1:count((/ (j(i) > 2, i = 1, 6) /)))) = j(1:4) * 2
  write (*, '(6i3)') k
  k = 0
  k(j(1:count((/ (len_trim(w(i)) > 0, i = 1, 6) /)))) = len_trim(w(1:4))
  write (*, '(6i3)') k
  k = 0
  k(j((/ (i, i = 2, n + 1) /))) = len_trim(w(3:6)) + 1
  write (*, '(6i3)') k
  v = '-'
  v(j(1:maxval((/ (len_trim(w(i)), i = 1, n) /)))) = adjustr(w(1:4))
  write (*, '(6(a,"|"))') v
  v = '-'
  v(j(1:3)) = (/ (w(i)(1:2) // 'xyzw', i = 1, 3) /)
  write (*, '(6(a,"|"))') v
  v = '-'
  v(j((/ (i, i = 1, 3) /))) = (/ (w(i)(1:2) // 'xyzw', i = 1, 3) /)
  write (*, '(6(a,"|"))') v
  v = '-'
  v(j(1:count(len_trim(w) > 0))) = (/ (adjustr(w(i)), i = 1, 4) /)
  write (*, '(6(a,"|"))') v
end program constructor_in_vector_target
