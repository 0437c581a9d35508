! Sums and differences of signed zeros, through variables the optimizer
! sees as constants and through dummies it does not.
program signed_zero_sums
  implicit none
  real(8) :: d, e, p
  real(4) :: f, g
  real(16) :: q
  d = -0.0d0
  e = -0.0d0
  p = 0.0d0
  write (*, '(4(1x, z16.16))') d - e, d - p, d + p, d + e
  f = -0.0
  g = -0.0
  write (*, '(2(1x, z8.8))') f - g, f + 0.0
  call pair(d, e)
  q = -0.0_16
  call quad(q, q)
contains
  subroutine pair(x, y)
    real(8), intent(in) :: x, y
    write (*, '(3(1x, z16.16))') x - y, x - 0.0d0, x + 0.0d0
  end subroutine pair
  subroutine quad(x, y)
    real(16), intent(in) :: x, y
    write (*, '(2(1x, z32.32))') x - y, x - (-y)
  end subroutine quad
end program signed_zero_sums
