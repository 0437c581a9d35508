module elm
  implicit none
contains
  elemental real function sq(x, k)
    real, intent(in) :: x
    integer, intent(in) :: k
    sq = x**2 + real(k)
  end function sq
  elemental integer function clip(i, lo, hi)
    integer, intent(in) :: i, lo, hi
    clip = max(lo, min(hi, i))
  end function clip
  function twice(v, n) result(r)
    integer, intent(in) :: n
    real, intent(in) :: v(n)
    real :: r(n)
    r = 2.0 * v
  end function twice
  function rowsum(m) result(r)
    real, intent(in) :: m(:,:)
    real :: r(size(m,1))
    r = sum(m, dim=2)
  end function rowsum
  function outer(a, b) result(r)
    real, intent(in) :: a(:), b(:)
    real :: r(size(a), size(b))
    r = spread(a, 2, size(b)) * spread(b, 1, size(a))
  end function outer
  subroutine show(x)
    real, intent(in) :: x(:,:)
    print '(A,2I3,A,2I3,A,2I3)', ' lb', lbound(x), ' ub', ubound(x), ' sh', shape(x)
  end subroutine show
end module elm

program bnd
  use elm
  implicit none
  real :: a(-2:3, 0:4), v(5)
  integer :: iv(7), i, j
  do j = 0, 4
    do i = -2, 3
      a(i,j) = real(i) + 0.1 * real(j)
    end do
  end do
  print '(2I4)', lbound(a), ubound(a)
  print '(2I4)', shape(a), size(a, 1), size(a, 2)
  print '(I4)', size(a), lbound(a, 1), ubound(a, 2)
  print '(2I4)', lbound(a(0:2, :)), ubound(a(0:2, 1:4:2)), shape(a(3:-2:-2, :))
  print '(I4)', size(a(::2, 1:3)), lbound(a(:, 2), 1), ubound(a(1, :), 1)
  call show(a)
  call show(a(1:3, 2:4))
  print '(2I4)', maxloc(a), minloc(a)
  print '(2I4)', maxloc(a, mask=a < 1.0), minloc(a(1:3, :))
  print '(6F6.2)', sq(a(:, 1), 1)
  print '(6F6.2)', sq(a(0, :), (/ (i, i=1,5) /))
  iv = (/ -9, -3, 0, 4, 8, 12, 15 /)
  print '(7I4)', clip(iv, 0, 10)
  print '(7I4)', clip(iv, iv(1:7:1) / 2, 5)
  v = (/ 1.0, 2.0, 3.0, 4.0, 5.0 /)
  print '(5F6.2)', twice(v, 5)
  print '(3F6.2)', twice(v(1:5:2), 3)
  print '(6F7.2)', rowsum(a)
  print '(3F7.2)', rowsum(a(-2:2:2, 0:1))
  print '(4F7.2)', outer(v(1:2), v(2:5))
  print '(3F7.2)', sum(outer(v(1:3), v(1:3)), dim=1)
  print '(F8.3)', sum(sq(twice(v, 5), 2))
end program bnd
