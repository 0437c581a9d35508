! Binning and summary statistics over samples held per station.
module binstats
  implicit none
  private
  integer, parameter, public :: rk = kind(1.0)
  public :: histogram, summary, median, ranks
  interface median
    module procedure median_r, median_i
  end interface
contains
  ! counts(k) = samples in [lo + (k-1)*w, lo + k*w); the last bin is closed
  subroutine histogram(x, lo, hi, counts, mask, outside)
    real(rk), intent(in) :: x(:), lo, hi
    integer, intent(out) :: counts(:)
    logical, intent(in), optional :: mask(:)
    integer, intent(out), optional :: outside
    integer :: i, k, nb
    real(rk) :: w
    logical :: use(size(x))
    nb = size(counts)
    w = (hi - lo) / nb
    use = .true.
    if (present(mask)) use = mask
    counts = 0
    do i = 1, size(x)
      if (.not. use(i)) cycle
      k = int((x(i) - lo) / w) + 1
      if (x(i) == hi) k = nb
      if (k >= 1 .and. k <= nb) counts(k) = counts(k) + 1
    end do
    if (present(outside)) outside = count(use .and. (x < lo .or. x > hi))
  end subroutine histogram
  subroutine summary(a, mean, sdev, dim, mask)
    real(rk), intent(in) :: a(:, :)
    real(rk), intent(out) :: mean(:), sdev(:)
    integer, intent(in) :: dim
    logical, intent(in), optional :: mask(:, :)
    logical :: m(size(a, 1), size(a, 2))
    integer :: n(size(mean))
    m = .true.
    if (present(mask)) m = mask
    n = count(m, dim)
    where (n > 0)
      mean = sum(a, dim, m) / n
    elsewhere
      mean = 0.0
    end where
    if (dim == 1) then
      sdev = sqrt(sum(merge((a - spread(mean, 1, size(a, 1)))**2, 0.0, m), 1) / max(n - 1, 1))
    else
      sdev = sqrt(sum(merge((a - spread(mean, 2, size(a, 2)))**2, 0.0, m), 2) / max(n - 1, 1))
    end if
  end subroutine summary
  ! rank(i) = position of x(i) in ascending order, ties by index
  function ranks(x) result(r)
    real(rk), intent(in) :: x(:)
    integer :: r(size(x))
    logical :: left(size(x))
    integer :: k, j
    left = .true.
    do k = 1, size(x)
      j = minloc(x, 1, mask=left)
      r(j) = k
      left(j) = .false.
    end do
  end function ranks
  real(rk) function median_r(x) result(m)
    real(rk), intent(in) :: x(:)
    integer :: r(size(x)), n
    real(rk) :: s(size(x))
    n = size(x)
    r = ranks(x)
    s(r) = x
    if (mod(n, 2) == 1) then
      m = s((n + 1) / 2)
    else
      m = 0.5 * (s(n / 2) + s(n / 2 + 1))
    end if
  end function median_r
  real(rk) function median_i(k) result(m)
    integer, intent(in) :: k(:)
    m = median_r(real(k, rk))
  end function median_i
end module binstats
