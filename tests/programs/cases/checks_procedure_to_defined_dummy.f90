! Argument checks (-Ha) of a procedure actual to a data dummy: 314 naming
! both, and the run goes on (here the procedure leaves the dummy alone on
! the path it takes).
subroutine idle(k)
  integer :: k
  print *, 'idle'
end subroutine idle

subroutine store(k, set)
  integer :: k
  logical :: set
  if (set) k = 7
  print *, 'stored', set
end subroutine store

integer function ifn(k)
  integer :: k
  ifn = k
end function ifn

program procedure_to_defined_dummy
  integer, external :: ifn
  call idle(ifn)
  call store(ifn, .false.)
  print *, 'reached'
end program procedure_to_defined_dummy
