! G editing near the F/E boundaries of several magnitudes, real(16) G, E and ES,
! and F, E and G of small values. 9.9995d0 lies just below 9.9995, so G11.4
! takes the F form and rounds to 9.999 (gfortran prints 10.00).
program g1
  implicit none
  real(8) :: v(14) = (/ 0.09995d0, 0.099949d0, 0.99995d0, 0.9995d0, 9.9995d0, 99.995d0, 999.95d0, &
                        9999.5d0, 99995.0d0, 1.0d-1, 1.0d0, 1234.5d0, 0.0d0, -0.00951d0 /)
  real(16) :: q(4) = (/ 1.0q0/3.0q0, 12345.678901234567890q0, 1.0q-30, -2.5q10 /)
  real :: s(5) = (/ 0.25, 0.35, 2.5, -0.5, 1.0e-10 /)
  integer :: i
  do i = 1, size(v)
    write(*,'(i3,1x,g11.4,"|",g12.4e3,"|",1p,g11.4,"|",0p,e11.3e1,"|",en12.3,"|",es10.2)') i, v(i), v(i), v(i), v(i), v(i), v(i)
  end do
  write(*,'(g40.30)') q(1)
  write(*,'(2pe30.20)') q(2)
  write(*,'(es25.15e4)') q(3)
  write(*,'(g20.10, f25.3)') q(4), q(4)
  write(*,'(5f6.1)') s
  write(*,'(5f4.0)') s
  write(*,'(5e10.1)') s
  write(*,'(i5,g8.3,g8.3,l4,g4.1,a)') 12, 12, .false., .true., 'x', '|'
  write(*,'(3g10.3)') 1, 1.0, 1.0d0
end program g1
