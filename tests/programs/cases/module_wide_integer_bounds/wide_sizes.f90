! A module whose sizes are INTEGER(8): array results whose bounds are
! expressions of INTEGER(8) dummies (and of an INTEGER(8) named constant)
! reach the users of the module.
module wide_sizes
  implicit none
  integer, parameter :: ik = selected_int_kind(12)
  integer(ik), parameter :: guard = 1_ik
contains
  function ramp(n) result(r)
    integer(ik), intent(in) :: n
    integer(ik) :: r(n)
    integer(ik) :: i
    do i = 1, n
      r(i) = i * 1000000000_ik
    end do
  end function ramp
  function window(lo, hi) result(r)
    integer(ik), intent(in) :: lo, hi
    real :: r(lo:hi + guard)
    integer(ik) :: i
    do i = lo, hi + guard
      r(i) = real(i) / 2
    end do
  end function window
  function table(rows, cols) result(t)
    integer(ik), intent(in) :: rows
    integer, intent(in) :: cols
    integer :: t(rows, 2 * cols)
    integer :: i, j
    do j = 1, 2 * cols
      do i = 1, int(rows)
        t(i, j) = 10 * i + j
      end do
    end do
  end function table
end module wide_sizes
