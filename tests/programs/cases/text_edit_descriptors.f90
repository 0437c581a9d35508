program edit_descriptors
  implicit none
  integer :: i, k
  real :: x
  double precision :: d
  logical :: flag
  character(len=60) :: buf
  integer, parameter :: vals(6) = (/ 0, 7, -42, 12345, -99999, 2147483647 /)

  do i = 1, size(vals)
    write(*,'(I8,"|",I8.6,"|",I0,"|",SP,I7,SS,"|",I3)') vals(i), vals(i), vals(i), vals(i), vals(i)
  end do
  write(*,'(Z8,"|",Z8.8,"|",O12,"|",B16.12,"|",Z0)') 255, 255, 511, 37, 48879
  write(*,'(B0,"|",O0,"|",I5.0,"|",Z4)') 5, 8, 0, -1
  x = 3.14159265
  d = 2.718281828459045d0
  write(*,'(F10.4,"|",F8.0,"|",F6.2,"|",F0.3)') x, x, -x, x
  write(*,'(E12.4,"|",E12.4E3,"|",ES12.4,"|",EN12.4)') x, x, x, x
  write(*,'(D15.7,"|",ES15.7E2,"|",EN13.3)') d, d*1000, d*12345.0d0
  write(*,'(G12.4,"|",G12.4,"|",G12.4,"|",G12.4)') 0.5, 12.5, 123456.0, 1.0e-3
  write(*,'(G10.3,"|",G10.3,"|",G10.3)') 99.96, 999.6, 0.0
  write(*,'(G15.6E3,"|",G8.2)') d, 42
  write(*,'(1P,E12.4,"|",F10.3,"|",0P,F10.3)') x, x, x
  write(*,'(-2P,F10.4,"|",2PE12.4,"|",-1PE12.4)') x, x, x
  write(*,'(SP,F8.3,ES11.3,SS,F8.3)') x, x, x
  flag = .true.
  write(*,'(L1,"|",L5,"|",L2)') flag, .not. flag, flag
  write(*,'(A,"|",A3,"|",A10,"|")') 'hello', 'hello', 'hello'
  write(*,'("a",T10,"b",TL5,"c",TR3,"d",5X,"e")')
  write(*,'(I3,/,I3,//,I3)') 1, 2, 3
  write(*,'(3(I2,:,","))') 1, 2, 3
  write(*,'(3(I2,:,","))') 1, 2
  write(*,'("vals:",3(1X,I3))') (i*i, i = 1, 8)
  write(*,'(2(F5.1,1X),"/",I2)') 1.0, 2.0, 3, 4.0, 5.0, 6
  write(*,'(A,2(/,2X,I3,1X,A))') 'list', 1, 'one', 2, 'two'
  write(*,'(2("(",I1,")"),:,"end")') 1, 2
  ! run-time formats
  do k = 2, 5
    write(buf, '("(F",I0,".",I0,")")') k + 6, k
    write(*, buf) d
  end do
  write(buf, '(A,I0,A)') '(', 3, '(I4))'
  write(*, buf) 10, 20, 30, 40, 50
  buf = '(A, I0, " items")'
  write(*, buf) 'count: ', 17
  write(*,'(F6.2)') 1.0e10
  write(*,'(I3)') 12345
  write(*,'(E10.3)') -0.0005678
  write(*,'(ES10.2)') 9.999e9
  write(*,'(E9.2)') 0.0
  write(*,'(F5.1,F5.1,F5.1)') 0.05, 0.15, 0.25
  write(*,'(F4.0,F4.0,F4.0)') 0.5, 1.5, 2.5
  write(*,'(EN10.2,EN10.2)') 0.001, 999.9
end program edit_descriptors
