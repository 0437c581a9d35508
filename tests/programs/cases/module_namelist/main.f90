program main
  use settings
  open (10, file='module_namelist.txt')
  write (10, '(a)') " &config n=3, x=1.5 2.25, tag='ab' /"
  write (10, '(a)') " &CONFIG x(2)=-4.0 /"
  close (10)
  open (10, file='module_namelist.txt')
  read (10, nml=config)
  call report()
  n = n + 1
  call reload(10)
  write (*, '(I4, 2F7.2, 1X, A)') n, x, tag
  close (10, status='delete')
end program
