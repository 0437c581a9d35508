program user_io_real_edits
  implicit none
  real :: x(8) = (/ 0.0, 1.0, -1.5, 3.14159265, 123456.7, 0.000123456, -98765.4321, 1.0e10 /)
  double precision :: d(5) = (/ 0.0d0, 2.5d0, -1.0d-5, 6.02214076d23, 1.0d-300 /)
  integer :: i
  write(*,'(A)') 'F10.3      E12.4       ES12.4      EN12.4      G12.5'
  do i = 1, size(x)
    write(*,'(F10.3,1X,E12.4,1X,ES12.4,1X,EN12.4,1X,G12.5)') x(i), x(i), x(i), x(i), x(i)
  end do
  write(*,'(A)') 'double precision'
  do i = 1, size(d)
    write(*,'(D15.6,1X,E15.6E3,1X,ES12.3,1X,G15.6)') d(i), d(i), d(i), d(i)
  end do
  ! scale factor on output
  write(*,'(1P,E12.4,1X,-1P,E12.4,1X,2P,E12.4)') 3.14159, 3.14159, 3.14159
  write(*,'(2P,F10.3,1X,-2P,F10.3,1X,0P,F10.3)') 1.25, 1.25, 1.25
  write(*,'(3P,G12.4,1X,G12.4)') 5.0, 5.0e6
  ! rounding to nearest at d digits
  write(*,'(F6.2,1X,F6.2,1X,F6.1,1X,F6.0)') 2.345, 2.355, -0.05, 0.5
  write(*,'(F4.1,1X,F3.1,1X,F5.2)') 99.96, 0.04, -0.001
  ! G chooses F or E by magnitude
  do i = -2, 6
    write(*,'(I3,1X,G12.4,1X,G14.6E2)') i, 1.5 * 10.0**i, 1.5d0 * 10.0d0**i
  end do
  ! field overflow is stars
  write(*,'(F5.2,1X,E8.3,1X,I2)') 1234.5, 1.0e20, 100
  ! signs
  write(*,'(SP,F8.2,1X,E12.4,SS,1X,F8.2)') 2.5, 2.5, 2.5
  ! zero widths of d
  write(*,'(F5.0,1X,E10.1E2,1X,F4.0)') 42.4, 42.4, -7.6
  ! reading reals with and without decimal points
  call readback('   1.5E2  12345   -.25  1.0D-3')
contains
  subroutine readback(text)
    character(len=*), intent(in) :: text
    real :: a, b, c
    double precision :: e
    read(text,'(F8.0,F7.2,F7.1,D8.0)') a, b, c, e
    write(*,'(3F12.4,1X,ES12.4)') a, b, c, e
    read(text,'(2P,F8.0,F7.2,F7.1,D8.0)') a, b, c, e
    write(*,'(3F12.4,1X,ES12.4)') a, b, c, e
  end subroutine readback
end program user_io_real_edits
