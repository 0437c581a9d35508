program io_user_output_edits
  implicit none
  integer :: i
  real :: r
  double precision :: d
  real :: vals(10) = (/ 0.0, 0.05, 0.5, 1.0, 9.99, 99.5, 1234.5, 0.00012, 1.0e10, -3.7e-5 /)
  write(*,'(A,T10,A,TL3,A,TR2,A)') 'abc','def','X','Y'
  write(*,'(A,5X,A)') 'a','b'
  write(*,'(I5/I5)') 1, 2
  write(*,'(3(I3,:,","))') 1,2,3
  write(*,'(3(I3,:,","))') 1,2
  write(*,'(SP,I5,SS,I5,S,I5)') 3, 4, 5
  write(*,'(SP,F8.2,E12.4)') 1.5, 2.5
  write(*,'(I6.4,I6.0,I3)') 42, 0, -5
  write(*,'(I0,1X,I0)') 12345, -7
  write(*,'(B12.10,1X,O6,1X,Z6,1X,Z8.6)') 5, 64, 255, 255
  write(*,'(B0,1X,O0,1X,Z0)') 10, 10, 10
  write(*,'(L1,L5,L2)') .true., .false., .true.
  write(*,'(A3,"|",A8,"|")') 'abcdef', 'xy'
  write(*,'(G12.5,"|",G12.5,"|",G12.5)') 17, .true., 1.5
  do i = 1, 10
    write(*,'(G14.5,1X,G10.3,1X,G15.8)') vals(i), vals(i), vals(i)
  end do
  write(*,'(EN12.3,1X,ES12.3)') 12345.6, 12345.6
  write(*,'(EN12.3,1X,ES12.3)') 0.00123, 0.00123
  write(*,'(EN12.3,1X,ES12.3)') -999.9, 0.0
  write(*,'(1P,F10.3,E12.4,G12.4)') 1.234, 1.234, 1.234
  write(*,'(-1P,F10.3,E12.4,G12.4)') 1.234, 1.234, 1.234
  write(*,'(2P,E12.4,1X,0P,E12.4)') 1.234, 1.234
  write(*,'(1P,G12.4,G12.4)') 1234567.0, 0.001
  write(*,'(E12.4E3,1X,E10.3E1)') 1.5e-20, 2.5
  d = 1.0d100
  write(*,'(E12.4,1X,D12.4)') d, d
  write(*,'("val=",I3,:," next=",I3)') 7
  write(*,'(2(I2,1X,"[",2(I1),"]"))') 1,2,3,4,5,6,7,8,9
  write(*,'(I2,2(1X,I2))') 1,2,3,4,5,6,7
  write(*,'(''it''''s'',1X,A)') 'ok'
  write(*,'(F5.0,F6.1,F4.2)') 2.5, -0.06, 0.999
  write(*,'(F0.3,1X,F0.0)') 3.14159, 7.0
  r = 1.0e-5
  write(*,'(F8.3)') r
  write(*,'(F3.1)') 12.3
  write(*,'(E10.3)') huge(r)
  write(*,'(G12.4)') 0.0
  write(*,'(G12.4E2)') 1.0e5
end program
