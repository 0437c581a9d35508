program rbm
  implicit none
  integer :: v(9), i
  real :: a(3,4)
  v = (/ 4, 7, 2, 9, 10, 3, 6, 1, 8 /)
  print '(9I3)', evens(v)
  print '(I3)', size(evens(v(1:9:2))), sum(evens(v(2:8)))
  print '(9I3)', above(v, 9, 5), size(above(v(9:1:-2), 5, 3))
  print '(9I3)', kept(-v(3:7)), size(kept(v))
  print '(9I3)', weights(v(1:4)), size(weights(v)), size(weights(v - 3))
  print '(4I3)', size(split(v)), size(split(v - 4)), size(split(-v(2:6))), size(split(v * 0))
  a = reshape((/ (real(i) * 0.5, i = 1, 12) /), (/ 3, 4 /))
  print '(6F6.2)', big(a, 2.0)
  print '(6F6.2)', big(a(1:3:2, 2:4), 3.0)
  print '(3I3)', scratch(v(1:4)), scratch(v(1:3) - 5), scratch(v(5:4))
  call work(a)
  call work(a(2:3, 1:4:3))
contains
  function evens(w) result(r)
    integer, intent(in) :: w(:)
    integer :: r(count(mod(w, 2) == 0))
    r = pack(w, mod(w, 2) == 0)
  end function evens
  function above(w, n, t) result(r)
    integer, intent(in) :: n, t
    integer, intent(in) :: w(n)
    integer :: r(count(w > t))
    r = pack(w, w > t)
  end function above
  function kept(w) result(r)
    integer, intent(in) :: w(:)
    integer :: r(size(pack(w, w < -3)))
    r = pack(w, w < -3)
  end function kept
  function weights(w) result(r)
    integer, intent(in) :: w(:)
    integer :: r(sum(w, mask=w < 5))
    r = (/ (i, i = 1, size(r)) /)
  end function weights
  function split(w) result(r)
    integer, intent(in) :: w(:)
    integer :: r(count(w > 0) + 10 * count(w < 0))
    r = 0
  end function split
  function big(x, t) result(r)
    real, intent(in) :: x(:,:), t
    real :: r(count(x > t))
    r = pack(x, x > t)
  end function big
  function scratch(w) result(k)
    integer, intent(in) :: w(:)
    integer :: t(count(w > 3) + sum(w, mask=w < 0) + 5), k
    t = 1
    k = sum(t)
  end function scratch
  subroutine work(x)
    real, intent(in) :: x(:,:)
    real :: col(maxval(shape(x)))
    col = 0.0
    col(1:size(x,1)) = sum(x, dim=2)
    print '(4F7.2)', col
  end subroutine work
end program rbm
