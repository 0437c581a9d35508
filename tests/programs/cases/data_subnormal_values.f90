! Subnormal REAL(4), REAL(8) and COMPLEX(8) values as initial values, in
! DATA, in named-constant arrays and in constructors kept as static data.
program data_subnormal_values
  implicit none
  real(8) :: d(2) = (/ 1d-310, 2d0 /)
  real(8), parameter :: p(2) = (/ 3d-310, -5d-324 /)
  real(8) :: e = 1d-311
  real(4) :: g(3)
  complex(8) :: z = (1d-315, -2d-320)
  real(4), parameter :: h = 1.0e-40
  real(8) :: f(3), s(3)
  integer :: i
  data g / 1e-40, 1.0, -1.17e-38 /
  f = p(1)
  i = 2
  s = (/ 4d-312, 1d0, p(i) /)
  write (*, '(2z18)') d, p
  write (*, '(z18)') e
  write (*, '(3z18)') f, s
  write (*, '(3z10,z10)') g, h
  write (*, '(2z18)') z
  write (*, '(2es12.4)') d(1) * 1d300, g(1) * 1e30
  write (*, '(l2)') all(s(1:2) == (/ 4d-312, 1d0 /))
end program data_subnormal_values
