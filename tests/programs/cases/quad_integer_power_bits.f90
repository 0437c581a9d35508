! REAL(16) and COMPLEX(16) ** INTEGER: a folded constant power and the run
! time's power of the same variables give the same bits (each product
! rounded to REAL(16)).
program quad_integer_power_bits
  implicit none
  real(16), parameter :: p100 = 1.1_16**100, p8 = 2.5_16**(-2_8)
  complex(16), parameter :: c3 = (1.1_16, 0.3_16)**(-3), c5 = (1.1_16, 0.3_16)**5
  complex(16) :: z
  real(16) :: x, y(4)
  integer :: n(3)
  integer(8) :: k
  x = 1.1_16
  n = (/ 100, -7, 3 /)
  k = -2
  y(1) = 1.1_16**100
  y(2) = 1.1_16**(-7)
  y(3) = 2.5_16**(-2_8)
  y(4) = (-1.1_16)**3
  write (*, '(z32.32, 1x, z32.32)') p100, y(1), x**n(1), x**(n(1) / 2 * 2)
  write (*, '(z32.32, 1x, z32.32)') y(2), x**n(2), -x**n(3), (-x)**n(3)
  x = 2.5_16
  write (*, '(z32.32, 1x, z32.32)') p8, y(3), x**k, y(4)
  z = (1.1_16, 0.3_16)
  n(1) = -3
  write (*, '(z32.32, 1x, z32.32)') c3, z**n(1), c5, z**(n(1) + 8)
end program
