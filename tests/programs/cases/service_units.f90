! Unit services: flushing, terminal query and the byte position of a
! closed unit.
program service_units
  integer :: isatty, ftell, getfd
  print *, 'line'
  call zc_flush(6)
  print *, isatty(6), isatty(5), isatty(77)
  open (10, file='u.txt')
  write (10, '(a)') 'abc'
  print *, ftell(10)
  close (10, status='delete')
  print *, ftell(10), getfd(10)
end program
