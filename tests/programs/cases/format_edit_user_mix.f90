program format_edit_user_mix
  implicit none
  real(8) :: v(14)
  real(4) :: s(6)
  real(16) :: q(5)
  integer :: i
  v = (/ 9.9996d0, 99.996d0, 0.099996d0, 999.5d0, 0.5d0, -0.75d0, 1d-5, 123456.7d0, &
         9.5d0, 0.95d0, 1d10, -999.96d0, 2.5d0, 1d0/3d0 /)
  do i = 1, size(v)
    write (*, '(g10.3,"|",g12.4e3,"|",e10.3,"|",es10.2,"|",en12.3,"|",f7.2,"|",f5.0,"|",g9.2)') &
      v(i), v(i), v(i), v(i), v(i), v(i), v(i), v(i)
  end do
  s = (/ 9.9996, 0.1, 1e-3, 3.4e38, 1.17e-38, -2.5 /)
  do i = 1, size(s)
    write (*, '(g14.6,"|",es13.5,"|",en13.4,"|",f12.4,"|",e12.4e1)') s(i), s(i), s(i), s(i), s(i)
  end do
  q = (/ 9.9996_16, 1.0e-100_16, 1.0e1000_16, -7.25_16, 0.5_16 /)
  do i = 1, size(q)
    write (*, '(g16.6,"|",es16.5e4,"|",en18.5e4,"|",f8.1,"|",e16.6e4)') q(i), q(i), q(i), q(i), q(i)
  end do
  write (*, '(f6.1,f6.1,f8.3)') -0.06d0, 0.05d0, -0.0016d0
  write (*, '(sp,f8.3,es12.3,ss,f8.3)') 1.5d0, 2.5d0, 3.5d0
  write (*, '(2pe12.4,-1pe12.4,0pe12.4,1pf8.3,1pg12.4)') 3.14159d0, 3.14159d0, 3.14159d0, 3.14159d0, 3.14159d0
  write (*, '(e10.3e1)') 1d100
  write (*, '(g10.3)') 1d100
  write (*, '(i5.3,i5.0,i3)') 7, 0, -12
  write (*, '(b12.10,o8.6,z6.4)') 5, 8, 255
  write (*, '(f4.1)') 100d0
  write (*, '(es9.2e1)') 1d15
end program format_edit_user_mix
