! Temporaries of run-time size through the reusing storage entries
! (rzv_xadt/rzv_xddt): neighbouring statements of one size share their
! storage, a size that changes or a loop keeps the values apart.
program p
  real a(6)
  integer i, n
  do i = 1, 6
    a(i) = i
  end do
  call twice(a, 6)
  print '(6f6.1)', a
  n = 6
  call resized(a, n)
  print '(6f6.1,i3)', a, n
  call looped(a, 6, 3)
  print '(6f6.1)', a
end
subroutine twice(a, n)
  integer n
  real a(n)
  a = a(n:1:-1)
  a = a(n:1:-1) + 1.0
  a(2:n) = a(1:n-1) * 2.0
end
subroutine resized(a, n)
  integer n
  real a(n)
  a(1:n) = a(n:1:-1)
  n = n - 2
  a(1:n) = a(n:1:-1) + 10.0
end
subroutine looped(a, n, m)
  integer n, m, k
  real a(n)
  do k = 1, m
    a = a(n:1:-1) + 1.0
    a = a(n:1:-1) * 2.0
    if (a(1) > 100.0) exit
    a(2:n) = a(1:n-1) - 1.0
  end do
end
