! An automatic array whose bounds give an extent past 2**31 - 1 (upper -
! lower + 1 past the largest word) stops the run with 912 before the
! procedure's statements run; empty, negative and ordinary bounds work,
! with SIZE, LBOUND and UBOUND of them.
program automatic_extent_overflow
  implicit none
  call work(-3, 4)
  call work(5, -2147483647)
  call work(-2147483647, -2147483640)
  call pair(-1, 1, 2147483646, 2147483647)
  call pair(-2000000000, 2000000000, 3, 2)
  call work(-2000000000, 2000000000)
contains
  subroutine work(lo, hi)
    integer, intent(in) :: lo, hi
    integer :: w(lo:hi)
    w = 7
    print *, size(w), sum(w), lbound(w), ubound(w)
  end subroutine work
  subroutine pair(lo, hi, lo2, hi2)
    integer, intent(in) :: lo, hi, lo2, hi2
    real :: w(lo:hi, lo2:hi2)
    w = 1
    print *, size(w), sum(w), ubound(w, 2)
  end subroutine pair
end program automatic_extent_overflow
