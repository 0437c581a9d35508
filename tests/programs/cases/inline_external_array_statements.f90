! External procedures compiled before their callers whose bodies hold array
! statements, expanded inline under -x-: overlapping and reversed
! sections, automatic arrays, WHERE, array constructors of run-time size,
! reductions, and a temporary of run-time size that the callee's own
! compilation gives static storage; each copy has its own temporaries.
! One external procedure calls others, and the procedures are also called
! through a dummy procedure (their own compiled bodies).
subroutine shiftr(a, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: a(n)
  a(2:n) = a(1:n-1)
end subroutine shiftr

subroutine rev(w, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: w(8)
  w(1:n) = w(n:1:-1)
end subroutine rev

subroutine rescale(w, n, f)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: w(n)
  real, intent(in) :: f
  real :: t(n)
  t = w(n:1:-1)
  w = t * f + w
end subroutine rescale

subroutine clip(a, n, lim)
  implicit none
  integer, intent(in) :: n
  real, intent(inout) :: a(n)
  real, intent(in) :: lim
  where (a > lim)
    a = lim - a
  elsewhere
    a = a + sum(a) / n
  end where
end subroutine clip

subroutine squares(a, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(out) :: a(n)
  integer :: i
  a = (/(i * i, i = 1, n)/)
end subroutine squares

real function wsum(a, n)
  implicit none
  integer, intent(in) :: n
  real, intent(in) :: a(n)
  integer :: i
  wsum = sum(a * (/(real(i), i = 1, n)/)) + maxval(a(1:n:2))
end function wsum

subroutine both(v, x, n)
  implicit none
  integer, intent(in) :: n
  integer, intent(inout) :: v(n)
  real, intent(inout) :: x(n)
  call shiftr(v, n)
  call clip(x, n, 3.0)
  call shiftr(v(2:n), n - 1)
end subroutine both

subroutine apply(p, v, n)
  implicit none
  external :: p
  integer, intent(in) :: n
  integer, intent(inout) :: v(n)
  call p(v, n)
end subroutine apply

subroutine twice(v, x)
  implicit none
  integer, intent(inout) :: v(8)
  real, intent(inout) :: x(6)
  call rev(v, 8)
  call rescale(x, 6, -1.0)
  call rev(v, 3)
end subroutine twice

program inline_ext_arrays
  implicit none
  integer :: i, k, v(8), u(5)
  real :: x(6), y(4), wsum, s
  external :: shiftr, squares, rev
  v = (/(i, i = 1, 8)/)
  call shiftr(v, 8)
  call shiftr(v, 8)
  call shiftr(v(4:8), 5)
  print '(a, 8i4)', 'shiftr:', v
  do k = 3, 5
    call squares(u, k)
    print '(a, 5i4)', 'squares:', u(1:k)
  end do
  x = (/(real(i), i = 1, 6)/)
  call rescale(x, 6, 2.0)
  call rescale(x(2:5), 4, 0.5)
  print '(a, 6f8.2)', 'rescale:', x
  y = (/1.0, 5.0, 2.0, 4.0/)
  call clip(y, 4, 3.0)
  call clip(x, 6, 10.0)
  print '(a, 4f8.3)', 'clip y:', y
  print '(a, 6f8.3)', 'clip x:', x
  s = wsum(y, 4) + wsum(x(1:3), 3)
  print '(a, f10.4)', 'wsum:', s
  do k = 1, 3
    s = s + wsum(y, k)
  end do
  print '(a, f10.4)', 'wsum loop:', s
  v = (/(10 * i, i = 1, 8)/)
  x = (/6.0, 1.0, 5.0, 2.0, 4.0, 3.0/)
  call both(v, x, 6)
  call both(v(3:8), x, 6)
  print '(a, 8i4)', 'both v:', v
  print '(a, 6f8.3)', 'both x:', x
  call rev(v, 8)
  call rev(v, 6)
  call twice(v, x)
  print '(a, 8i4)', 'rev v:', v
  print '(a, 6f8.3)', 'rev x:', x
  call apply(rev, v, 7)
  call apply(shiftr, v, 8)
  call apply(squares, u, 5)
  print '(a, 8i4)', 'apply v:', v
  print '(a, 5i4)', 'apply u:', u
end program inline_ext_arrays
