! Expanded callees whose loops hold calls expanded in turn, a DO WHILE
! loop and a loop left by EXIT: each copy's loops nest in the caller's
! loop tree where the copies stand.
program inline_nested_callee_loops
  implicit none
  integer :: r, i, n, v(10)
  r = 0
  v = 3
  do i = 1, 3
    call outer(v, r, i)
    call count_upto(i * 2, r)
    call seek(v, 10, 20 * i, n)
    r = r + n
  end do
  print '(11i6)', r, v
contains
  subroutine outer(x, acc, m)
    integer, intent(inout) :: x(10), acc
    integer, intent(in) :: m
    integer :: k
    do k = 1, m
      call inner(x, acc, k)
    end do
    do k = 1, 10
      acc = acc + x(k)
    end do
  end subroutine
  subroutine inner(x, acc, m)
    integer, intent(inout) :: x(10), acc
    integer, intent(in) :: m
    integer :: j
    do j = 1, 10
      x(j) = x(j) + m * j
    end do
    acc = acc + m
  end subroutine
  subroutine count_upto(m, h)
    integer, intent(in) :: m
    integer, intent(inout) :: h
    integer :: k
    k = 0
    do while (k < m)
      k = k + 1
      h = h + k
    end do
  end subroutine
  subroutine seek(x, m, bound, at)
    integer, intent(in) :: m, x(m), bound
    integer, intent(out) :: at
    integer :: k
    at = 0
    do k = 1, m
      if (x(k) > bound) then
        at = k
        exit
      end if
    end do
  end subroutine
end program
