program user_io_format_groups
  implicit none
  integer :: a(12), i, j
  real :: m(3,4)
  character(len=20) :: fmt
  character(len=80) :: buf(6)
  a = (/ (i*i, i = 1, 12) /)
  do j = 1, 4
    do i = 1, 3
      m(i,j) = i + 0.1 * j
    end do
  end do
  ! a repeated group, reverted for the rest of the list
  write(*,'(4I5)') a
  write(*,'("row:",3(1X,I4))') a
  ! reversion goes back to the last opening parenthesis at top level
  write(*,'(A,2(I3),/,(3I4))') 'head', a(1:8)
  write(*,'("m ",3F6.2)') m
  write(*,'(2("<",I2,">"),"|")') a(1:5)
  ! nested groups with repeat counts
  write(*,'(2(2(I2,"-"),"+"))') a(1:4)
  write(*,'(I3,2(1X,2(A1)))') 7, 'a', 'b', 'c', 'd'
  ! run-time format built in a string
  do i = 1, 3
    write(fmt,'("(",I1,"I4)")') i + 1
    write(*,fmt) a(1:i+2)
  end do
  ! format in a character constant with doubled quotes
  write(*,'(''it''''s'',1X,I2)') 3
  write(*,"('say ""hi""',1X,I2)") 4
  ! a label format
  write(*,100) (a(i), i = 1, 6)
100 format('labels: ',3(I3,','),/,' next: ',3I4)
  write(*,200) 1.5, 2.5, 3.5
200 format(F5.1)
  ! format reversion into internal file records
  buf = ''
  write(buf,'(3I3)') a(1:10)
  do i = 1, 5
    write(*,'(I1,":",A)') i, trim(buf(i))
  end do
  ! an empty item list with a format still writes one record
  write(*,'("just text")')
  write(*,'(I5)')
  write(*,'(A)') '--'
  ! H edit descriptor in a label format
  continue
  write(*,300)
300 format(11Hhollerith 1,2X,3Hend)
end program user_io_format_groups
