program fft_main
  use fft_kit
  implicit none
  integer, parameter :: n = 16
  complex(wp) :: x(n), yd(n), yr(n), yi(n), back(n), z(n), conv(n)
  real(wp) :: t, re(n), energy_t, energy_f
  integer :: k, m
  real(wp), parameter :: tol = 1.0e-9_wp

  do k = 1, n
    t = real(k - 1, wp) / n
    x(k) = cmplx(cos(2*pi*3*t) + 0.5_wp*sin(2*pi*5*t), 0.25_wp*real(mod(k,3), wp), wp)
  end do
  yd = dft(x, -1)
  yr = fft_rec(x)
  yi = x
  call fft_iter(yi, -1)
  write (*, '(a,l1)') 'recursive == dft within tol: ', max_err(yr, yd) < tol
  write (*, '(a,l1)') 'iterative == dft within tol: ', max_err(yi, yd) < tol
  write (*, '(a,l1)') 'recursive == iterative:      ', max_err(yr, yi) < tol
  back = ifft(yi)
  write (*, '(a,l1)') 'inverse restores input:     ', max_err(back, x) < tol
  write (*, '(a)') ' k     |Y(k)|     phase/pi'
  do k = 1, n
    if (abs(yi(k)) > 1.0e-6_wp) then
      write (*, '(i2,2f12.6)') k - 1, abs(yi(k)), atan2(aimag(yi(k)), real(yi(k))) / pi
    end if
  end do
  energy_t = sum(abs(x)**2)
  energy_f = sum(abs(yi)**2) / n
  write (*, '(a,f12.6,1x,l1)') 'Parseval energy: ', energy_t, abs(energy_t - energy_f) < tol

  ! real input: conjugate symmetry Y(n-k) = conj(Y(k))
  re = (/ (real(k*k - 7*k, wp), k = 1, n) /)
  z = cmplx(re, 0.0_wp, wp)
  call fft_iter(z, -1)
  write (*, '(a,l1)') 'conjugate symmetric: ', &
       all(abs(z(2:n) - conjg(z(n:2:-1))) < 1.0e-8_wp)
  write (*, '(a,f10.3)') 'DC term = sum: ', real(z(1))
  write (*, '(a,l1)') 'DC imaginary zero: ', abs(aimag(z(1))) < tol

  ! circular convolution via FFT versus direct sum
  x = (0.0_wp, 0.0_wp); x(1:3) = (/ (1.0_wp,0.0_wp), (2.0_wp,0.0_wp), (1.0_wp,0.0_wp) /)
  z = (0.0_wp, 0.0_wp); z(1:4) = (/ (1.0_wp,0.0_wp), (0.0_wp,0.0_wp), (-1.0_wp,0.0_wp), (3.0_wp,0.0_wp) /)
  yd = x; call fft_iter(yd, -1)
  yr = z; call fft_iter(yr, -1)
  conv = ifft(yd * yr)
  do k = 1, n
    yi(k) = (0.0_wp, 0.0_wp)
    do m = 1, n
      yi(k) = yi(k) + x(m) * z(modulo(k - m, n) + 1)
    end do
  end do
  write (*, '(a,l1)') 'convolution matches: ', max_err(conv, yi) < tol
  write (*, '(a,16i3)') 'conv:', nint(real(conv))

  ! bit reversal table
  write (*, '(a,8i3)') 'bitrev3:', (bitrev(k, 3), k = 0, 7)
  ! impulse gives a flat spectrum, shifted impulse a pure phase ramp
  x = (0.0_wp, 0.0_wp); x(1) = (1.0_wp, 0.0_wp)
  yr = fft_rec(x)
  write (*, '(a,l1)') 'impulse flat: ', all(abs(yr - (1.0_wp, 0.0_wp)) < tol)
  x = cshift(x, -1)
  yr = fft_rec(x)
  write (*, '(a,l1)') 'shifted impulse unit modulus: ', all(abs(abs(yr) - 1.0_wp) < tol)
  write (*, '(a,2i3)') 'Y(4) of shifted impulse: ', nint(real(yr(5))), nint(aimag(yr(5)))
end program fft_main
