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
  call text_and_label_formats()
contains
  subroutine text_and_label_formats()
    implicit none
    character(len=80) :: f(12)
    integer :: i, k
    real :: x = -12.375
    double precision :: d = 6.02214076d23
    logical :: l = .true.
    character(len=5) :: c = 'hello'
    f(1) = '(I6,1X,I6.4,1X,B10.6,1X,O6,1X,Z6.5)'
    f(2) = '(F9.3,1X,E12.4,1X,EN12.3,1X,ES12.3,1X,G12.4)'
    f(3) = '(D14.5,1X,E14.5E3,1X,G14.5E3)'
    f(4) = '(SP,I5,F8.2,SS,I5,F8.2,S,I4)'
    f(5) = '(2P,F10.3,1X,E12.4,-1P,E12.4,0P,G12.4)'
    f(6) = '(L3,1X,L1,1X,A,1X,A3,1X,A8)'
    f(7) = '(T10,"x",TL5,"y",TR3,"z",10X,"w")'
    f(8) = '(2(I3,:,","),"!")'
    f(9) = '(3X,2("<",I2,">",1X),/,2X,"end")'
    f(10) = '(I3,2(/,1X,I3))'
    f(11) = '(1X,4HHOLL,2X,I2)'
    f(12) = "('quote''s',1X,""dq""""s"",I2)"
    k = 42
    write(*, f(1)) k, k, k, k, k
    write(*, 101) k, k, k, k, k
    write(*, f(2)) x, x, x, x, x
    write(*, 102) x, x, x, x, x
    write(*, f(3)) d, d, d
    write(*, 103) d, d, d
    write(*, f(4)) k, x, k, x, k
    write(*, 104) k, x, k, x, k
    write(*, f(5)) x, x, x, x
    write(*, 105) x, x, x, x
    write(*, f(6)) l, .false., c, c, c
    write(*, 106) l, .false., c, c, c
    write(*, f(7))
    write(*, 107)
    write(*, f(8)) 1
    write(*, 108) 1
    write(*, f(9)) 5, 6
    write(*, 109) 5, 6
    write(*, f(10)) 1, 2, 3
    write(*, 110) 1, 2, 3
    write(*, f(11)) 9
    write(*, 111) 9
    write(*, f(12)) 3
    write(*, 112) 3
  101 format(I6,1X,I6.4,1X,B10.6,1X,O6,1X,Z6.5)
  102 format(F9.3,1X,E12.4,1X,EN12.3,1X,ES12.3,1X,G12.4)
  103 format(D14.5,1X,E14.5E3,1X,G14.5E3)
  104 format(SP,I5,F8.2,SS,I5,F8.2,S,I4)
  105 format(2P,F10.3,1X,E12.4,-1P,E12.4,0P,G12.4)
  106 format(L3,1X,L1,1X,A,1X,A3,1X,A8)
  107 format(T10,"x",TL5,"y",TR3,"z",10X,"w")
  108 format(2(I3,:,","),"!")
  109 format(3X,2("<",I2,">",1X),/,2X,"end")
  110 format(I3,2(/,1X,I3))
  111 format(1X,4HHOLL,2X,I2)
  112 format('quote''s',1X,"dq""s",I2)
    do i = 1, 0
    end do
  end subroutine text_and_label_formats
end program user_io_format_groups
