! Assumed-size actuals passed on (-Ha): the usable size the dummy got from
! its own actual is compared against the next dummy's declared size, at
! the procedure's first call and at later ones.
program checks_assumed_size_actuals
  implicit none
  real :: a(4), b(8), c(10)
  a = 1.0
  b = 2.0
  c = 3.0
  call passes_on(a)
  call passes_on(b)
  call passes_element(b)
  call passes_element(c)
  print *, 'done'
end program checks_assumed_size_actuals

subroutine passes_on(x)
  real :: x(*)
  call takes_six(x)
end subroutine passes_on

subroutine passes_element(x)
  real :: x(*)
  call takes_six(x(2))
  call takes_six(x(4))
end subroutine passes_element

subroutine takes_six(y)
  real :: y(6)
  print *, 'six', y(1)
end subroutine takes_six
