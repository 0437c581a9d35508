! Array intrinsics whose results have a shape known only at run time: reductions
! along DIM (constant and variable) of assumed-shape arrays, TRANSPOSE, CSHIFT,
! MATMUL, PACK, SPREAD, and zero-size arguments.
module run_time_shape_results_m
  implicit none
contains
  subroutine s(a, k)
    integer, intent(in) :: a(:,:), k
    integer :: t(size(a,2), size(a,1)), u(size(a,2))
    print '(a,6i5)', 'sum1', sum(a, dim=1)
    print '(a,6i5)', 'sum2', sum(a, dim=2)
    print '(a,6i5)', 'maxk', maxval(a, dim=k)
    print '(a,6l2)', 'anyk', any(a > 3, dim=k)
    print '(a,6i5)', 'cnt', count(a > 2, dim=1), minloc(a, dim=2)
    print '(a,6i5)', 'tr', transpose(a)
    print '(a,6i5)', 'cs', cshift(a, 1, dim=2)
    print '(a,6i5)', 'mm', matmul(a, transpose(a))
    print '(a,6i5)', 'pk', pack(a, a > 2)
    print '(a,12i4)', 'sp', spread(a(:,1), 2, k)
    t = transpose(a) + 1
    print '(a,6i5)', 't', t
    u = sum(a*2, dim=1) + 1
    print '(a,6i5)', 'ex', u
    print '(a,6i5)', 'rs', reshape(a, (/size(a, 2), size(a, 1)/))
    print '(a,6i5)', 'rs1', reshape(a * 10, (/size(a)/))
  end subroutine
end module
program run_time_shape_results
  use run_time_shape_results_m
  implicit none
  integer :: m(2,3), e(0,3)
  real :: x(3) = (/1.0, 2.0, -0.5/)
  m = reshape((/1,2,3,4,5,6/), (/2,3/))
  call s(m, 1)
  call s(m, 2)
  call s(e, 1)
  call bits(x)
contains
  subroutine bits(x)
    real, intent(in) :: x(:)
    integer :: i(1)
    integer(2) :: h(1)
    print '(a,3z10)', 'tf', transfer(x, i)
    print '(a,6z6)', 'tf2', transfer(x(2:3), h)
    print '(a,2z10)', 'tfn', transfer(x, i, size(x) - 1)
  end subroutine
end program
