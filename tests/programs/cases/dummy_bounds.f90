! Adjustable dummies whose bounds are expressions of other dummies,
! evaluated once at entry.
subroutine fill(a, n, m)
  integer n, m
  real a(n+1, 2*m)
  integer i, j
  do j = 1, 2*m
    do i = 1, n+1
      a(i, j) = i + 10*j
    end do
  end do
  ! Changing N and M later leaves the bounds as they were at entry.
  n = 100
  m = 100
  print *, a(4, 6), a(1, 1), a(2, 3)
end subroutine

subroutine shifted(b, c, n)
  integer n
  integer b(-n:n), c(0:n)
  integer i
  do i = -n, n
    b(i) = i*i
  end do
  do i = 0, n
    c(i) = b(i) + b(-i)
  end do
  print *, b(-n), b(0), b(n), c(n)
end subroutine

subroutine span(d, m, n)
  integer m, n
  integer d(m:n, n/2, (m+1)*2)
  integer i, j, k
  do k = 1, (m+1)*2
    do j = 1, n/2
      do i = m, n
        d(i, j, k) = 100*i + 10*j + k
      end do
    end do
  end do
  print *, d(m, 1, 1), d(n, n/2, (m+1)*2), d(m+1, 2, 3)
  ! The lower bound stays M's value at entry.
  m = 0
  print *, d(2, 1, 1), d(3, 2, 6)
end subroutine

subroutine squares(e, n)
  integer n
  integer e(n**2 - 1, *)
  e(n**2 - 1, 2) = 7
  e(1, 1) = -(n - 1) * 2 + 1
end subroutine

! A named constant in a bound expression.
subroutine withconst(f, n)
  integer n
  integer, parameter :: k = 2
  integer f(n + k, k*n)
  f(n + k, k*n) = 42
  f(1, 2) = 7
end subroutine

program dummy_bounds
  real x(4, 6)
  integer y(-3:3), z(0:3)
  integer w(2:5, 2, 6)
  integer v(8, 2)
  integer u(5, 6)
  integer n, m
  n = 3
  m = 3
  call fill(x, n, m)
  print *, n, m, x(4, 6), x(2, 3)
  call shifted(y, z, 3)
  print *, y(-2), z(2)
  m = 2
  n = 5
  call span(w, m, n)
  print *, w(2, 1, 1), w(5, 2, 6)
  do n = 1, 2
    do m = 1, 8
      v(m, n) = 0
    end do
  end do
  call squares(v, 3)
  print *, v(8, 2), v(1, 1)
  n = 3
  call withconst(u, n)
  print *, u(5, 6), u(1, 2)
end program
