module stats_mod
  implicit none
  integer, parameter :: wp = selected_real_kind(12)
  type summary_t
     integer :: n
     real(wp) :: mean, var, lo, hi
  end type summary_t
contains
  pure function summarize(x) result(s)
    real(wp), intent(in) :: x(:)
    type(summary_t) :: s
    s%n = size(x)
    s%mean = sum(x) / max(1, s%n)
    s%var = sum((x - s%mean)**2) / max(1, s%n - 1)
    s%lo = minval(x)
    s%hi = maxval(x)
  end function summarize
  pure subroutine histogram(x, lo, hi, counts)
    real(wp), intent(in) :: x(:), lo, hi
    integer, intent(out) :: counts(:)
    integer :: i, b, nb
    nb = size(counts)
    counts = 0
    do i = 1, size(x)
       b = int((x(i) - lo) / (hi - lo) * nb) + 1
       b = min(max(b, 1), nb)
       counts(b) = counts(b) + 1
    end do
  end subroutine histogram
  elemental real(wp) function clamp(x, lo, hi)
    real(wp), intent(in) :: x, lo, hi
    clamp = min(max(x, lo), hi)
  end function clamp
end module stats_mod
