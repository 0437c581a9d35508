! Argument checks (-Ha) of a dummy procedure: a function actual is silent;
! a variable passed to a dummy procedure draws 314 naming both, and the
! run ends at the message, before the procedure calls the variable.
real function twice(x)
  real :: x
  twice = 2.0 * x
end function twice

subroutine apply(f, y)
  real, external :: f
  real :: y
  print *, f(y)
end subroutine apply

program checks_data_to_dummy_procedure
  real, external :: twice
  real :: r
  r = 1.5
  call apply(twice, r)
  call apply(r, r)
  print *, 'not reached'
end program checks_data_to_dummy_procedure
