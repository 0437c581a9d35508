program report
  use report_fmt
  implicit none
  character(len=8) :: names(4) = (/ 'alpha   ', 'beta    ', 'gamma   ', 'delta   ' /)
  real(dp) :: vals(4) = (/ 1.5_dp, -0.0125_dp, 123.456_dp, 98765.4321_dp /)
  integer :: counts(4) = (/ 7, -42, 0, 12345 /)
  character(len=20) :: cells(6)
  character(len=12) :: inrec(3)
  real :: a, b, c
  integer :: i1, i2, i3
  real(sp) :: gs(5)
  real(dp) :: gd(3)
  integer :: k

  call clear_page()
  call put_header('Quarterly Measurement Summary', (/ 'name      ', 'value     ', 'count     ', 'scaled    ' /))
  call put_rows(names, vals, counts)
  call flush_page()

  ! P scaling on output of several edit kinds
  write(*,'(a,-2pf10.4,2pf10.4,1pe12.3,0pe12.3)') 'P:', 12.345, 12.345, 12.345, 12.345
  write(*,'(a,3pg12.4,-1pg12.4,0pg12.4)') 'PG:', 0.000123, 4567.0, 0.5
  ! G editing of several kinds and magnitudes
  gs = (/ 0.0, 0.099999, 1.0, 99999.0, 1.0e7 /)
  gd = (/ 1.0d-3, 123456.789d0, 1.0d15 /)
  write(*,'(5g11.4)') gs
  write(*,'(3g14.6e3)') gd
  write(*,'(g10.3,g8.2,l3,g6.0,1x,g5.1)') 2.5, -7, .true., 'txt', 3.14159
  ! colon ends the record when items run out
  write(*,'(3("[",i3,"]",:,"-"))') (k, k = 1, 2)
  write(*,'(3("[",i3,"]",:,"-"))') (k, k = 1, 3)
  write(*,'("a",:,"b")')
  ! repeat groups with reversion to the last open paren
  write(*,'(a,2(1x,i2.2),/,(3x,3f6.2))') 'rev', 1, 2, (0.5*k, k = 1, 7)
  ! internal file array, records written by slash
  cells = '-'
  write(cells, '(a/ss,i5/sp,i5/f8.2/tr3,a/t5,a,tl3,a)') 'one', 17, 17, -3.14159, 'shift', 'abcdef', 'XY'
  do k = 1, size(cells)
    write(*,'(i2,1x,"|",a,"|")') k, cells(k)
  end do
  ! BN and BZ on input from an internal file array
  inrec(1) = '  1 2  3    '
  inrec(2) = ' 4 5 6      '
  inrec(3) = ' 12.5 3 7   '
  read(inrec(1), '(bn,i4,bz,i4,i4)') i1, i2, i3
  write(*,'(3i8)') i1, i2, i3
  read(inrec(2), '(bz,i3,bn,i3,bz,i3)') i1, i2, i3
  write(*,'(3i8)') i1, i2, i3
  read(inrec(3), '(bn,f5.1,bz,f3.1,f3.0)') a, b, c
  write(*,'(3f10.3)') a, b, c
  ! P scaling on input: applies only without an exponent
  cells(1) = '  1234  5.6E1'
  read(cells(1), '(2p,f6.0,f7.2)') a, b
  write(*,'(2f12.5)') a, b
  ! T backwards overwrite inside one record
  write(*,'(a10,t3,a3,t12,i3.3,tl6,"#")') 'ABCDEFGHIJ', 'xyz', 5
end program report
