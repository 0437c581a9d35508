! An invalid run-time option is reported and the program runs on.
program service_option_invalid
  print *, 'run'
end program
