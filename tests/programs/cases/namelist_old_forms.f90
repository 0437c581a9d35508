! Namelist input under the initial run-time options (the FORTRAN 77
! forms): hexadecimal values after Z, Hollerith values (one continued on
! the next record, one for a non-CHARACTER item), and message 181 for an
! unquoted value of a CHARACTER item reached through a component path or
! a section, recorded with IOSTAT= and reported without it.
program namelist_old_forms
  type named
    integer :: k
    character(len=4) :: s
  end type
  integer :: i, j(2), ios
  character(len=6) :: c
  type(named) :: t
  character(len=4) :: sec(3)
  character(len=40) :: text(2)
  namelist /old/ i, j, c
  namelist /bad/ t, sec
  i = 0
  j = 0
  c = '------'
  text(1) = '&old i=Z1F, j=2*zff, c=3Habc /'
  text(2) = ' '
  read (text, nml=old)
  print '(3i5,3a)', i, j, '-', c, '-'
  open (10, file='namelist_old_forms.txt')
  write (10, '(a)') ' &old c=5Hab'
  write (10, '(a)') 'cde, j(2)=7 /'
  write (10, '(a)') ' &old i=2HAB /'
  close (10)
  open (10, file='namelist_old_forms.txt')
  read (10, nml=old)
  print '(3i5,3a)', i, j, '-', c, '-'
  read (10, nml=old, iostat=ios)
  print '(i5,i5)', ios, i
  close (10, status='delete')
  t%k = 1
  t%s = '----'
  sec = '....'
  text(1) = '&bad t%s=abc /'
  read (text, nml=bad, iostat=ios)
  print '(i5,3a)', ios, '-', t%s, '-'
  text(1) = '&bad sec(2:3)=xy /'
  read (text, nml=bad, iostat=ios)
  print '(i5,3a)', ios, '-', sec(2), '-'
  text(1) = '&bad t=2,xy /'
  read (text, nml=bad)
  text(1) = '&bad t%s="ok", sec(1:2)="a","b" /'
  read (text, nml=bad)
  print '(i5,7a)', t%k, '-', t%s, '-', sec(1), sec(2), sec(3), '-'
end program
