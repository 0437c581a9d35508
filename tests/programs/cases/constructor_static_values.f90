! Constant constructors of every kind, kept as static data under -Hs:
! subnormal values, negative zeros, extreme integers and blank-padded text.
program constructor_static_values
  implicit none
  type pt
    integer(2) :: a
    real(8) :: b
    character(len=3) :: c
  end type pt
  type(pt) :: t(3)
  integer(1) :: i1(4)
  integer(8) :: i8(3)
  complex(4) :: z(2)
  complex(16) :: zq(2)
  logical(1) :: l1(3)
  character(len=5) :: cs(3)
  real(16) :: q(3)
  real(4) :: r(3)
  t = (/ pt(1_2, 1.5d0, 'abc'), pt(-2_2, -2.5d-310, 'de'), pt(32767_2, huge(1d0), '') /)
  i1 = (/ -127_1 - 1_1, 127_1, -1_1, 0_1 /)
  i8 = (/ -huge(1_8) - 1_8, huge(1_8), 12345678901_8 /)
  z = (/ (1.0, -0.0), (1e-40, 3e38) /)
  zq = (/ (1.0_16, -2.0_16), (1.0e-4940_16, 1.0e4900_16) /)
  l1 = (/ .true., .false., .true. /)
  cs = (/ 'ab   ', 'cdefg', '     ' /)
  q = (/ (1.0_16 / 3.0_16), -0.0_16, tiny(1.0_16) /)
  r = (/ 1.5, -0.0, 1e-44 /)
  write (*, '(i7,z18,1x,a3)') t
  write (*, '(4i5)') i1
  write (*, '(3i22)') i8
  write (*, '(4z10)') z
  write (*, '(2z34)') zq
  write (*, '(3l2)') l1
  write (*, '(3(a,"|"))') cs
  write (*, '(3z34)') q
  write (*, '(3z10)') r
end program constructor_static_values
