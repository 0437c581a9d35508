! Edit descriptors side by side: ES, EN, G, F, I with minimum digits, B, O, Z,
! tabs, colon, slash, sign and blank control, I0/F0 and truncated A fields,
! and internal READs with BZ and list-directed input.
program a2
  implicit none
  real(8) :: x(5) = (/ 1.5d0, -2.25d0, 3.125d3, 1.0d-5, 0.0d0 /)
  integer :: i, n(4) = (/ 0, -7, 123456, 42 /)
  character(len=40) :: line
  write(*,'(5es12.4)') x
  write(*,'(5en14.4)') x
  write(*,'(5g12.4)') x
  write(*,'(5f10.3)') x
  write(*,'(4i8.5)') n
  write(*,'(4b12)') n(1), n(2)+10, n(3), n(4)
  write(*,'(4o12)') n
  write(*,'(4z10)') n
  write(*,'(a,t20,a,tl5,a)') 'left', 'right', 'X'
  write(*,'(3(i3,:,","))') 1, 2, 3
  write(*,'("a",/,"b",2x,"c")')
  write(line, '(sp,f8.2,ss,f8.2,bn,i5)') 3.14159, 2.71828, 17
  print '(a)', '[' // line // ']'
  line = '  12  34'; read(line, '(bz,i4,i4)') i, n(1)
  print *, i, n(1)
  line = '1.5e3 2.5'; read(line, *) x(1), x(2)
  print '(2f10.2)', x(1), x(2)
  write(*,'(f6.2)') -0.001
  write(*,'(e12.3e3)') 1.0e-30
  write(*,'(l3,l3)') .true., .false.
  write(*,'(i0,1x,i0)') 5, -12345
  write(*,'(f0.3)') 2.5
  write(*, '(a5)') 'abcdefgh'
  write(*, '(a10,"|")') 'abc'
end program
