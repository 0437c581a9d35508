program table_report
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp) :: v(8)
  real :: s(5)
  integer :: i, w, dgt
  character(len=40) :: fmt
  character(len=8) :: hdr(3) = (/ 'name    ', 'value   ', 'scaled  ' /)

  v = (/ 0.0_dp, 1.0_dp, -123.456_dp, 6.02214076e23_dp, 1.602e-19_dp, &
         99999.5_dp, 0.000123456_dp, -1.0e100_dp /)
  write(*,'(3A12)') hdr
  write(*,'(A)') repeat('=', 36)
  do i = 1, size(v)
    write(*,'(I12,ES12.3E3,EN12.2E3)') i, v(i), v(i)
  end do
  do i = 1, size(v)
    write(*,'(G14.5,"|",G11.3E2,"|",E13.5E1)') v(i), v(i), v(i)
  end do
  ! G chooses F or E editing by magnitude
  do i = -3, 7
    write(*,'(I3,1X,G12.5,1X,G12.5E3)') i, 1.2345678_dp * 10.0_dp**i, -9.999996_dp * 10.0_dp**i
  end do
  ! D edit descriptor and scale factors with E editing
  write(*,'(D14.6,1X,1PD14.6,1X,2PD14.6)') v(3), v(3), v(3)
  write(*,'(1PE13.5,1X,-1PE13.5,1X,0PE13.5)') v(4), v(4), v(4)
  ! widths and digits chosen at run time
  s = (/ 1.5, -2.26, 100.127, 0.0627, -0.51 /)
  do w = 6, 10, 2
    do dgt = 1, 3
      write(fmt, '("(5F",I0,".",I0,")")') w, dgt
      write(*, fmt) s
    end do
  end do
  write(fmt, '(A,I0,A,I0,A)') '(', size(s), '(ES', 11, '.3E1))'
  write(*, fmt) s
  ! format reversion back to the last open group with its repeat count
  write(*,'("head",2(1X,I2),/,(3X,"row",2(1X,F6.2)))') 1, 2, 1.0, 2.0, 3.0, 4.0, 5.0
  write(*,'(A,3(I1,"-"),I1)') 'nums ', (i, i = 1, 9)
  write(*,'(2(A,":",I0,:,", "))') 'a', 1, 'b', 2, 'c', 3
  write(*,'(1X,2(2(I1),"|"),I2)') (i, i = 1, 7)
  ! EN edge values
  write(*,'(4EN14.4)') 1.0_dp, 1000.0_dp, 0.999999_dp, 999999.9_dp
  write(*,'(4ES12.3)') 9.9995_dp, 9.9994_dp, 0.099995_dp, -1.0e-5_dp
  write(*,'(3E12.3E4)') 1.0e300_dp, 1.0e-300_dp, 2.5e-10_dp
end program table_report
