module cplx_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
contains
  subroutine quad_roots(a, b, c, r1, r2)
    complex(dp), intent(in) :: a, b, c
    complex(dp), intent(out) :: r1, r2
    complex(dp) :: d, q
    d = sqrt(b*b - 4.0_dp*a*c)
    if (real(conjg(b)*d, dp) >= 0.0_dp) then
      q = -0.5_dp * (b + d)
    else
      q = -0.5_dp * (b - d)
    end if
    r1 = q / a
    r2 = c / q
  end subroutine
  function horner(c, z) result(p)
    complex(dp), intent(in) :: c(:), z
    complex(dp) :: p
    integer :: i
    p = c(size(c))
    do i = size(c) - 1, 1, -1
      p = p * z + c(i)
    end do
  end function
end module

program user_num_complex
  use cplx_mod
  implicit none
  complex(dp) :: r1, r2, z, w, c(4)
  real(dp) :: ar(3, 3)
  integer :: i, k
  ar = reshape((/ 1.0_dp, -3.0_dp, 2.0_dp,  1.0_dp, 2.0_dp, 5.0_dp, &
                  2.0_dp, 0.0_dp, 8.0_dp /), (/ 3, 3 /))
  do i = 1, 3
    call quad_roots(cmplx(ar(1,i), 0.0_dp, dp), cmplx(ar(2,i), 0.0_dp, dp), &
                    cmplx(ar(3,i), 0.0_dp, dp), r1, r2)
    write (*, '(a, i1, 2(2x, "(", f10.6, ",", f10.6, ")"))') 'q', i, r1 + (0.0_dp, 0.0_dp), &
      r2 + (0.0_dp, 0.0_dp)
  end do
  call quad_roots((1.0_dp, 1.0_dp), (-2.0_dp, 3.0_dp), (0.5_dp, -4.0_dp), r1, r2)
  write (*, '(a, 4f12.8)') 'cq ', r1, r2
  ! complex arithmetic
  z = (3.0_dp, 4.0_dp)
  w = (1.0_dp, -2.0_dp)
  write (*, '(a, 2f10.5)') 'z*w ', z * w
  write (*, '(a, 2f10.5)') 'z/w ', z / w
  write (*, '(a, f10.5)') 'abs ', abs(z)
  write (*, '(a, 2f10.5)') 'conj', conjg(z)
  write (*, '(a, 2f12.8)') 'sqrt', sqrt(z)
  write (*, '(a, 2f12.8)') 'log ', log(z)
  write (*, '(a, 2f12.8)') 'z**2', z**2
  write (*, '(a, 2f12.8)') 'z**-3', z**(-3)
  write (*, '(a, 2f12.8)') 'z**w', z**w
  write (*, '(a, 2es20.12)') 'z**.5', z**0.5_dp
  ! complex exponentials: roots of unity (modest arguments)
  do k = 0, 5
    z = exp(cmplx(0.0_dp, 2.0_dp * acos(-1.0_dp) * k / 6.0_dp, dp))
    write (*, '(a, i2, 2f10.6)') 'w6', k, nint(real(z) * 1.0d6) / 1.0d6, nint(aimag(z) * 1.0d6) / 1.0d6
  end do
  z = exp((1.0_dp, 1.0_dp))
  write (*, '(a, 2f16.12)') 'e^(1+i)', z
  ! polynomial z^3 - 1 at a primitive root
  c = (/ (-1.0_dp, 0.0_dp), (0.0_dp, 0.0_dp), (0.0_dp, 0.0_dp), (1.0_dp, 0.0_dp) /)
  w = cmplx(-0.5_dp, sqrt(3.0_dp) / 2.0_dp, dp)
  z = horner(c, w)
  write (*, '(a, 2l2)') 'root? ', abs(real(z)) < 1.0d-14, abs(aimag(z)) < 1.0d-14
  write (*, '(a, 2es12.3)') 'cmplx8 ', cmplx(1.5, -2.5, kind=8)
  write (*, '(a, 2f8.3)') 'mixed ', (2.0, 1.0) * (1.0_dp, 3.0_dp)
end program
