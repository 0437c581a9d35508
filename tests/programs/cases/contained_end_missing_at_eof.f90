! The file ends inside a function contained in a module procedure: each
! scope left open gets an END of its own form, with one 1026.
program contained_end_missing_at_eof
  use contained_end_missing_m
  call s
end program contained_end_missing_at_eof
module contained_end_missing_m
contains
  subroutine s
    print *, 's', g()
  contains
    integer function g()
      g = 7
