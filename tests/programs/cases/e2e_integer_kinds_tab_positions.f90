program integer_kinds_tabs
  implicit none
  integer(1) :: b(3)
  integer(2) :: h
  integer(8) :: q
  character(len=30) :: rec
  character(len=40) :: fmt
  integer :: i, ios
  b = (/ -1_1, 127_1, -100_1 /)
  print '(3(i0,1x))', b
  print '(3(b8.8,1x))', b
  print '(3(o3.3,1x))', b
  h = -2_2
  print '(b16.16,1x,o6.6,1x,z4)', h, h, h
  q = -1_8
  print '(o22,1x,z16)', q, q
  q = 1234567890123_8
  print '(i0,1x,b0,1x,o0,1x,z0)', q, q, q, q
  write (*, '(a)', advance='no') 'abc'
  write (*, '(t6,a)', advance='no') 'X'
  write (*, '(tl2,a)') 'Y'
  write (rec, '(a,t25,a)', iostat=ios) 'left', 'right'
  print '(a,i0,a)', '[' // rec // '] ', ios, ''
  write (rec, '(t31,a)', iostat=ios) 'over'
  print '(a,l2)', 'past end fails', ios /= 0
  do i = 1, 3
     write (fmt, '("(t",i0,",a1,t",i0,",a1)")') 2 * i, 10 - i
     write (rec, fmt) '<', '>'
     print '(a)', '"' // rec(1:12) // '"'
  end do
  write (fmt, '(a)') '(2(i2,tr1),:,"never")'
  write (*, fmt) 1, 2
  write (*, '(i3,:,"|",i3)') 5
  write (*, '(3i4/(2i4))') (i, i = 1, 8)
end program integer_kinds_tabs
