! ENTRY points of module procedures called through USE, directly, renamed,
! through a module that has them by USE, and passed as actual arguments.
program module_entries
  use counters
  use relay, only: relay_down, lower => down, times10 => tenfold
  implicit none
  integer :: x
  x = 1
  call sub(x)
  print '(A,2I5)', 'sub', x, total
  call add(x)
  print '(A,2I5)', 'add', x, total
  call inside(x)
  call lower(x)
  call relay_down(x)
  print '(A,2I5)', 'down', x, total
  print '(A,3I5)', 'functions', twice(4), tenfold(4), times10(5)
  print '(A,2I5)', 'passed', apply(tenfold, 7), apply(twice, 7)
  print '(A,2F6.2)', 'real', half(3.0), quarter(3.0)
end program module_entries
