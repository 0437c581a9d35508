! Products of quotients whose regrouping would round differently: without
! permission to reorder evaluation they keep the source's order (printed
! to fewer digits than the x87 and SSE roundings differ in).
subroutine real_quotients(c, x, y, a, b, n)
  integer :: n, i
  real :: c(n), x(n), y(n), a(n), b(n)
  do i = 1, n
    c(i) = (x(i) / a(i)) * (y(i) / b(i))
  end do
end subroutine

program tree_height_ordered
  implicit none
  real :: c(4), x(4), y(4), a(4), b(4)
  x = (/1.0, 2.0, 1.0, 5.0/)
  a = (/3.0, 7.0, 11.0, 13.0/)
  y = (/1.0, 3.0, 10.0, 7.0/)
  b = (/7.0, 9.0, 3.0, 17.0/)
  call real_quotients(c, x, y, a, b, 4)
  write (*, '(4f10.5)') c
end program
