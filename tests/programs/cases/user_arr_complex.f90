program cplx
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  complex :: z(4), w
  complex(dp) :: zd, ud(3)
  logical :: la(4), lb(4)
  real :: re(4)
  integer :: i
  do i = 1, 4
    z(i) = cmplx(real(i), real(5 - i) * 0.5)
  end do
  w = (1.0, -2.0)
  print '(2F10.4)', z * w
  print '(2F10.4)', z / w
  print '(2F10.4)', conjg(z)
  print '(4F10.4)', abs(z)
  print '(4F10.4)', aimag(z), real(z)
  print '(2F10.4)', dot_product(z, z)
  print '(2F10.4)', dot_product(z(1:4:2), conjg(z(2:4:2)))
  print '(2F10.4)', sum(z), product(z(1:3))
  print '(2F10.4)', sqrt(z(2)), exp(z(3)), log(z(4))
  print '(2F10.4)', sqrt((-4.0, 0.0)), sqrt((0.0, -2.0))
  print '(2F10.4)', z ** 2
  print '(2F10.4)', w ** (-3)
  print '(2F10.4)', w ** (0.5, 1.0)
  zd = cmplx(1.25d0, -0.75d0, kind=dp)
  print '(2F20.14)', zd
  print '(2F20.14)', sqrt(zd), exp(zd), log(zd)
  print '(F20.12)', abs(zd)
  ud = (/ zd, conjg(zd), zd*zd /)
  print '(2F20.12)', dot_product(ud, ud)
  print '(2F20.12)', sum(ud), product(ud)
  print '(2F12.6)', cmplx(3, 4), cmplx(2.5), cmplx(z(1), kind=dp)
  print *, kind(cmplx(1.0, 2.0, dp)) == dp
  re = real(z * conjg(z))
  print '(4F10.4)', re
  la = (/ .true., .false., .true., .false. /)
  lb = (/ .false., .false., .true., .true. /)
  print *, dot_product(la, lb), dot_product(la, .not. lb), dot_product(lb(1:2), lb(3:4))
  print '(2F10.4)', matmul(reshape(z, (/ 2, 2 /)), z(3:4))
  print '(2F10.4)', merge(z, conjg(z), la)
  print *, z(1) == (1.0, 2.0), z(2) /= z(3)
  print '(2F10.4)', -z(2) + 2 * z(3) - z(4) * 0.5
  print '(2F10.4)', cmplx(real(zd), aimag(zd))
  print '(2F10.4)', sin(z(1)), cos(z(2))
end program cplx
