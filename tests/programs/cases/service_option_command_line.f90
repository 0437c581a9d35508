! A run-time option on the command line (-Wl,Rs drops the error summary)
! and one with a minus sign (-Wl,-li) in DIRE90V.
program service_option_command_line
  real(16) :: q
  q = -1.0_16
  q = sqrt(q)
  print *, 'run', iargc()
end program
