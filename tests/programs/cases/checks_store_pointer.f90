! Store checks (-Hu): a store through a nullified pointer gives 1572
! before it (serious: the run ends).
program checks_store_pointer
  implicit none
  real, pointer :: p
  nullify(p)
  p = 1.0
  print *, 'not reached'
end program checks_store_pointer
