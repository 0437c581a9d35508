! A counted loop under -zra=new whose count decrement and branch have a copy
! of the count between them: the decrement stays after the additions of the
! spilled induction variables that set the flags too, so the loop ends.
program newra_loop_end_flags
  implicit none
  integer :: a(-12:60), b(-12:60), c(-12:60), vs(8), i, k, s
  real(8) :: x(-12:60)
  do i = -12, 60
    a(i) = mod(i * 37 + 11, 101) - 50
    b(i) = mod(i * i, 23) - 7
    c(i) = 3 - i
    x(i) = dble(i) * 0.25d0
  end do
  vs = (/ 24, 35, 30, 13, 37, 7, 51, 3 /)
  s = 0
  do k = 1, 1
  a(7:14:1) = mod((-6), 1009)
  where ((c(vs(1:1)) + c(-4:-4:-2)) > ((a(-12:-12:-2) * 2) + mod(int(x(28+k:28+k:-1)), (-5))))
    c(20+k:20+k:-1) = mod(a(45+k:45+k:3), 1009)
  elsewhere
    c(20+k:20+k:-1) = mod(((-5) - min(c(-3:-3:3), a(-8:-8:-3))), 1009) - 1
  end where
  x(7+k:19+k:1) = x(50+k:14+k:-3) * 0.5d0 + dble(a(53:29:-2))
  end do
  where ((b(16:28) - a(19:31)) > min((a(18:-6:-2) + b(-6:6)), min((9), sum(a(44:41:-1)))))
  end where
  do k = 1, 1
  s = mod(s * 7 + sum(a) + count(a(12:13) > 0), 100003)
  x(36+k:32+k:-2) = x(27+k:33+k:3) * 0.5d0 + dble((b(47:49:1) * 2))
  end do
  print '(3i12, f20.4, i8)', sum(a * (/ (i, i = 1, size(a)) /)), sum(b * (/ (i, i = 1, size(b)) /)), &
      & sum(c * (/ (i, i = 1, size(c)) /)), sum(x), s
end program
