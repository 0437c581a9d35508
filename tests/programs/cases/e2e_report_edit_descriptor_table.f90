program report_table
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp) :: vals(12), t
  real :: s
  character(len=80) :: line
  character(len=12) :: cell(3)
  integer :: i, ios, n
  vals = (/ 9.99951_dp, 0.099996_dp, 99999.5_dp, 1.0e-5_dp, 0.1_dp, 0.95_dp, &
            999.96_dp, 1234567.0_dp, -0.00051_dp, 5.0e10_dp, 0.0_dp, -7.25_dp /)
  write (*, '(a)') 'ES10.3 / E11.3 / EN11.3 / G11.4 / D12.4'
  do i = 1, size(vals)
    write (*, '(es10.3, e11.3, en11.3, g11.4, d12.4)') vals(i), vals(i), vals(i), vals(i), vals(i)
  end do
  write (*, '(a)') 'G with exponent width and F0'
  do i = 1, 6
    t = 10.0_dp**(i-3) * 3.14159_dp
    write (*, '(g13.5e3, 1x, f0.3, 1x, i0, 1x, g12.5)') t, t, nint(t), t
  end do
  write (*, '(a)') 'scale factors'
  write (*, '(1p, 3e12.4)') 1234.5_dp, -0.0012345_dp, 1.0_dp
  write (*, '(2p, e12.4, -1p, e12.4, 0p, e12.4)') 1234.5_dp, 1234.5_dp, 1234.5_dp
  write (*, '(3p, f10.3, -2p, f10.5)') 1.25_dp, 1.25_dp
  write (*, '(1p, g12.4, g12.4)') 0.5_dp, 12345678.0_dp
  write (*, '(a)') 'tabs and reversion'
  write (*, '(t10, a, tl6, a, tr3, i3)') 'abcdef', 'XY', 42
  write (*, '(a, 3(i3, :, ","))') 'list', 1, 2
  write (*, '(2(i2, 1x, f5.2, 2x))') 1, 1.5_dp, 2, 2.5_dp, 3, 3.5_dp
  write (*, '("[", 2("<", i1, ">"), "]")') 1, 2, 3, 4, 5
  write (line, '(3(es12.4e1))') 1.0e5_dp, 2.5e-3_dp, -9.99e9_dp
  write (*, '(a)') trim(line)
  do i = 1, 3
    write (cell(i), '(f12.4)') vals(i)*i
  end do
  write (*, '(3a)') (adjustl(cell(i)), i = 1, 3)
  write (*, '(a, 3(1x, a))') 'trimmed:', (trim(adjustl(cell(i))), i = 1, 3)
  write (*, '(a)') 'reading back'
  line = '  1.5e2  -3.25  4  7.0d-1'
  read (line, *, iostat=ios) t, s, n, vals(1)
  write (*, '(i2, f8.2, f8.3, i3, f6.2)') ios, t, s, n, vals(1)
  line = ' 12 345 6789'
  read (line, '(bn, i3, i4, bz, i5)') n, i, ios
  write (*, '(3i8)') n, i, ios
  read (line, '(f3.1, f4.2)') t, s
  write (*, '(2f10.4)') t, s
  line = '1.234567890123'
  read (line, '(f14.0)') t
  write (*, '(f16.12, es22.14)') t, t
  write (*, '(i5.3, i6.5, b10.8, o5.4, z5.3)') 7, -42, 5, 8, 171
  write (*, '(f6.3, 1x, f5.1, 1x, f4.0, 1x, f3.0)') -0.0004_dp, 99.96_dp, 0.4_dp, -0.4_dp
  write (*, '(e10.3e1, 1x, e9.2)') 1.0e-99_dp, 1.0e100_dp
  write (*, '(l3, l1, a4, a2)') .true., .false., 'ab', 'wxyz'
end program report_table
