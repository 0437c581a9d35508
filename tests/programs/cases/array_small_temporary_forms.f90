! Statements whose run-time temporaries may get static storage at -O3: a
! WHERE, a component section, a statement in a loop and CHARACTER elements.
module m
  type pt
    real x, y
  end type
contains
  subroutine w(x, n)
    integer n
    real x(80)
    where (x(1:n) < 0.0)
      x(1:n) = -x(n:1:-1)
    elsewhere
      x(1:n) = x(1:n) + 0.25
    end where
  end subroutine
  subroutine comp(p, n)
    integer n
    type(pt) p(30)
    p(1:n)%x = p(n:1:-1)%y + p(1:n)%x
  end subroutine
  subroutine loop(a, n, m)
    integer n, m, k
    real a(40)
    do k = 1, m
      a(1:n) = a(n:1:-1) + 1.0
    end do
  end subroutine
  subroutine chars(c, n)
    integer n
    character(len=3) c(20)
    c(1:n) = c(n:1:-1)
  end subroutine
end module
program p
  use m
  real x(80), a(40)
  type(pt) q(30)
  character(len=3) c(20)
  integer i
  do i = 1, 80
    x(i) = real(i) * (-1.0)**i
  end do
  call w(x, 80)
  print *, x(1:4), x(77:80)
  call w(x, 5)
  print *, x(1:6)
  do i = 1, 30
    q(i) = pt(real(i), real(100 + i))
  end do
  call comp(q, 30)
  print *, q(1)%x, q(30)%x, q(15)%y
  do i = 1, 40
    a(i) = i
  end do
  call loop(a, 40, 3)
  print *, a(1:3), a(40)
  do i = 1, 20
    write (c(i), '(i3)') i
  end do
  call chars(c, 20)
  print *, c(1), c(20)
end program
