! A loop of complex divisions by a constant.
subroutine kernel(z, w, n)
  integer, intent(in) :: n
  complex, intent(in) :: z(n)
  complex, intent(out) :: w(n)
  integer :: i
  do i = 1, n
    w(i) = z(i) / (3.0, 4.0)
  end do
end subroutine kernel

program complex_div
  integer, parameter :: n = 50000
  complex :: z(n), w(n)
  integer :: i, r
  real(8) :: t
  do i = 1, n
    z(i) = cmplx(mod(i, 7) * 25.0, mod(i, 5) * 25.0)
  end do
  t = 0
  do r = 1, 200
    call kernel(z, w, n)
    t = t + real(w(1 + mod(r, n)))
  end do
  print '(f20.3)', t
end program complex_div
