! A USE of a module whose module file does not exist: a diagnostic, no object.
program uses
  use mymod
  print *, 1
end program uses
