! Array results of module functions whose bounds are MAX and MIN of
! expressions of the dummies: the caller sizes the result from its actuals,
! also through a module that passes the functions on.
module shapes
  implicit none
contains
  ! The diagonal of a matrix of any shape.
  function diag(m) result(d)
    real, intent(in) :: m(:,:)
    real :: d(min(size(m, 1), size(m, 2)))
    integer :: i
    do i = 1, size(d)
      d(i) = m(i, i)
    end do
  end function
  ! v padded with zeros to at least n elements, less one.
  function padded(v, n) result(w)
    real, intent(in) :: v(:)
    integer, intent(in) :: n
    real :: w(max(size(v), n, 2) - 1)
    integer :: k
    w = 0
    k = min(size(v), size(w))
    w(1:k) = v(1:k)
  end function
  ! Lower bound from MIN, upper from MAX and a sign.
  function window(lo, hi) result(r)
    integer, intent(in) :: lo, hi
    integer :: r(min(lo, hi):max(lo, hi, -(lo)))
    integer :: i
    do i = lbound(r, 1), ubound(r, 1)
      r(i) = i
    end do
  end function
end module

module passes_on
  use shapes
end module

program main
  use passes_on
  implicit none
  real :: a(3, 5), v(4)
  integer :: i, j, n
  integer :: x(15)
  do j = 1, 5
    do i = 1, 3
      a(i, j) = 10*i + j
    end do
  end do
  v = (/ 1., 2., 3., 4. /)
  read *, n
  print '(3f6.1)', diag(a)
  print '(5f6.1)', diag(transpose(a(1:2, :)))
  print '(i3)', size(diag(a))
  print '(8f5.1)', padded(v, n)
  print '(i3)', size(padded(v, 2))
  print '(i3)', size(padded(v(1:1), 1))
  print '(10i3)', window(3, -2)
  print '(10i3)', window(n - 4, 1)
  x = window(-n, 2)
  print '(2i4, i3)', x(1), x(15), size(window(-n, 2))
end program
