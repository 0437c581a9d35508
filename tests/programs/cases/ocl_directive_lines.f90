! Optimisation-control lines before a unit, before loops and statements
! leave the results as they are.
!ocl noeval, unroll(2)
program ocl_directive_lines
  implicit none
  integer, parameter :: n = 8
  integer :: i, j, s, a(n), b(n)
  real :: x(n)
!ocl unroll(4)
  do i = 1, n
    a(i) = i * i
  end do
!ocl dopt(vl(64),noidx), serial
!ocl nounroll
  do i = 1, n
    b(i) = a(n + 1 - i) + 1
  end do
!ocl noalias(a, b), independent(x*), repeat, vect(16), i > 2
  s = 0
  do j = 1, n
!ocl unroll('full')
    do i = 1, j
      s = s + a(i) - b(j)
    end do
  end do
!ocl tiling(4), loopslice(cyclic, 2), arrayfusion
  x = real(a) / 2.0
!ocl endarrayfusion
  print '(8i4)', a
  print '(8i4)', b
  print '(i0)', s
  print '(8f6.1)', x
end program
