! Intrinsic procedures passed as actual arguments: the address of the
! specific's run-time entry, called through the dummy.
real function at(f, x)
  real, external :: f
  real x
  at = f(x)
end function

double precision function dat(f, x)
  double precision f, x
  external f
  dat = f(x)
end function

integer function iat(f, k)
  integer f, k
  external f
  iat = f(k)
end function

subroutine table(f, name)
  real, external :: f
  character(4) name
  real, external :: at
  print '(a, 3f10.5)', name, at(f, 0.5), at(f, 1.0), at(f, 2.25)
end subroutine

program intrinsic_arguments
  intrinsic sin, cos, sqrt, exp, abs, alog, dsqrt, dexp, iabs
  real, external :: at
  double precision, external :: dat
  integer, external :: iat
  call table(sin, 'sin ')
  call table(cos, 'cos ')
  call table(sqrt, 'sqrt')
  call table(exp, 'exp ')
  call table(alog, 'alog')
  print '(f10.5)', at(abs, -3.5)
  print '(f12.8)', dat(dsqrt, 2.0d0)
  print '(f12.6)', dat(dexp, 1.0d0)
  print '(i4)', iat(iabs, -7)
end program
