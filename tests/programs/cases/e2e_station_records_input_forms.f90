program station_data
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  character(len=60) :: rec
  real(dp) :: vals(8), x, y
  real :: r4(4)
  integer :: iv(6), i, ios, n
  logical :: flags(4)
  complex :: c(2)
  character(len=6) :: names(3)
  vals = -1.0_dp
  rec = '3*1.5, 2*, 4.25e1 /'
  read (rec, *) vals
  write (*, '(8f8.3)') vals
  iv = 0
  rec = ' 1 2 , ,5 3*7'
  read (rec, *, iostat=ios) iv
  write (*, '(6i4, i4)') iv, ios
  rec = 'T .false. .TRUE. F'
  read (rec, *) flags
  write (*, '(4l2)') flags
  rec = '(1.5, -2.0) ( 3 , 4e-1 )'
  read (rec, *) c
  write (*, '(4f8.3)') c
  rec = "'ab' ""cd ef"" gh"
  read (rec, *) names
  write (*, '(3("[", a, "]"))') names
  rec = '  1.5D+03  -.5E-2  1+3 .25-1 7'
  read (rec, '(f9.0, f8.0, f5.0, f6.0, f2.1)') x, y, r4(1), r4(2), r4(3)
  write (*, '(2es14.5, 3es12.4)') x, y, r4(1:3)
  rec = '12345678'
  read (rec, '(f8.3)') x
  read (rec, '(2p, f8.3)') y
  write (*, '(2f14.5)') x, y
  read (rec, '(i2, 1x, i3, t1, i4, tr1, i2)') iv(1:4)
  write (*, '(4i6)') iv(1:4)
  rec = ' 1 2 3 4 5 6 7 8 9 10'
  n = 0
  read (rec, *, iostat=ios) (iv(i), i = 1, 3), n
  write (*, '(4i4)') iv(1:3), n
  read (*, *) n
  write (*, '(a, i3)') 'stations:', n
  do i = 1, n
    read (*, '(a6, 1x, f6.2, 1x, f5.1, 1x, i4)', iostat=ios) names(1), x, r4(1), iv(1)
    if (ios /= 0) then
      write (*, '(a, i3)') 'bad record', i
      cycle
    end if
    write (*, '(a6, f8.2, f7.1, i6)') names(1), x, r4(1), iv(1)
  end do
  read (*, *, iostat=ios) x, y
  write (*, '(a, l2, 2f10.3)') 'trailing pair:', ios == 0, x, y
  read (*, *, iostat=ios) x
  write (*, '(a, l2)') 'eof:', ios < 0
end program station_data
