! Run-time options from DIRE90V: Op prints the options read.
program service_options_printed
  print *, 'run'
end program
