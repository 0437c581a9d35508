! Argument checks (-Ha) of a procedure actual to a data dummy: 314 naming
! both; the run goes on when the procedure leaves the dummy alone, and
! ends at the message when it defines it (a store into the code).
subroutine idle(k)
  integer :: k
  print *, 'idle'
end subroutine idle

subroutine store(k)
  integer :: k
  k = 7
end subroutine store

integer function ifn(k)
  integer :: k
  ifn = k
end function ifn

program procedure_to_defined_dummy
  integer, external :: ifn
  call idle(ifn)
  call store(ifn)
  print *, 'not reached'
end program procedure_to_defined_dummy
