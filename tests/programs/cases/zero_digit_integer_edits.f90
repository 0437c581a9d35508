! Iw.0, Bw.0, Ow.0 and Zw.0: a zero value is all blanks, any other value
! its digits (INTEGER(8) values past 32 bits too; gfortran blanks those).
program z0
  implicit none
  integer(8) :: j(4) = (/ 0_8, 1099511627776_8, 255_8, 4294967296_8 /)
  integer :: i(3) = (/ 0, 8, -3 /)
  integer :: k
  do k = 1, 4
    write(*,'("|",i16.0,"|",b44.0,"|",o16.0,"|",z12.0,"|")') j(k), j(k), j(k), j(k)
  end do
  write(*,'(3("|",i4.0),"|")') i
  write(*,'("|",b6.0,"|",o4.0,"|",z3.0,"|",i0,"|")') i(1), i(1), i(1), i(1)
  write(*,'("|",o3.0,"|",z2.0,"|",b4.0,"|")') i(2), i(2), i(2)
  ! Width 0: one blank for a zero value, whatever the sign control.
  write(*,'("|",i0.0,"|",sp,i0.0,"|",i0.0,"|",ss,b0.0,"|",o0.0,"|",z0.0,"|")') &
    i(1), i(1), i(2), i(1), i(1), i(1)
end program z0
