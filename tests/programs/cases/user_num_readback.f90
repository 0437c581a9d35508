program user_num_readback
  implicit none
  integer, parameter :: dp = kind(1.0d0), qp = selected_real_kind(30)
  character(60) :: buf
  real(dp) :: x, y, v(5)
  real(qp) :: q, q2
  complex(dp) :: z
  integer :: i, ios
  v = (/ 0.1_dp, -2.0_dp / 3.0_dp, 6.02214076e23_dp, 1.0e-300_dp, 150000000.0625_dp /)
  do i = 1, size(v)
    write (buf, '(es25.17)') v(i)
    read (buf, '(es25.17)') x
    write (buf, '(e30.20e3)') v(i)
    read (buf, '(e30.20)') y
    write (*, '(i2, 1x, a30, 2l2)') i, buf, x == v(i), y == v(i)
  end do
  ! reading with a scale factor: kP affects input without an exponent
  buf = '  12.5  12.5E0  125'
  read (buf, '(2p, f6.1, e8.1, f5.1)') v(1:3)
  write (*, '(3f12.5)') v(1:3)
  buf = '1.5D+03 -2.5d-2 7.25q1'
  read (buf, '(d7.1, 1x, d7.1, 1x, f6.0)') v(1:3)
  write (*, '(3g14.6)') v(1:3)
  ! implied decimal point: F8.3 reads 12345 as 12.345
  buf = '   12345 -678    1.5'
  read (buf, '(f8.3, f5.2, f6.3)') v(1:3)
  write (*, '(3f10.4)') v(1:3)
  ! BN/BZ blanks
  buf = ' 1 2 3'
  read (buf, '(bz, f6.2)') x
  read (buf, '(bn, f6.2)') y
  write (*, '(2f10.3)') x, y
  ! REAL(16) through 40 digits
  q = 2.0_qp / 3.0_qp
  write (buf, '(es45.36)') q
  read (buf, '(es45.36)') q2
  write (*, '(a, l2)') 'q round trip ', q2 == q
  write (*, '(a)') trim(adjustl(buf))
  ! COMPLEX with list-directed input
  buf = '(1.25, -3.5)  7'
  read (buf, *) z, i
  write (*, '(2f8.3, i3)') z, i
  ! bad input gives an IOSTAT
  buf = '1.2.3'
  read (buf, '(f10.0)', iostat=ios) x
  write (*, '(a, l2)') 'bad input ', ios > 0
  ! G input accepts any form
  buf = '   4.5E+02   -0.0625      17'
  read (buf, '(3g10.0)') v(1:3)
  write (*, '(3es14.5)') v(1:3)
end program
