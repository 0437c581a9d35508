! WHERE in a loop over an adjustable dummy: masks of run-time and zero size,
! made and released on every trip.
subroutine s(x, n, m)
  integer n, m, j
  real x(n)
  do j = 1, m
    where (x > real(j))
      x = x - 1.0
    elsewhere (x < -real(j))
      x = x + 1.0
    elsewhere
      x = x * 2.0
    end where
  end do
end
program p
  real y(7)
  integer i
  do i = 1, 7
    y(i) = (i - 4) * 1.5
  end do
  call s(y, 7, 3)
  print '(7f7.2)', y
  call s(y, 0, 2)
  print '(7f7.2)', y
end
