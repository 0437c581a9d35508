! Specific intrinsic names passed as actual arguments under -Cp4: each is
! called through a dummy function with the arguments the option widens, and
! must give what the REAL(8) form of the program gives with the D names.
program intrinsic_actuals_cp4
  implicit none
  intrinsic abs, acos, aint, alog, alog10, amod, anint, asin, atan, atan2, cos, cosh, dim, exp, &
            sign, sin, sinh, sqrt, tan, tanh, nint, aimag, cabs, ccos, cexp, clog, conjg, csin, &
            csqrt, iabs, idim, isign, mod, len, index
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
  call c1('CCOS', ccos, (0.75, -1.5))
  call c1('CEXP', cexp, (0.75, -1.5))
  call c1('CLOG', clog, (0.75, -1.5))
  call c1('CONJG', conjg, (0.75, -1.5))
  call c1('CSIN', csin, (0.75, -1.5))
  call c1('CSQRT', csqrt, (0.75, -1.5))
  call j1('IABS', iabs, -7)
  call j2('IDIM', idim, 7, 2)
  call j2('ISIGN', isign, 7, -2)
  call j2('MOD', mod, -7, 2)
  call ch('LEN', len)
  call ci('INDEX', index)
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

subroutine c1(n, f, z)
  character(*) :: n
  complex :: f, z
  write (*, '(a8, 2es14.5)') n, f(z)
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
