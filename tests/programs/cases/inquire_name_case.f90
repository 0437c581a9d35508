! INQUIRE by a file name spelt in other letter case than the OPEN's: on
! Windows, whose file names ignore case, it is the same file and unit.
program inquire_name_case
  logical :: o, e
  integer :: n
  open (10, file='Case_A.txt', status='replace')
  write (10, '(a)') 'x'
  inquire (file='CASE_A.TXT', opened=o, number=n, exist=e)
  print *, o, n, e
  inquire (file='Case_A.txt', opened=o, number=n, exist=e)
  print *, o, n, e
  close (10, status='delete')
end program
