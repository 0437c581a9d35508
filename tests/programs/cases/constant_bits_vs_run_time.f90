program constant_bits_vs_run_time
  implicit none
  integer, parameter :: i8 = selected_int_kind(18), i1 = selected_int_kind(2), i2 = selected_int_kind(4)
  integer, parameter :: p(12) = (/ ishftc(-1, 3, 5), ibits(-8, 2, 30), ishft(12345, -32), ishft(-7, 31), &
       ishftc(123456, -7, 20), ibset(0, 31), ibclr(-1, 31), ieor(-5, 77), modulo(-huge(1)-1, 7), &
       mod(-huge(1)-1, 7), sign(-5, -0), dim(7, -huge(1) + 8) /)
  integer(i8), parameter :: q(6) = (/ ishftc(-1_i8, 3, 5), ibits(-8_i8, 2, 60), ishft(1_i8, 63), &
       ishftc(1234567890123_i8, -17, 50), modulo(-9_i8, 4_i8), abs(-huge(1_i8)) /)
  integer(i1), parameter :: b(4) = (/ ishftc(100_i1, 3), ishft(-127_i1 - 1_i1, -1), not(5_i1), ibits(-1_i1, 4, 4) /)
  integer(i2), parameter :: h(3) = (/ ishftc(-30000_i2, 5), ibset(0_i2, 15), iand(-1_i2, 12345_i2) /)
  character(len=*), parameter :: s = 'Hello, World  '
  integer, parameter :: c(6) = (/ index(s, 'o'), index(s, 'o', .true.), scan(s, 'lW'), verify(s, 'Hel'), &
       len_trim(s), iachar(s(8:8)) /)
  character(len=*), parameter :: t = repeat('ab', 3) // trim(adjustl('  xy  ')) // achar(65)
  integer :: v(12), i, n, m, k
  integer(i8) :: w(6), e8, f8
  integer(i1) :: vb(4), e1
  integer(i2) :: vh(3), e2
  integer :: vc(6)
  character(len=20) :: u
  n = -1; m = -8; k = 12345
  v = (/ ishftc(n, 3, 5), ibits(m, 2, 30), ishft(k, -32 + 0 * n), ishft(-7 + 0 * n, 31), &
       ishftc(123456 + 0 * n, -7, 20), ibset(0 * n, 31), ibclr(n, 31), ieor(-5 + 0 * n, 77), &
       modulo(-huge(1) - 1 + 0 * n, 7), mod(-huge(1) - 1 + 0 * n, 7), sign(-5 + 0 * n, 0 * n), &
       dim(7 + 0 * n, -huge(1) + 8) /)
  write (*, '(6i12)') p
  write (*, '(6i12)') v
  e8 = -1; f8 = 1234567890123_i8
  w = (/ ishftc(e8, 3, 5), ibits(e8 * 8, 2, 60), ishft(-e8, 63), ishftc(f8, -17, 50), modulo(9 * e8, 4_i8), &
       abs(-huge(1_i8) + 0 * e8) /)
  write (*, '(3i22)') q
  write (*, '(3i22)') w
  e1 = 100
  vb = (/ ishftc(e1, 3), ishft(int(-128 + 0 * n, i1), -1), not(int(5, i1) + 0_i1 * e1), ibits(int(n, i1), 4, 4) /)
  write (*, '(4i6)') b
  write (*, '(4i6)') vb
  e2 = -30000
  vh = (/ ishftc(e2, 5), ibset(0_i2 * e2, 15), iand(int(n, i2), 12345_i2) /)
  write (*, '(3i8)') h
  write (*, '(3i8)') vh
  u = s
  vc = (/ index(u, 'o'), index(u, 'o', .true.), scan(u, 'lW'), verify(u, 'Hel'), len_trim(u), iachar(u(8:8)) /)
  write (*, '(6i4)') c
  write (*, '(6i4)') vc
  write (*, '(a,"|")') t
  write (*, '(l2)') all(p == v) .and. all(q == w) .and. all(b == vb) .and. all(h == vh) .and. all(c == vc)
end program constant_bits_vs_run_time
