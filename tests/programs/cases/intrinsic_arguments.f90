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

real function at2(f, x, y)
  real f, x, y
  external f
  at2 = f(x, y)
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
  intrinsic dsin, dlog10, dnint, amod, sign, atan2
  real, external :: at, at2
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
  print '(3f12.6)', dat(dsin, 0.5d0), dat(dlog10, 50.0d0), dat(dnint, -2.5d0)
  print '(3f10.5)', at2(amod, 7.5, 2.0), at2(sign, 3.0, -1.0), at2(atan2, 1.0, 2.0)
  print '(i4)', iat(iabs, -7)
end program
