! FUNCTIONs whose ENTRY points mix COMPLEX results with results of other
! types: each entry returns its own result (the COMPLEX ones through the
! caller's storage), and the results share storage, so a COMPLEX result
! defined under one name is the REAL result of another. Dummies are read
! at each entry's own argument positions.
complex function cf(x)
  real :: x, rf
  cf = cmplx(x, 2 * x)
  return
  entry rf(x)
  cf = cmplx(x, -x)
end function cf

complex(8) function zf(x, y)
  real(8) :: x, y, df
  integer :: kf, k
  complex(8) :: zg
  zf = cmplx(x, y, 8) * 2
  return
  entry df(y)
  df = y * 3
  return
  entry kf(k)
  kf = k + 7
  return
  entry zg(k, x)
  zg = cmplx(k, -x, 8)
  return
end function zf

real function rf2(a, b)
  real :: a, b
  complex :: cf2
  rf2 = a * b
  return
  entry cf2(b, a)
  cf2 = cmplx(a + b, a - b)
  if (a > 100.0) rf2 = a
end function rf2

complex function c4(s)
  real :: s
  complex(8) :: c8
  c4 = cmplx(s, -s)
  return
  entry c8(s)
  c8 = cmplx(s, s / 4, 8)
end function c4

program entry_mixed_complex_results
  implicit none
  complex, external :: cf, cf2, c4
  real, external :: rf, rf2
  complex(8), external :: zf, zg, c8
  real(8), external :: df
  integer, external :: kf
  real(8) :: p = 1.25d0, q = -2.5d0
  integer :: n = 35
  print '(2f10.4)', cf(1.5)
  print '(f10.4)', rf(2.5)
  print '(2f10.4)', zf(p, q)
  print '(2f10.4)', zg(n, p)
  print '(f10.4)', df(q)
  print '(i6)', kf(n)
  print '(2f10.4)', zg(-3, q) + zg(4, p)
  print '(f10.4)', rf2(1.5, 4.0)
  print '(2f10.4)', cf2(1.5, 4.0)
  print '(f10.4)', rf2(200.0, 1.0)
  print '(2f10.4)', c4(3.0)
  print '(2f10.4)', c8(3.0)
end program entry_mixed_complex_results
