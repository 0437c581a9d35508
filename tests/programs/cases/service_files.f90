! File status, access, permission, renaming and deleting by name.
program service_files
  integer :: stat, access, chmod, rename, unlink, s(13)
  open (10, file='f')
  write (10, '(a)') 'abc'
  close (10)
  print *, stat('f', s), s(1), s(8)
  print *, access('f', 'R')
  print *, chmod('f', '444'), access('f', 'w')
  print *, chmod('f', '644'), rename('f', 'g'), access('f', ' ')
  print *, unlink('g'), unlink('g')
end program
