! Argument checks (-Ha) of a dummy procedure: a function actual is silent;
! a variable passed to a dummy procedure draws 314 naming both, and the
! run goes on (here the procedure does not call it).
real function twice(x)
  real :: x
  twice = 2.0 * x
end function twice

subroutine apply(f, y, use)
  real, external :: f
  real :: y
  logical :: use
  if (use) print *, f(y)
  if (.not. use) print *, 'unused', y
end subroutine apply

program checks_data_to_dummy_procedure
  real, external :: twice
  real :: r
  r = 1.5
  call apply(twice, r, .true.)
  call apply(r, r, .false.)
  print *, 'reached'
end program checks_data_to_dummy_procedure
