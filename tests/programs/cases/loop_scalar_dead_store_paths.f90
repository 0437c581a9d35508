! Stores followed by an IF: gone only when every path overwrites the value
! before reading it. Reads through a pointer, an equivalenced name, a call
! and a changed subscript must keep them.
module dsp_m
  integer :: g(4)
contains
  subroutine peek(k, r)
    integer, intent(in) :: k
    integer, intent(inout) :: r
    r = r + g(k)
  end subroutine
end module

program loop_scalar_dead_store_paths
  use dsp_m
  implicit none
  integer, target :: a(4)
  integer, pointer :: p
  integer :: b(4), e(4), f(4), i, j, r, n
  logical :: c(12)
  equivalence (e(2), f(1))
  do i = 1, 12
    c(i) = mod(i, 3) == 0
  end do
  n = 12
  r = 0
  a = 0
  p => a(2)
  do i = 1, n
    a(2) = 7
    if (c(i)) then
      a(2) = i
    else
      a(2) = 2
    end if
    r = r + a(2)
  end do
  print *, r, a(2)
  r = 0
  do i = 1, n
    a(2) = 7
    if (c(i)) then
      r = r + p
    else
      r = r + 1
    end if
    a(2) = i
  end do
  print *, r, a(2)
  r = 0
  do i = 1, n
    e(2) = 5
    if (c(i)) then
      r = r + f(1)
    else
      r = r + 2
    end if
    e(2) = i
  end do
  print *, r, e(2)
  r = 0
  g = 3
  do i = 1, n
    g(1) = 9
    if (c(i)) then
      call peek(1, r)
    else
      r = r + 1
    end if
    g(1) = i
  end do
  print *, r, g(1)
  r = 0
  b = 0
  j = 1
  do i = 1, n
    b(j) = 4
    if (c(i)) then
      j = 3 - j
      b(j) = i
    else
      b(j) = 6
    end if
    r = r + b(1) + 10 * b(2)
  end do
  print *, r, b(1), b(2)
  r = 0
  b = 0
  do i = 1, n
    b(3) = 8
    if (c(i)) then
      r = r + 1
    else
      r = r + b(3)
    end if
    b(3) = i
  end do
  print *, r, b(3)
end program
