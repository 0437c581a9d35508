program user_io_direct_table
  ! a small parts table kept in a direct-access file, updated at random
  implicit none
  type part
    integer :: id
    character(len=12) :: name
    real :: price
    integer :: stock
  end type part
  type(part) :: p, q
  integer :: rl, i, ios, nxt
  integer :: order(6) = (/ 4, 1, 6, 3, 5, 2 /)
  character(len=12) :: names(6) = (/ 'bolt        ', 'nut         ', 'washer      ', &
       'screw       ', 'rivet       ', 'pin         ' /)
  character(len=20) :: acc, frm
  inquire(iolength=rl) p
  write(*,'(A,I4)') 'record length', rl
  open(30, file='parts.dat', access='direct', recl=rl, form='unformatted', status='replace')
  do i = 1, 6
    p = part(order(i), names(order(i)), 0.25 * order(i), 10 * order(i))
    write(30, rec=order(i)) p
    inquire(30, nextrec=nxt)
    write(*,'(A,I2,A,I2)') 'wrote', order(i), ' next', nxt
  end do
  inquire(30, access=acc, form=frm, recl=rl)
  write(*,'(A,1X,A,1X,I4)') trim(acc), trim(frm), rl
  do i = 6, 1, -1
    read(30, rec=i) p
    write(*,'(I3,1X,A,F7.2,I5)') p%id, p%name, p%price, p%stock
  end do
  ! update in place
  read(30, rec=3) p
  p%stock = p%stock - 7
  write(30, rec=3) p
  read(30, rec=3) q
  write(*,'(A,I5)') 'stock of 3 now', q%stock
  ! a record beyond the end of the file
  read(30, rec=9, iostat=ios) q
  write(*,'(A,L2)') 'rec 9 fails', ios /= 0
  ! write past the end leaves a gap
  write(30, rec=8) part(8, 'gear', 9.5, 1)
  read(30, rec=8) q
  write(*,'(I3,1X,A)') q%id, q%name
  close(30)
  ! a formatted direct file with fixed-width text records
  open(31, file='parts.txt', access='direct', form='formatted', recl=24, status='replace')
  do i = 6, 1, -1
    write(31, '(I3,1X,A12,F8.2)', rec=i) i, names(i), 1.5 * i
  end do
  read(31, '(I3,1X,A12,F8.2)', rec=2) i, names(1), p%price
  write(*,'(I3,1X,A,F8.2)') i, trim(names(1)), p%price
  ! a format that needs two records writes rec and rec+1
  write(31, '(I3/I3)', rec=4) 44, 45
  read(31, '(I3)', rec=5) i
  inquire(31, nextrec=nxt)
  write(*,'(A,I4,A,I3)') 'rec 5 holds', i, ' next', nxt
  close(31, status='delete')
  open(30, file='parts.dat', access='direct', recl=rl, status='old')
  read(30, rec=1) p
  write(*,'(A,I3,1X,A)') 'reopened', p%id, trim(p%name)
  close(30, status='delete')
end program user_io_direct_table
