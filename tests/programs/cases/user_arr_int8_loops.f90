! DO loops with INTEGER(8) variables and run-time bounds and steps, INTEGER(8)
! subscripts, array sections with INTEGER(8) bounds, and REAL(4) stencils.
program ua_int8_loops
  implicit none
  integer(8) :: n, lo, hi, st, i, j, trips, acc
  integer(8), allocatable :: v(:), h(:,:)
  real, allocatable :: u(:), un(:)
  real :: err
  integer :: it

  read (*,*) n, lo, hi, st
  allocate (v(n), h(0:n, 0:n), u(0:n+1), un(0:n+1))
  do i = 1_8, n
    v(i) = i * i - 3_8 * i
  end do
  trips = 0_8; acc = 0_8
  do i = hi, lo, -st
    trips = trips + 1_8
    acc = acc + v(i)
  end do
  print '(a,2i12)', 'down trips, acc ', trips, acc
  trips = 0_8; acc = 0_8
  do i = lo, hi, st
    trips = trips + 1_8
    acc = acc + v(i) * i
  end do
  print '(a,2i12)', 'up trips, acc ', trips, acc
  print '(a,i12)', 'section sum ', sum(v(lo:hi:st))
  print '(a,i12)', 'reversed section sum ', sum(v(hi:lo:-st))
  print '(6i10)', v(hi:lo:-st)
  ! INTEGER(8) triangle
  h = 0_8
  do j = 0_8, n
    do i = j, n
      h(i, j) = i * 1000000000_8 + j
    end do
  end do
  print '(a,i22)', 'triangle sum ', sum(h)
  print '(a,i22)', 'diagonal max ', maxval((/ (h(i, i), i = 0_8, n) /))
  print '(a,i6)', 'count above 5e9 ', count(h > 5000000000_8)
  ! big products and shifts
  acc = 1_8
  do i = 1_8, 20_8
    acc = acc * i
  end do
  print '(a,i22)', '20! ', acc
  print '(a,i22)', 'shift ', ishft(acc, -7) + ishft(1_8, 40)
  print '(a,i22)', 'mod ', mod(acc, 1000000007_8)

  ! REAL(4) Jacobi in 1-D with fixed ends
  u = 0.0
  u(0) = 1.0
  u(n+1) = 2.0
  do it = 1, 20000
    un(1:n) = 0.5 * (u(0:n-1) + u(2:n+1))
    err = maxval(abs(un(1:n) - u(1:n)))
    u(1:n) = un(1:n)
    if (err < 1.0e-6) exit
  end do
  print '(a,l2)', 'real(4) converged ', err < 1.0e-6
  print '(a,l2)', 'linear profile ', maxval(abs(u(1:n) - (/ (1.0 + real(i)/real(n+1), i = 1_8, n) /))) < 1.0e-3
end program ua_int8_loops
