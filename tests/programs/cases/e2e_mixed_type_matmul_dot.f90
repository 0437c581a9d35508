program mixed_types
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  complex(dp) :: z(3), zm(3, 2), zr(2)
  real(dp) :: r(3), rm(2, 3)
  real :: s(3)
  integer :: im(3, 3), iv(3), i
  logical :: lm(3, 3), lv(3)
  z = (/ (1.0_dp, 2.0_dp), (-0.5_dp, 1.0_dp), (3.0_dp, -1.0_dp) /)
  r = (/ 2.0_dp, -1.0_dp, 0.5_dp /)
  s = (/ 1.5, 2.5, -3.0 /)
  iv = (/ 3, -2, 4 /)
  im = reshape((/ (i - 5, i = 1, 9) /), (/ 3, 3 /))
  zm = reshape((/ z, conjg(z) * 2.0_dp /), (/ 3, 2 /))
  rm = reshape((/ (real(i, dp)/2.0_dp, i = 1, 6) /), (/ 2, 3 /))
  write (*, '(a, 2f9.3)') 'dot(r,z):', dot_product(r, z)
  write (*, '(a, 2f9.3)') 'dot(z,r):', dot_product(z, r)
  write (*, '(a, f9.3)') 'dot(i,r):', dot_product(iv, r)
  write (*, '(a, f9.3)') 'dot(s,r):', dot_product(s, r)
  write (*, '(a, i5)') 'dot(i,i):', dot_product(iv, im(:, 2))
  write (*, '(a, l3)') 'dot(l,l):', dot_product((/ .true., .false., .true. /), (/ .false., .false., .true. /))
  write (*, '(a, 6f9.3)') 'matmul(rm,z):', matmul(rm, z)
  zr = matmul(r, zm)
  write (*, '(a, 4f9.3)') 'matmul(r,zm):', zr
  write (*, '(a, 3f9.3)') 'matmul(im,r):', matmul(im, r)
  write (*, '(a, 3f9.3)') 'matmul(s,im):', matmul(s, im)
  write (*, '(a, 3i5)') 'matmul(iv,im):', matmul(iv, im)
  lm = im > 0
  lv = (/ .true., .false., .false. /)
  write (*, '(a, 3l2)') 'matmul(lm,lv):', matmul(lm, lv)
  write (*, '(a, 3l2)') 'matmul(lv,lm):', matmul(lv, lm)
  write (*, '(a, 2f9.3)') 'sum z mask:', sum(z, mask=real(z) > 0.0_dp)
  write (*, '(a, 2f9.3)') 'product z:', product(z)
  write (*, '(a, 4f9.3)') 'sum zm dim1:', sum(zm, dim=1)
  write (*, '(a, 3f9.3)') 'abs z:', abs(z)
  write (*, '(a, 6f8.3)') 'z * s:', z * s
  write (*, '(a, 6f8.3)') 'z / iv:', z / iv
  write (*, '(a, 6f8.3)') 'iv - z:', iv - z
  write (*, '(a, 6f8.3)') 'z ** 2:', z ** 2
  write (*, '(a, 6l2)') 'z == r:', z == r, z /= cmplx(r, 0.0_dp, dp)
  write (*, '(a, 6f8.3)') 'cmplx(iv, s):', cmplx(iv, s, dp)
  write (*, '(a, 3f8.3)') 'real(z) + s:', real(z) + s
  write (*, '(a, 3i4)') 'int(z):', int(z)
  write (*, '(a, 8f8.3)') 'transpose zm:', transpose(zm(2:3, :))
  write (*, '(a, 6f8.3)') 'cshift z:', cshift(z, 1)
  write (*, '(a, 6f8.3)') 'merge z:', merge(z, conjg(z), (/ .true., .false., .true. /))
  write (*, '(a, 6f8.3)') 'spread z:', spread(z(1), 1, 3)
  write (*, '(a, 4f8.3)') 'pack z:', pack(z, aimag(z) > 0.0_dp)
end program mixed_types
