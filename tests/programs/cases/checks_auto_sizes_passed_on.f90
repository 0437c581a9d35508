! Assumed-size actuals passed on (-Ha) with automatic locals: the check
! records lie in the frames, and those of a procedure that has returned
! are not read again when its caller passes its own dummy on.
program checks_auto_sizes_passed_on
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
end program checks_auto_sizes_passed_on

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
