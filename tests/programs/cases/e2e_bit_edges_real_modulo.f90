program bit_edges_modulo
  implicit none
  integer(8) :: x, y, a(4)
  integer(4) :: w, k
  integer(2) :: h
  integer(1) :: b, bs(4)
  real(8) :: r(5)
  integer :: i, n
  x = -81985529216486896_8
  print '(z16.16)', ibits(x, 0, 64)
  print '(z16.16)', ibits(x, 63, 1)
  print '(z16.16)', ishftc(x, 63)
  print '(z16.16)', ishftc(x, -63)
  print '(z16.16)', ishftc(x, 1, 2)
  print '(z16.16)', ishft(x, 64 - 1)
  print '(z16.16)', ishft(x, -63)
  y = 5_8
  call mvbits(x, 0, 0, y, 10)
  print '(z16.16)', y
  call mvbits(x, 0, 64, y, 0)
  print '(l2)', x == y
  n = 13
  do i = 0, 3
     a(i+1) = ishftc(x, n * i - 20, 40)
  end do
  print '(4z17.16)', a
  w = -1
  print '(z8.8,1x,z8.8)', ishft(w, -31), ishftc(w, 31, 31)
  k = 31
  print '(z8.8,1x,z8.8)', ishft(w, k), ishft(w, -k)
  print '(z8.8)', ibclr(w, k)
  h = -32767_2 - 1_2
  print '(z4.4,1x,z4.4,1x,i7)', ishftc(h, 1), ishft(h, -15), ibits(h, 15, 1)
  b = -127_1 - 1_1
  bs = (/ ishftc(b, 1), ishftc(b, -1, 3), ibset(0_1, 7), not(b) /)
  print '(4i6)', bs
  print '(4z3.2)', bs
  r = (/ -7.5d0, -0.25d0, 0d0, 3.25d0, 10d0 /)
  print '(5f8.3)', modulo(r, 3d0)
  print '(5f8.3)', mod(r, 3d0)
  print '(5f8.3)', modulo(r, -2.5d0)
  print '(5i4)', modulo(int(r), -4), mod(int(r), -4)
  do i = -3, 3
     select case (modulo(i, 3) == 0)
     case (.true.)
        write (*, '(a)', advance='no') 'T'
     case (.false.)
        write (*, '(a)', advance='no') 'F'
     end select
  end do
  write (*, *)
end program bit_edges_modulo
