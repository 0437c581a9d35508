program in1
  implicit none
  real :: a(6)
  real(8) :: d(3)
  integer :: i(4), n
  character(len=6) :: c(3)
  logical :: l(3)
  complex :: z(2)
  character(len=40) :: rec(6)
  rec(1) = '12345 -1.5e2  3.   .2 1.5D1 7'
  rec(2) = '  1 2 3.4E-1 1+2'
  rec(3) = 'TRUE .F. tx'
  rec(4) = '3*2.5, ,1*, 9 /'
  rec(5) = ' "ab,c" ''d e'' xyz'
  rec(6) = '(1.0, -2.0) ( 3 , 4 ) 5'
  read(rec(1), '(f5.2,e7.0,f4.0,f5.1,d6.0,f2.0)') a
  write(*,'(6es12.4)') a
  read(rec(2), '(bn,f4.1,f4.1,e6.0,f4.0)') a(1:4)
  write(*,'(4es12.4)') a(1:4)
  read(rec(3), '(l5,l4,l3)') l
  write(*,'(3l2)') l
  a = -9.0
  read(rec(4), *) a
  write(*,'(6f6.2)') a
  c = '------'
  read(rec(5), *) c
  write(*,'(3("<",a,">"))') c
  read(rec(6), *) z, n
  write(*,'(4f6.1,i3)') z, n
  rec(1) = '  12  -3   +7  0042'
  read(rec(1), '(4i5)') i
  write(*,'(4i6)') i
  rec(1) = '12.5'
  read(rec(1), '(f4.2)') d(1)
  rec(1) = '125'
  read(rec(1), '(f3.2)') d(2)
  rec(1) = '1.25e1'
  read(rec(1), '(f6.3)') d(3)
  write(*,'(3f10.4)') d
  rec(1) = '  -1.5d-2'
  read(rec(1), '(g9.2)') d(1)
  rec(1) = '-4'
  read(rec(1), '(g2.0)') i(1)
  write(*,'(f10.5,i4)') d(1), i(1)
end program in1
