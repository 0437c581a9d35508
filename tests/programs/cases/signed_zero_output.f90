! Output of negative zeros, of negative values that round to zero and of
! zeros under a scale factor, by every real edit descriptor and kind.
program signed_zero_output
  implicit none
  real(4) :: z4, t4
  real(8) :: z8, t8
  real(16) :: z16, t16
  complex(4) :: c4
  complex(8) :: c8
  complex(16) :: c16
  character(len=12) :: fmts(9)
  character(len=20) :: f
  integer :: i
  namelist /nl/ z4, z8
  z4 = sign(0.0, -1.0)
  z8 = sign(0.0d0, -1.0d0)
  z16 = sign(0.0_16, -1.0_16)
  t4 = -0.0004
  t8 = -0.0004d0
  t16 = -0.0004_16
  c4 = cmplx(z4, 0.0)
  c8 = cmplx(0.0d0, z8, 8)
  c16 = cmplx(z16, z16, 16)
  fmts = (/ '(F9.3)      ', '(E12.4)     ', '(ES12.4)    ', '(EN12.4)    ', &
       '(D12.4)     ', '(G12.4)     ', '(E14.4E3)   ', '(SP,F9.3)   ', '(SP,E12.4)  ' /)
  do i = 1, size(fmts)
    write(*, '(a12,a)', advance='no') fmts(i), '['
    write(*, fmts(i), advance='no') z4
    write(*, '(a)', advance='no') ']['
    write(*, fmts(i), advance='no') z8
    write(*, '(a)', advance='no') ']['
    write(*, fmts(i), advance='no') z16
    write(*, '(a)') ']'
  end do
  ! Negative values that round to zero keep their sign, under SP too.
  write(*, '(3(a,f8.3),a)') '[', t4, '][', t8, '][', t16, ']'
  write(*, '(sp,3(a,f8.3),a)') '[', t4, '][', t8, '][', t16, ']'
  write(*, '(ss,3(a,f8.3),a)') '[', 0.0004, '][', -0.0005d0, '][', 0.0004_16, ']'
  write(*, '(4(a,f5.0),a)') '[', -0.4, '][', -0.5d0, '][', 0.4, '][', -0.6, ']'
  ! Too narrow once the sign is counted (formats built at run time).
  f = '(2(a,f4.3),a)'
  write(*, f) '[', t4, '][', 0.0004, ']'
  f = '(3(a,f2.0),a,f1.0,a)'
  write(*, f) '[', z4, '][', -0.4, '][', 0.4, '][', 0.0, ']'
  ! Minimal widths.
  write(*, '(6(a,f0.0),a)') '[', -0.4, '][', 0.4, '][', z4, '][', 0.0, '][', -2.5, '][', 2.5, ']'
  write(*, '(4(a,f0.2),a)') '[', z8, '][', t8, '][', -0.004d0, '][', 1.5d0, ']'
  ! Zero under a scale factor: k digits before the point for E and D,
  ! no effect on F, ES, EN and G.
  write(*, '(a,2pe13.4,a,2pe13.4,a)') '[', 0.0, '][', z4, ']'
  write(*, '(a,3pe13.4,a,1pe13.4,a,-2pe13.4,a)') '[', 0.0d0, '][', 0.0d0, '][', 0.0d0, ']'
  write(*, '(a,2pd13.4,a,2pe13.4,a)') '[', z8, '][', 0.0_16, ']'
  write(*, '(a,2pf10.4,a,2pes12.4,a,2pen12.4,a,2pg12.4,a)') '[', 0.0, '][', 0.0, '][', 0.0, '][', 0.0, ']'
  f = '(a,5pe10.4,a)'
  write(*, f, advance='no') '[', 0.0, ']'
  f = '(a,2pe9.4,a)'
  write(*, f) '[', 0.0, ']'
  write(*, '(a,2pe13.4,a)') '[', 1.5, ']'
  ! Complex parts.
  write(*, '(a,2f7.2,a,2e12.4,a,2f7.2,a)') '[', c4, '][', c8, '][', c16, ']'
  ! Z editing shows the bits.
  write(*, '(z8.8,1x,z16.16,1x,z32.32)') z4, z8, z16
  ! List-directed and namelist output.
  print *, z4, z8
  print *, z16
  print *, c4, c8
  print *, c16
  print *, t4, t8
  write(*, nml=nl)
end program
