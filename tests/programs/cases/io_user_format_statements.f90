program io_user_format_statements
  implicit none
  integer :: i = 3
  real :: x = 1.5
100 format(1X,I3,:)
101 format(2(I3),(I3))
102 format(SP,3(I3,SS))
103 format(I3//)
104 format(1H ,I2)
105 format( 1 X , I 3 )
106 format(1PE12.4E2, 0PF6.2)
107 format(B8.4, O5.3, Z4.2)
108 format(EN12.3E2)
109 format(ES12.3E3)
110 format(3X, 2HOK, 2X, A)
111 format(I3/)
112 format(T5, I3, TR2, I3, TL4, I1)
113 format('ab''cd', "ef""gh")
114 format(G12.3E3)
115 format(I3,3X)
  write(*,100) i
  write(*,101) i, i, i, i
  write(*,102) i, i, i
  write(*,103) i
  write(*,104) i
  write(*,105) i
  write(*,106) x, x
  write(*,107) i, i, i
  write(*,108) x
  write(*,109) x
  write(*,110) 'x'
  write(*,111) i
  write(*,112) i, i, 9
  write(*,113)
  write(*,114) x
  write(*,115) i
  write(*,'(I3,2(:,I3))') 1, 2
  write(*,'(2(I2:))') 1, 2, 3
end program
