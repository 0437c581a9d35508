program io_user_output_reversion
  implicit none
  integer :: i, a(12)
  real :: x(6)
  character(len=30) :: line
  a = (/ (i, i = 1, 12) /)
  x = (/ 1.0, -2.5, 3.25, 400.0, 0.0625, 1.0e6 /)
  write(*,'(I3,2(I3,"a"),/,(2I4,"x"))') a
  write(*,'("h",2(I2,2(1X,I2)))') a
  write(*,'(I3,(I3,(I3)))') a(1:7)
  write(*,'(2P,F8.2,(F8.2))') x(1:4)
  write(*,'(1X,2(F6.2,1X),2X)') x
  write(*,'(3(1X,I2))') a(1:2)
  write(*,'(A,T1,"XY",T8,"Z")') 'abcdefghij'
  write(*,'("abc",TL2,"Q",TR3,"R")')
  write(*,'("abc",10X)')
  write(*,'("abc",10X,"d")')
  write(*,'(T5,"x",T2,"y")')
  write(*,'(I3,T1,I1)') 123, 9
  write(*,'(5X)')
  write(*,'(/)')
  write(*,'("a"//"b")')
  write(*,'(2(/,I2))') 1, 2
  write(*,'(4(I2,:,"-"),"end")') 1, 2
  write(*,'(4(I2,"-"),"end")') 1, 2
  write(*,'(I2,:)') 5
  write(*,'(A)')
  write(*,'(SP,G10.3,1X,G10.3)') 100.0, -0.001
  write(*,'(G10.3)') 999.5
  write(*,'(G10.3)') 0.09995
  write(*,'(G10.3)') 0.1
  write(*,'(G10.3)') 1000.0
  write(*,'(G10.3)') 0.0999
  write(*,'(G15.7)') 1.0e7
  write(*,'(G15.7)') 9999999.0
  write(*,'(G15.7)') -123456.7
  write(*,'(G11.3E3)') 12.5
  write(*,'(G8.2)') 0.099
  write(*,'(G3.1)') 5.0
  write(*,'(G5.1)') 5.0
  write(*,'(G8.3,"|")') 7
  write(*,'(G3.1,"|")') 12345
  write(*,'(G5.2,"|")') .false.
  write(*,'(G6.2,"|")') 'abcd'
  write(*,'(G6.2,"|")') 'abcdefgh'
  write(*,'(I4.3,"|",I2.2,"|",I3.3)') -7, 0, -7
  write(*,'(B8,"|",O4,"|",Z4)') -1, -1, -1
  write(*,'(Z9)') -1
  write(*,'(B4.4)') 0
  write(*,'(I5.0,"|",B5.0,"|")') 0, 0
  write(*,'(SP,I4,S,I4,SP,F5.1,SS,F5.1)') 0, 0, 0.0, 0.0
  write(*,'(F7.3)') 1.0/3.0
  write(*,'(F25.20)') 0.1d0
  write(*,'(E15.8E2)') 1.0d-99
  write(*,'(E15.8)') 1.0d-100
  write(*,'(ES10.2)') 9.999
  write(*,'(EN10.2)') 999.9
  write(*,'(EN12.2)') 0.9996
  write(*,'(ES12.2E3)') 1.0e-30
  write(*,'(EN12.3E1)') 1.0e30
  write(*,'(D12.4)') 1.5d0
  write(*,'(3P,E12.4)') 1.5
  write(*,'(-3P,E12.4)') 1.5
  write(*,'(5P,E12.4)') 1.5
  write(*,'(1P,ES12.4,F8.3)') 1.5, 1.5
  write(*,'(1P,EN12.4,F8.3)') 1.5, 1.5
  write(line,'(1P,3E10.2)') 1.0, 2.0, 3.0
  print '(A)', line
  write(*,'(F8.3,1P,F8.3,0P,F8.3)') 1.5, 1.5, 1.5
  write(*,'(1P,(F6.2))') 1.5, 2.5
  write(*,'(A2,A,A5)') 'xyz', 'q', 'rs'
end program
