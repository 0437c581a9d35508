! Association checks (-Hu): a pointer is read only while associated; an
! associated scalar and array pointer are silent, a nullified one gives
! 1572, which is serious and ends the run.
program checks_unassociated
  implicit none
  real, pointer :: p, q(:)
  real, target :: t, u(3)
  t = 3.0
  u = (/ 1.0, 2.0, 4.0 /)
  p => t
  q => u
  print *, p + q(3), sum(q)
  nullify(p)
  print *, p + 1.0
  print *, 'not reached'
end program checks_unassociated
