! Specific intrinsic names passed as actual arguments under -Cp8: each is
! called through a dummy function with the arguments the option widens, and
! must give what the REAL(8) form of the program gives with the D names.
program intrinsic_actuals_cp8
  implicit none
  intrinsic abs, acos, aint, alog, alog10, amod, anint, asin, atan, atan2, cos, cosh, dim, exp, &
            sign, sin, sinh, sqrt, tan, tanh, nint, aimag, cabs, dabs, dacos, dasin, datan, datan2, &
            dcos, dcosh, ddim, dexp, dint, dlog, dlog10, dmod, dnint, dsign, dsin, dsinh, dsqrt, &
            dtan, dtanh, idnint, iabs, idim, isign, mod, len, index, &
            ccos, cexp, clog, conjg, csin, csqrt, dprod, qprod
  call r1('ABS', abs, -0.75)
  call r1('ACOS', acos, 0.25)
  call r1('AINT', aint, -2.75)
  call r1('ALOG', alog, 3.5)
  call r1('ALOG10', alog10, 3.5)
  call r2('AMOD', amod, 7.5, 2.25)
  call r1('ANINT', anint, 2.5)
  call r1('ASIN', asin, 0.25)
  call r1('ATAN', atan, 0.75)
  call r2('ATAN2', atan2, 0.75, -1.5)
  call r1('COS', cos, 0.75)
  call r1('COSH', cosh, 0.75)
  call r2('DIM', dim, 7.5, 2.25)
  call r1('EXP', exp, 0.75)
  call r2('SIGN', sign, 7.5, -2.25)
  call r1('SIN', sin, 0.75)
  call r1('SINH', sinh, 0.75)
  call r1('SQRT', sqrt, 2.0)
  call r1('TAN', tan, 0.75)
  call r1('TANH', tanh, 0.75)
  call i1('NINT', nint, -2.5)
  call cr('AIMAG', aimag, (0.75, -1.5))
  call cr('CABS', cabs, (0.75, -1.5))
  call d1('DABS', dabs, -0.75d0)
  call d1('DACOS', dacos, 0.25d0)
  call d1('DASIN', dasin, 0.25d0)
  call d1('DATAN', datan, 0.75d0)
  call d2('DATAN2', datan2, 0.75d0, -1.5d0)
  call d1('DCOS', dcos, 0.75d0)
  call d1('DCOSH', dcosh, 0.75d0)
  call d2('DDIM', ddim, 7.5d0, 2.25d0)
  call d1('DEXP', dexp, 0.75d0)
  call d1('DINT', dint, -2.75d0)
  call d1('DLOG', dlog, 3.5d0)
  call d1('DLOG10', dlog10, 3.5d0)
  call d2('DMOD', dmod, 7.5d0, 2.25d0)
  call d1('DNINT', dnint, 2.5d0)
  call d2('DSIGN', dsign, 7.5d0, -2.25d0)
  call d1('DSIN', dsin, 0.75d0)
  call d1('DSINH', dsinh, 0.75d0)
  call d1('DSQRT', dsqrt, 2.0d0)
  call d1('DTAN', dtan, 0.75d0)
  call d1('DTANH', dtanh, 0.75d0)
  call id('IDNINT', idnint, -2.5d0)
  call j1('IABS', iabs, -7)
  call j2('IDIM', idim, 7, 2)
  call j2('ISIGN', isign, 7, -2)
  call j2('MOD', mod, -7, 2)
  call ch('LEN', len)
  call ci('INDEX', index)
  call c1('CCOS', ccos, (0.75, -1.5))
  call c1('CEXP', cexp, (0.75, -1.5))
  call c1('CLOG', clog, (0.75, -1.5))
  call c1('CONJG', conjg, (0.75, -1.5))
  call c1('CSIN', csin, (0.75, -1.5))
  call c1('CSQRT', csqrt, (0.75, -1.5))
  call p2('DPROD', dprod, 1.1, 3.3)
  call q2('QPROD', qprod, 1.1d0, 3.3d0)
end program

subroutine r1(n, f, x)
  character(*) :: n
  real :: f, x
  write (*, '(a8, es14.5)') n, f(x)
end subroutine

subroutine r2(n, f, x, y)
  character(*) :: n
  real :: f, x, y
  write (*, '(a8, es14.5)') n, f(x, y)
end subroutine

subroutine i1(n, f, x)
  character(*) :: n
  integer :: f
  real :: x
  write (*, '(a8, i6)') n, f(x)
end subroutine

subroutine cr(n, f, z)
  character(*) :: n
  real :: f
  complex :: z
  write (*, '(a8, es14.5)') n, f(z)
end subroutine

subroutine d1(n, f, x)
  character(*) :: n
  double precision :: f, x
  write (*, '(a8, es14.5)') n, f(x)
end subroutine

subroutine d2(n, f, x, y)
  character(*) :: n
  double precision :: f, x, y
  write (*, '(a8, es14.5)') n, f(x, y)
end subroutine

subroutine id(n, f, x)
  character(*) :: n
  integer :: f
  double precision :: x
  write (*, '(a8, i6)') n, f(x)
end subroutine

subroutine j1(n, f, i)
  character(*) :: n
  integer :: f, i
  write (*, '(a8, i6)') n, f(i)
end subroutine

subroutine j2(n, f, i, j)
  character(*) :: n
  integer :: f, i, j
  write (*, '(a8, i6)') n, f(i, j)
end subroutine

subroutine ch(n, f)
  character(*) :: n
  integer :: f
  write (*, '(a8, i6)') n, f('promoted')
end subroutine

subroutine ci(n, f)
  character(*) :: n
  integer :: f
  write (*, '(a8, i6)') n, f('promoted', 'mot')
end subroutine

subroutine c1(n, f, z)
  character(*) :: n
  complex :: f, z
  write (*, '(a8, 2es14.5)') n, f(z)
end subroutine

subroutine p2(n, f, x, y)
  character(*) :: n
  double precision :: f
  real :: x, y
  write (*, '(a8, es24.15)') n, f(x, y)
end subroutine

subroutine q2(n, f, x, y)
  character(*) :: n
  real(16) :: f
  double precision :: x, y
  write (*, '(a8, es40.30)') n, f(x, y)
end subroutine
