module stats_mod
  implicit none
  integer, parameter :: dp = kind(1.0d0)
  type sample
    character(len=8) :: label
    real(dp) :: values(6)
    integer :: n
  end type sample
  type(sample), target, save :: table(4)
contains
  elemental real(dp) function clamp(x, lo, hi)
    real(dp), intent(in) :: x, lo, hi
    clamp = min(max(x, lo), hi)
  end function clamp

  pure function running_sum(x) result(r)
    real(dp), intent(in) :: x(:)
    real(dp) :: r(size(x))
    integer :: i
    r(1) = x(1)
    do i = 2, size(x)
      r(i) = r(i - 1) + x(i)
    end do
  end function running_sum

  subroutine scale_explicit(v, n, f)
    integer, intent(in) :: n
    real(dp), intent(inout) :: v(n)
    real(dp), intent(in) :: f
    v = v * f
  end subroutine scale_explicit

  subroutine moments(x, mean, var, skip_var)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: mean
    real(dp), intent(out), optional :: var
    logical, intent(in), optional :: skip_var
    mean = sum(x) / size(x)
    if (present(var)) then
      var = -1.0_dp
      if (present(skip_var)) then
        if (skip_var) return
      end if
      var = sum((x - mean)**2) / (size(x) - 1)
    end if
  end subroutine moments

  subroutine forward(x, mean, var)
    real(dp), intent(in) :: x(:)
    real(dp), intent(out) :: mean
    real(dp), intent(out), optional :: var
    call moments(x, mean, var)
  end subroutine forward

  recursive function ackermann(m, n) result(r)
    integer, intent(in) :: m, n
    integer :: r
    if (m == 0) then
      r = n + 1
    else if (n == 0) then
      r = ackermann(m - 1, 1)
    else
      r = ackermann(m - 1, ackermann(m, n - 1))
    end if
  end function ackermann

  recursive function merge_sort(x) result(y)
    integer, intent(in) :: x(:)
    integer :: y(size(x))
    integer :: h, i, j, k
    integer :: l(size(x) / 2), r(size(x) - size(x) / 2)
    if (size(x) <= 1) then
      y = x
      return
    end if
    h = size(x) / 2
    l = merge_sort(x(1:h))
    r = merge_sort(x(h + 1:))
    i = 1; j = 1
    do k = 1, size(x)
      if (j > size(r)) then
        y(k) = l(i); i = i + 1
      else if (i > size(l)) then
        y(k) = r(j); j = j + 1
      else if (l(i) <= r(j)) then
        y(k) = l(i); i = i + 1
      else
        y(k) = r(j); j = j + 1
      end if
    end do
  end function merge_sort
end module stats_mod
