! PURE and ELEMENTAL user procedures: elemental functions of derived
! types over arrays and sections, elemental subroutines, PURE functions
! in FORALL, in WHERE masks and in the bounds of automatic arrays.
module interval_mod
  implicit none
  type interval
    real :: lo = 0.0, hi = 0.0
  end type interval
contains
  elemental function widen(a, d) result(r)
    type(interval), intent(in) :: a
    real, intent(in) :: d
    type(interval) :: r
    r%lo = a%lo - d
    r%hi = a%hi + d
  end function widen

  elemental real function width(a)
    type(interval), intent(in) :: a
    width = a%hi - a%lo
  end function width

  elemental logical function contains_pt(a, x)
    type(interval), intent(in) :: a
    real, intent(in) :: x
    contains_pt = x >= a%lo .and. x <= a%hi
  end function contains_pt

  elemental function hull(a, b) result(r)
    type(interval), intent(in) :: a, b
    type(interval) :: r
    r = interval(min(a%lo, b%lo), max(a%hi, b%hi))
  end function hull

  elemental subroutine order(a)
    type(interval), intent(inout) :: a
    real :: t
    if (a%lo > a%hi) then
      t = a%lo
      a%lo = a%hi
      a%hi = t
    end if
  end subroutine order

  pure integer function count_inside(v, x)
    type(interval), intent(in) :: v(:)
    real, intent(in) :: x
    count_inside = count(contains_pt(v, x))
  end function count_inside

  pure integer function npad(n)
    integer, intent(in) :: n
    npad = 2 * n + 1
  end function npad

  pure function smooth(x) result(y)
    real, intent(in) :: x(:)
    real :: y(size(x))
    integer :: i, n
    n = size(x)
    y(1) = x(1)
    y(n) = x(n)
    do i = 2, n - 1
      y(i) = (x(i - 1) + 2.0 * x(i) + x(i + 1)) / 4.0
    end do
  end function smooth

  elemental real function ramp(x)
    real, intent(in) :: x
    ramp = max(0.0, min(1.0, x))
  end function ramp

  subroutine padded(n, x)
    integer, intent(in) :: n
    real, intent(in) :: x(n)
    real :: work(npad(n))
    work = 0.0
    work(n + 1:2 * n) = x
    write (*, '(a,i0,a,20f5.1)') 'padded(', size(work), ')', work
  end subroutine padded
end module interval_mod

program pure_elemental
  use interval_mod
  implicit none
  type(interval) :: iv(6), w(6), h
  real :: xs(8), grid(5, 5)
  integer :: i, j

  iv = (/ (interval(real(i), real(2 * i) - 0.5 * i * i), i = 1, 6) /)
  write (*, '(a,12f6.2)') 'raw    ', iv
  call order(iv)
  write (*, '(a,12f6.2)') 'ordered', iv
  write (*, '(a,6f6.2)') 'width  ', width(iv)
  w = widen(iv, 0.5)
  write (*, '(a,12f6.2)') 'widened', w
  w(2:6:2) = widen(w(1:5:2), (/ 1.0, 2.0, 3.0 /))
  write (*, '(a,12f6.2)') 'mixed  ', w
  write (*, '(a,6l2)') 'has 2.0', contains_pt(iv, 2.0)
  write (*, '(a,6l2)') 'has own', contains_pt(iv, iv%lo + 0.25)
  h = iv(1)
  do i = 2, 6
    h = hull(h, iv(i))
  end do
  write (*, '(a,2f7.2)') 'hull   ', h
  write (*, '(a,6f6.2)') 'hulls  ', width(hull(iv, iv(6:1:-1)))
  write (*, '(a,3i3)') 'inside ', count_inside(iv, 1.0), count_inside(iv, -3.0), count_inside(w, 5.0)

  xs = (/ 0.0, 0.0, 4.0, 8.0, 4.0, 0.0, 0.0, 2.0 /)
  write (*, '(a,8f6.2)') 'smooth ', smooth(xs)
  write (*, '(a,8f6.2)') 'twice  ', smooth(smooth(xs))
  write (*, '(a,4f6.2)') 'part   ', smooth(xs(3:6))
  where (ramp(xs / 5.0) > 0.5)
    xs = -xs
  elsewhere
    xs = ramp(xs)
  end where
  write (*, '(a,8f6.2)') 'where  ', xs

  forall (i = 1:5, j = 1:5) grid(i, j) = width(widen(interval(real(i), real(j)), 0.25))
  write (*, '(5f6.2)') grid
  forall (i = 1:5, contains_pt(interval(2.0, 4.0), real(i))) grid(i, :) = 0.0
  write (*, '(5f6.2)') transpose(grid)
  call padded(3, (/ 1.0, 2.0, 3.0 /))
  call padded(5, xs(2:6))
end program pure_elemental
