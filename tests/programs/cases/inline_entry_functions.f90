! Module functions with ENTRY points under -x+: one whose ENTRY results
! have its result's INTEGER or REAL type is expanded by its own name and
! by an ENTRY's, its results one variable in each copy (early returns and
! loops among them); a CHARACTER one keeps its calls, and a function whose
! ENTRY has other dummies says so (8104). They print what they print
! without -x+.
module entry_functions
  implicit none
contains
  integer function pick(k, d)
    integer :: k, d
    integer :: twice
    if (d < 0) then
      pick = -1
      return
    end if
    pick = k + d
    return
  entry twice(k, d)
    twice = 2 * k * d
  end function pick
  real function mean(v, n)
    integer :: n, i
    real :: v(n)
    real :: total, total_of
    total = 0
    do i = 1, n
      if (v(i) < 0) exit
      total = total + v(i)
    end do
    mean = total / max(i - 1, 1)
    return
  entry total_of(v, n)
    total_of = sum(v(1:n))
  end function mean
  function label(n) result(s)
    integer :: n
    character(len=6) :: s, t
    s = 'n='
    write (s(3:6), '(i4)') n
    return
  entry plain(n) result(t)
    t = 'plain'
  end function label
  integer function other(a, b)
    integer :: a, b, half
    other = a + b
    return
  entry half(a)
    half = a / 2
  end function other
  subroutine user(x, y, r, w)
    integer :: x, y, i
    real :: r
    character(len=6) :: w
    real :: v(5) = (/ 1.0, 2.0, 3.0, -1.0, 5.0 /)
    y = 0
    do i = -1, 3
      y = y + pick(x, i)
    end do
    y = y + twice(x, 3) + other(x, 1)
    r = mean(v, 5) + mean(v(2:3), 2) + total_of(v, 3)
    w = label(y)
  end subroutine user
end module entry_functions

program inline_entry_functions
  use entry_functions
  implicit none
  integer :: y
  real :: r
  character(len=6) :: w
  call user(4, y, r, w)
  print '(i6, f8.3, 1x, a)', y, r, w
  print '(3i6, 1x, a, 1x, a, i4)', pick(2, 3), pick(2, -3), twice(2, 3), label(7), plain(1), half(9)
end program inline_entry_functions
