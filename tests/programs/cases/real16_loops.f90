! REAL(16) values in loops: a recurrence over an array, a sum in a
! subroutine with an assumed-size dummy, and a product used in a loop and
! in both arms of an IF.
program real16_loops
  real(16) :: v(5), s, t, a, b
  integer :: k, n
  v(1) = 0.5_16
  do k = 2, 5
    v(k) = v(k-1) * 2 + 0.25_16
  end do
  call total(v, 5, s)
  print *, s
  print *, v(5), v(1) - v(2)
  a = 1.5_16
  b = 0.5_16
  n = 4
  s = 0
  t = 0
  do k = 1, n
    s = s + (a * b)
    t = t + (a * b) + s
  end do
  print *, s, t
  if (n > 2) then
    s = a * b + 1
  else
    s = a * b - 1
  end if
  print *, s, a * b
end program
subroutine total(a, n, s)
  integer :: n, i
  real(16) :: a(*), s
  s = 0
  do i = 1, n
    s = s + a(i) / 2
  end do
end subroutine
