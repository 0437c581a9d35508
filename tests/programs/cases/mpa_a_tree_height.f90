! Products and quotients of quotients in loops: with evaluation reordering
! allowed the real ones may become one quotient of two products (the
! values here are exact either way); integer quotients truncate, so their
! products never change shape.
subroutine real_quotients(c, x, y, a, b, n)
  integer :: n, i
  real :: c(n), x(n), y(n), a(n), b(n)
  do i = 1, n
    c(i) = (x(i) / a(i)) * (y(i) / b(i))
  end do
end subroutine

subroutine real_quotient_of_quotients(c, x, y, a, b, n)
  integer :: n, i
  real(8) :: c(n), x(n), y(n), a(n), b(n)
  do i = 1, n
    c(i) = (x(i) / a(i)) / (y(i) / b(i))
  end do
end subroutine

subroutine integer_quotients(k, i1, i2, j1, j2, n)
  integer :: n, i
  integer :: k(n), i1(n), i2(n), j1(n), j2(n)
  do i = 1, n
    k(i) = (i1(i) / j1(i)) * (i2(i) / j2(i))
  end do
end subroutine

program tree_height
  implicit none
  real :: c(3), x(3), y(3), a(3), b(3)
  real(8) :: dc(3), dx(3), dy(3), da(3), db(3)
  integer :: k(3), i1(3), i2(3), j1(3), j2(3)
  x = (/6.0, 1.0, 9.0/)
  a = (/2.0, 4.0, 3.0/)
  y = (/10.0, 8.0, 2.0/)
  b = (/5.0, 2.0, 8.0/)
  call real_quotients(c, x, y, a, b, 3)
  write (*, '(3f10.4)') c
  dx = x
  dy = y
  da = a
  db = b
  call real_quotient_of_quotients(dc, dx, dy, da, db, 3)
  write (*, '(3f10.4)') dc
  i1 = (/7, 9, 100/)
  j1 = (/2, 4, 7/)
  i2 = (/9, 5, 33/)
  j2 = (/4, 3, 10/)
  call integer_quotients(k, i1, i2, j1, j2, 3)
  write (*, '(3i6)') k
end program
