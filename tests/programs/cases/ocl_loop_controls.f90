! Optimization-control lines before loops steer each loop apart from its
! unit: NOEVAL keeps a loop's divisions (no reciprocal), NOPREEX keeps a
! conditional division in its branch, EVAL and PREEX allow both in a unit
! whose whole-unit line forbids them; an inner loop follows its outer
! loop's line, a DO WHILE loop keeps its line when it is rotated. The
! results stay as they are.
program ocl_loop_controls
  implicit none
  integer, parameter :: n = 8
  integer :: i, j, k
  real :: b(n), a(n), c(n), g(n), h(n), m(2, n), w(n), d, e, pp, q
  d = 4.0
  e = 2.0
  pp = 3.0
  q = 4.0
  do i = 1, n
    b(i) = real(i)
  end do
  c = 0.0
  g = 0.0
!ocl noeval
  do i = 1, n
    a(i) = b(i) / d
  end do
  do i = 1, n
    h(i) = b(i) / e
  end do
!ocl nopreex
  do i = 1, n
    if (b(i) > 2.0) c(i) = pp / q
  end do
  do i = 1, n
    if (b(i) > 5.0) g(i) = pp / q
  end do
!ocl noeval
  do j = 1, n
    do i = 1, 2
      m(i, j) = real(i + j) / d
    end do
  end do
  k = 0
!ocl noeval
  do while (k < n)
    k = k + 1
    w(k) = b(k) / d
  end do
  print '(8f6.3)', a
  print '(8f6.3)', h
  print '(8f6.3)', c
  print '(8f6.3)', g
  print '(8f6.3)', m(2, :)
  print '(8f6.3)', w
  call steered(b, n, d, pp, q)
end program

!ocl noeval, nopreex
subroutine steered(b, n, d, pp, q)
  implicit none
  integer :: n, i
  real :: b(n), d, pp, q, x(8), y(8), z(8)
  z = 0.0
!ocl eval, preex
  do i = 1, n
    x(i) = b(i) / d
    if (b(i) > 6.0) z(i) = pp / q
  end do
  do i = 1, n
    y(i) = b(i) / d + 1.0
    if (b(i) > 6.0) z(i) = z(i) + pp / q
  end do
  print '(8f6.3)', x
  print '(8f6.3)', y
  print '(8f6.3)', z
end subroutine
