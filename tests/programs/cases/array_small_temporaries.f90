! Temporaries of run-time size whose statements step through small arrays
! of constant size: at -O3 they get static storage of that size, also in
! a recursive procedure, and every element still arrives.
module small
contains
  subroutine turn(a, n)
    integer n
    real a(100)
    a(1:n) = a(n:1:-1)
  end subroutine
  recursive subroutine nest(c, n, depth)
    integer n, depth
    integer c(50)
    c(1:n) = c(n:1:-1) + depth
    if (depth > 1) call nest(c, n - 1, depth - 1)
    c(2:n) = c(1:n-1)
  end subroutine
  subroutine mixed(x, d, n)
    integer n
    real x(60)
    double precision d(60)
    d(1:n) = x(n:1:-1) * 2.0d0
    x(1:n) = real(d(n:1:-1)) + x(1:n)
  end subroutine
end module

program p
  use small
  real a(100), x(60)
  integer c(50), i
  double precision d(60)
  a = (/(real(i), i = 1, 100)/)
  call turn(a, 7)
  print *, a(1:8)
  call turn(a, 100)
  print *, a(1:3), a(98:100)
  call turn(a, 0)
  print *, a(1), a(100)
  c = (/(i, i = 1, 50)/)
  call nest(c, 50, 3)
  print *, c(1:4), c(47:50)
  x = (/(real(i), i = 1, 60)/)
  call mixed(x, d, 60)
  print *, x(1:3), x(60), d(1), d(60)
end program
