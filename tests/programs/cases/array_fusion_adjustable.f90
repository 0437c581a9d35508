! Statements on adjustable dummies whose values go through a temporary:
! its store and its copy share one loop once the factor of the temporary,
! computed inside the first loop, is the same in every iteration. Extents
! of run time, zero among them; rank 1 and 2; overlapping sections.
program array_fusion_adjustable
  real :: a(6), b(6), c(12)
  integer :: i, n
  do n = 0, 6, 3
    do i = 1, 6
      a(i) = i
      b(i) = 10 * i
    end do
    call turn(a, b, n)
    print '(6f7.1)', a, b
  end do
  do i = 1, 12
    c(i) = i
  end do
  call grid(c, 3, 4)
  print '(12f6.1)', c
  call grid(c, 0, 4)
  print '(12f6.1)', c
  call grid(c, 2, 2)
  print '(12f6.1)', c
end program

subroutine turn(a, b, n)
  integer n
  real a(n), b(n)
  a = b(n:1:-1) + a
  b(2:n) = b(1:n-1) * 0.5
  a = a + b
end subroutine

subroutine grid(c, n, m)
  integer n, m
  real c(n, m)
  c(1:n, 1:m) = c(n:1:-1, m:1:-1) + 1.0
  c(2:n, :) = c(1:n-1, :) - c(2:n, :)
end subroutine
