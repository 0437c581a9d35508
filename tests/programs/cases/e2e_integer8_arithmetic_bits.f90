program i8
  implicit none
  integer, parameter :: k8 = selected_int_kind(18)
  integer(k8) :: a, b, c, v(6), s
  integer(k8) :: i
  integer :: j, n
  a = 9876543210_k8
  b = -123456789_k8
  write(*,'(4i22)') a * b, a / b, mod(a, b), modulo(a, b)
  write(*,'(4i22)') a / 7_k8, mod(-a, 7_k8), modulo(-a, 7_k8), -a / 7_k8
  write(*,'(3i22)') ishft(a, 20), ishft(a, -3), ishft(-1_k8, -60)
  write(*,'(4l2,i4)') btest(a, 33), btest(a, 32), btest(ibset(0_k8, 62), 62), btest(-1_k8, 63), popc(a)
  write(*,'(2i22)') ibits(a, 30, 10), ieor(a, not(0_k8))
  write(*,'(z17,1x,o23)') a, a
  write(*,'(b64)') ibclr(-1_k8, 40)
  c = huge(c)
  write(*,'(i22,i22)') c, -c - 1
  write(*,'(f25.1,es14.6)') real(c, 8), real(a, 4)
  write(*,'(i22)') int(1.0d18, k8) + 7
  write(*,'(i22)') nint(-2.5d12, k8)
  s = 0
  do i = 3000000000_k8, 3000000010_k8, 3_k8
    s = s + i
  end do
  write(*,'(a,i22,i22)') 'loop', s, i
  v = (/ (int(j, k8) ** 7, j = 1, 6) /)
  write(*,'(6i14)') v
  write(*,'(3i22)') sum(v), product(v(1:4)), maxval(v) - minval(v)
  n = 0
  do j = 1, 6
    if (v(j) > 100000_k8 .and. v(j) < 200000_k8 * 2) n = n + j
  end do
  write(*,'(i4, i22, i4)') n, abs(b) * 10, sign(3_k8, b)
  write(*,'(i22,i22)') max(a, -b, 5_k8), min(a, b, 5_k8)
  a = 2_k8**40 + 17
  write(*,'(i22,i22,i22)') a * 3_k8, a - 2_k8**41, (a * 2) / 2**10
  write(*,'(i4)') kind(a)
contains
  integer function popc(x)
    integer(k8), intent(in) :: x
    integer :: t
    popc = 0
    do t = 0, 63
      if (btest(x, t)) popc = popc + 1
    end do
  end function popc
end program i8
