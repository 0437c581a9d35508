! Namelist READ from a file the program writes: a foreign group passed
! over, repeat counts, null values, comments, sections, substrings,
! component paths, a derived-type value and "&end", in either case.
program namelist_input
  type pt
    integer :: k
    real :: c(3)
  end type
  integer :: a, b(4), e(3), f(3), j
  character(len=4) :: c
  real :: x
  type(pt) :: t
  namelist /nl/ a, b, c
  namelist /m/ e, f, x, t
  a = 0
  c = '----'
  do j = 1, 4
    b(j) = 0
  end do
  do j = 1, 3
    e(j) = -1
    f(j) = -1
    t%c(j) = 0
  end do
  t%k = 0
  open (10, file='namelist_input.txt')
  write (10, '(a)') ' &other x=1 /'
  write (10, '(a)') ' &nl a=1, b(2)=2*7, ! comment'
  write (10, '(a)') ' c(2:3)="xy" /'
  write (10, '(a)') '&m e=,,3 f(1:3:2)=5,6'
  write (10, '(a)') ' t%c(2)=9 x=1.0 ! note'
  write (10, '(a)') ' &end'
  write (10, '(a)') '&m t=1,2.5 /'
  write (10, '(a)') '&NL A=4 &END'
  close (10)
  open (10, file='namelist_input.txt')
  read (10, nml=nl)
  print *, a, b(1), b(2), b(3), b(4), '-', c, '-'
  read (10, nml=m)
  print *, e(1), e(2), e(3), f(1), f(2), f(3), x, t%k, t%c(1), t%c(2), t%c(3)
  read (10, nml=m)
  print *, t%k, t%c(1), t%c(2), t%c(3)
  read (10, nml=nl)
  print *, a
  close (10, status='delete')
end program
