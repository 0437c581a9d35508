! Callees whose bodies hold array statements, expanded inline (-x+): each
! copy gets its own vector temporaries and shapes, and its own run-time
! temporaries (overlapping sections, reversed sections, automatic arrays),
! allocated and released around each copy's statements.
module array_ops
  implicit none
  real :: acc(4) = 0.0
contains
  subroutine accum(v)
    real :: v(4)
    acc = acc + v * v
    v = v(4:1:-1)
  end subroutine accum
  subroutine sweep(w, n)
    integer :: n
    real :: w(4, n)
    integer :: j
    do j = 1, n
      call accum(w(:, j))
    end do
  end subroutine sweep
end module array_ops

program inline_array_statements
  use array_ops
  implicit none
  type pt
    integer :: a, b
  end type pt
  integer :: i, k, v(6)
  real :: w(4, 3), x(5), m(3, 3), t(3, 3)
  complex :: z(4)
  character(len=4) :: s(3)
  type(pt) :: p(3)
  v = (/(i, i = 1, 6)/)
  do i = 1, 2
    call shift(v, 6)
  end do
  call shift(v(3:6), 4)
  print '(a, 6i5)', 'shift:', v
  w = reshape((/(real(i), i = 1, 12)/), (/4, 3/))
  call sweep(w, 3)
  print '(a, 4f8.2)', 'acc:', acc
  k = 5
  do i = 1, 3
    call twice(w(:, i), k)
    call twice(w(:, i), i)
  end do
  print '(a, 12f7.1)', 'twice:', w
  x = (/1.0, 2.0, 3.0, 4.0, 5.0/)
  print '(a, f10.4)', 'norm:', norm(x, 5)
  call clip(x, 5, 2.0)
  print '(a, 5f8.3)', 'clip:', x
  m = reshape((/(real(i), i = 1, 9)/), (/3, 3/))
  call mat(m, t)
  print '(a, 9f8.1)', 'mat:', t
  z = (/(cmplx(i, -i), i = 1, 4)/)
  call cpow(z)
  print '(a, 8f8.2)', 'cpow:', z
  s = (/'abcd', 'efgh', 'ijkl'/)
  call cup(s, 3)
  print '(a, 3a5)', 'cup:', s
  p%a = (/1, 2, 3/)
  p%b = 0
  call tswap(p)
  print '(a, 6i4)', 'tswap:', p
contains
  subroutine shift(a, n)
    integer :: n, a(n)
    a(2:n) = a(1:n-1)
  end subroutine shift
  subroutine twice(a, n)
    real :: a(4)
    integer :: n
    real :: u(n)
    integer :: j
    u = a(1) * (/(real(j), j = 1, n)/)
    a(1:min(n, 4)) = a(1:min(n, 4)) + u(n:1:-1)
  end subroutine twice
  real function norm(a, n)
    integer :: n
    real :: a(n)
    norm = sqrt(sum(a * a)) + maxval(a(1:n:2))
  end function norm
  subroutine clip(a, n, f)
    integer :: n
    real :: a(n), f
    where (a > 2.5)
      a = a * f
    elsewhere
      a = -a
    end where
  end subroutine clip
  subroutine mat(a, b)
    real :: a(3, 3), b(3, 3)
    b = matmul(a, transpose(a))
    b(:, 2) = cshift(b(:, 2), 1)
    b = b + spread(a(1, :), 1, 3)
  end subroutine mat
  subroutine cpow(q)
    complex :: q(4)
    q = q * q - conjg(q) * (2.0, 1.0)
    q(2:4) = q(1:3) + q(2:4)
  end subroutine cpow
  subroutine cup(c, n)
    integer :: n
    character(len=4) :: c(n)
    c(n:1:-1) = c
    c(2) = c(1)(3:4) // c(3)(1:2)
  end subroutine cup
  subroutine tswap(q)
    type(pt) :: q(3)
    q%b = q%a * 10
    q(1:2)%a = q(2:3)%a
  end subroutine tswap
end program inline_array_statements
