! An END PROGRAM (END MODULE) that closes an internal (module) procedure
! left without its END gets one message and ends the host as well: the
! units after it are read as units of their own.
module end_of_host_ends_procedure_m
contains
  subroutine set(k)
    integer, intent(out) :: k
    k = 1
end module
program end_of_host_ends_procedure
  call show
contains
  subroutine show
    print *, 'show'
end program
subroutine after(z)
  real :: z
  real, intent(in) :: y
  z = 0
end subroutine
