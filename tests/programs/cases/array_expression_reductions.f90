! Array intrinsics whose arguments are array expressions: reductions,
! masks such as a > 2, DOT_PRODUCT, MATMUL and MAXLOC of computed arrays,
! in module procedures with assumed-shape dummies and in the main program.
module are_stats
  implicit none
contains
  real(8) function spread_of(v)
    real(8), intent(in) :: v(:)
    spread_of = sum((v - 1d0)**2) / size(v)
  end function
  subroutine normalise(x)
    real(8), intent(inout) :: x(:)
    x = x / sqrt(sum(x*x))
  end subroutine
  subroutine counts(a, n)
    integer, intent(in) :: a(:,:), n
    print '(a,5i5)', 'counts', count(a > n), sum(a*2), maxval(a - n), minloc(a + 0)
    print '(a,3i5)', 'masked', sum(a, mask=a > 0), product(a, mask=mod(a,2) == 1), count(a > n .and. a < 8)
  end subroutine
  subroutine complex_sums(z)
    complex, intent(in) :: z(:)
    print '(a,4f8.2)', 'complex', sum(z*2), product(z + (1.0, 0.0))
  end subroutine
end module
program array_expression_reductions
  use are_stats
  implicit none
  integer :: n(5) = (/-5,-2,3,10,19/)
  integer :: m(3,2), k, e(0)
  real(8) :: x(3) = (/3d0, 0d0, 4d0/)
  real(8) :: w(4) = (/1d0, 2d0, 3d0, 4d0/)
  real :: r(3) = (/1.5, -2.0, 4.0/), b(2,2), c(2,2)
  logical :: l(3) = (/.true., .false., .true./)
  complex :: z(2) = (/(1.0,1.0), (0.0,2.0)/)
  m = reshape((/1,5,3,8,2,7/), (/3,2/))
  print '(a,f8.4)', 'spread', spread_of(w)
  call normalise(x)
  print '(a,3f8.4)', 'unit', x
  call counts(m, 3)
  call complex_sums(z)
  print '(a,5i5)', 'whole', sum(n*2), product(n(1:3)+1), maxval(n-100), minval(-n), count(n > 0)
  print '(a,4l2)', 'logical', any(n > 18), all(n /= 0), any(n == 7), all(mod(n,2) == 1)
  print '(a,5i5)', 'dim', sum(m*m, dim=1), maxval(m+1, dim=2)
  print '(a,i5,f8.2,l2)', 'dot', dot_product(n+1, n-1), dot_product(r*2, r), dot_product(l, .not.l)
  print '(a,5i5)', 'loc', maxloc(abs(n)), minloc(n*n), maxloc(m*(-1))
  print '(a,f8.2,i5,2f8.2)', 'mask', sum(r, mask=r>0), count(m > 2 .and. m < 6), product(r, r<0), &
      maxval(r*r, mask=l)
  print '(a,2i5,2l2,i12)', 'empty', count(e > 0), sum(e * 2), any(e > 0), all(e > 0), maxval(e + 1)
  b = reshape((/1.,2.,3.,4./), (/2,2/))
  c = matmul(b + 1., transpose(b) * 2.)
  print '(a,4f8.2)', 'matmul', c
  k = 0
  do while (sum(m(:,1) + k) < 20)
    k = k + 1
  end do
  print '(a,i5)', 'loop', k
  if (any(m(:,2) * 2 > 13)) print '(a)', 'condition'
  print '(a,3i5)', 'dimloc', maxloc(m * (-1), dim=1), minval(m - 1, mask=m > 2)
end program
