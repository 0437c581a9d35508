program measurement_report
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  real(dp) :: vals(12)
  real :: sv(6)
  integer :: i, k, ios, iv(5)
  character(len=60) :: fm, buf
  character(len=20) :: cells(4)
  logical :: flags(4)
  real(dp) :: x, y
  complex :: z(3)

  vals = (/ 0.0_dp, 1.0_dp, -1.5_dp, 0.000123456_dp, 123456.789_dp, 9.9999_dp, &
            0.099996_dp, 99999.5_dp, 1.0e-10_dp, -6.02214076e23_dp, 3.14159265358979_dp, 0.5_dp /)
  write(*,'(a)') '    value          G12.4         ES12.4        EN12.3        F12.3         E12.4'
  do i = 1, size(vals)
    write(*,'(i3,1x,g12.4,2x,es12.4,2x,en12.3,2x,f12.3,2x,e12.4)') i, vals(i), vals(i), vals(i), &
         vals(i), vals(i)
  end do
  write(*,'(a)') 'scale factors:'
  write(*,'(1p,3e13.4)') vals(4:6)
  write(*,'(-2p,3e13.4)') vals(4:6)
  write(*,'(2p,3f13.4)') vals(4:6)
  write(*,'(1pg13.4,0pg13.4)') vals(5), vals(5)
  write(*,'(a)') 'signs:'
  write(*,'(sp,3f9.2,ss,3f9.2)') vals(1:3), vals(1:3)
  write(*,'(sp,i5,s,i5)') 42, 42
  write(*,'(3(i5.3))') 7, -7, 123456
  write(*,'(b12.10,1x,o8.4,1x,z6.6)') 37, 37, 48879
  write(*,'(a)') 'tabs:'
  write(*,'(a,t20,a,tl5,a,tr3,a)') 'left', 'at20', 'back', 'fwd'
  write(*,'(i3,10x,tl7,i3)') 1, 2
  write(*,'(a)') 'colon and reversion:'
  write(*,'(3(i3,:,","))') (i, i = 1, 7)
  write(*,'("<",2(f5.1,1x),">")') (real(i)/4, i = 1, 5)
  write(*,'(a)') 'run-time formats:'
  do k = 1, 4
    write(fm, '(a,i0,a,i0,a)') '(f', 6+k, '.', k, ')'
    write(*, fm) 2.0_dp / 3.0_dp
  end do
  write(*,'(a)') 'reads:'
  buf = ' 1 2 3    45'
  read(buf, '(bn,i4,i4,i4)') iv(1:3)
  write(*,'(3i6)') iv(1:3)
  read(buf, '(bz,i4,i4,i4)') iv(1:3)
  write(*,'(3i6)') iv(1:3)
  buf = '1.5d3 -2.25e-2 .5 7'
  read(buf, *) sv(1:4)
  write(*,'(4g14.6)') sv(1:4)
  buf = '12345678'
  read(buf, '(f8.3)') x
  read(buf, '(2pf8.3)') y
  write(*,'(2f14.5)') x, y
  buf = 'T .false. tRUE F'
  read(buf, *) flags
  write(*,'(4l2)') flags
  buf = '3*1.25 2*  ,9'
  sv = -1.0
  read(buf, *, iostat=ios) sv
  write(*,'(i3,6f7.2)') ios, sv
  buf = '(1.5,-2) (0,1) (3.0e1,4)'
  read(buf, *) z
  write(*,'(3(a,f5.1,a,f5.1,a))') ('(', real(z(i)), ',', aimag(z(i)), ')', i = 1, 3)
  cells = (/ 'alpha  ', 'beta   ', 'gamma  ', 'delta  ' /)
  write(*,'(4a8)') cells
  write(*,'(4(a3,"|"))') cells
  write(*,'(a)') repeat('-', 20)
  write(buf, '(a10,"|",a4,"|")') 'right', 'truncated'
  write(*,'(a)') trim(buf)
  write(*,'(f6.0,f6.1,f4.0)') 2.5_dp, 0.05_dp, -0.4_dp
  write(*,'(e11.3e3,1x,es10.2e1)') 1.0e-100_dp, 5.0e5_dp
  write(*,'(g10.3)') 1.0e10_dp
  write(*,*) 'list:', 3, 2.5, .true., 'txt'
end program measurement_report
