! Expression-heavy REAL(8) kernels: long stencil sums with many live
! values, Horner polynomials, nested intrinsics in array expressions, and a
! 9-point stencil with distinct weights on every neighbour.
program ua_deep_expressions
  implicit none
  integer :: n, i, j, it
  real(8), allocatable :: u(:,:), v(:,:), x(:), px(:)
  real(8) :: w(9), c(0:8), t1, t2, t3, t4, t5, t6, t7, t8, e

  read (*,*) n
  allocate (u(0:n+1,0:n+1), v(0:n+1,0:n+1), x(n), px(n))
  w = (/ 0.05d0, 0.1d0, 0.05d0, 0.1d0, 0.4d0, 0.1d0, 0.05d0, 0.1d0, 0.05d0 /)
  forall (i = 0:n+1, j = 0:n+1) u(i,j) = sin(0.3d0 * i) * cos(0.2d0 * j) + 0.01d0 * i * j
  do it = 1, 5
    v = u
    do j = 1, n
      do i = 1, n
        v(i,j) = w(1)*u(i-1,j-1) + w(2)*u(i,j-1) + w(3)*u(i+1,j-1) &
               + w(4)*u(i-1,j)   + w(5)*u(i,j)   + w(6)*u(i+1,j)   &
               + w(7)*u(i-1,j+1) + w(8)*u(i,j+1) + w(9)*u(i+1,j+1)
      end do
    end do
    u = v
  end do
  print '(a,f18.12)', 'stencil sum ', sum(u(1:n,1:n))
  print '(a,f18.12)', 'corner ', u(1,1) + u(n,n)
  ! the same stencil in array syntax, one step
  v(1:n,1:n) = w(1)*u(0:n-1,0:n-1) + w(2)*u(1:n,0:n-1) + w(3)*u(2:n+1,0:n-1) &
             + w(4)*u(0:n-1,1:n)   + w(5)*u(1:n,1:n)   + w(6)*u(2:n+1,1:n)   &
             + w(7)*u(0:n-1,2:n+1) + w(8)*u(1:n,2:n+1) + w(9)*u(2:n+1,2:n+1)
  print '(a,f18.12)', 'array stencil sum ', sum(v(1:n,1:n))

  ! Horner with nine coefficients, scalar and array forms
  c = (/ 1.0d0, -0.5d0, 0.25d0, -0.125d0, 0.0625d0, -0.03125d0, 0.015625d0, -0.0078125d0, 0.00390625d0 /)
  x = (/ (-1.0d0 + 2.0d0 * (i - 1) / (n - 1), i = 1, n) /)
  do i = 1, n
    px(i) = c(0) + x(i)*(c(1) + x(i)*(c(2) + x(i)*(c(3) + x(i)*(c(4) + x(i)*(c(5) &
          + x(i)*(c(6) + x(i)*(c(7) + x(i)*c(8))))))))
  end do
  print '(a,f18.12)', 'horner sum ', sum(px)
  px = c(8)
  do i = 7, 0, -1
    px = px * x + c(i)
  end do
  print '(a,f18.12)', 'array horner sum ', sum(px)
  ! many live temporaries at once
  e = 0.0d0
  do i = 1, n
    t1 = x(i) + 1.0d0; t2 = x(i) - 1.0d0; t3 = x(i) * 2.0d0; t4 = x(i) / 3.0d0
    t5 = t1 * t2 + t3; t6 = t3 * t4 - t1; t7 = t5 / (1.0d0 + t6 * t6); t8 = t1 + t2 + t3 + t4
    e = e + (t1*t2 - t3*t4) * (t5 + t6) / (1.0d0 + t7*t7 + t8*t8) + t5*t6*t7*t8
  end do
  print '(a,f20.12)', 'live values ', e
  ! nested intrinsics in array expressions
  px = sqrt(abs(x)) * exp(-x*x) + max(x, 0.0d0) * min(x + 0.5d0, 0.25d0) - sign(0.1d0, x)
  print '(a,f18.12)', 'intrinsic mix ', sum(px)
  px = merge(log(1.0d0 + abs(x)), atan(x), x > 0.0d0) + mod(x * 7.0d0, 1.5d0)
  print '(a,f18.12)', 'merge mix ', sum(px)
  print '(a,f18.12)', 'hypot-like ', maxval(sqrt(x**2 + (1.0d0 - x)**2 + (x*(1.0d0-x))**2))
end program ua_deep_expressions
