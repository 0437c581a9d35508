program recursion_common
  implicit none
  integer :: n, i, j, cnt, total
  integer, external :: fib, ack
  real(8), external :: poly
  common /cblk/ cnt
  cnt = 0
  print *, fib(15), ack(2, 3)
  print *, poly(2.0d0) + poly(1.0d0) * poly(0.5d0)
  total = 0
  outer: do i = 1, 10
    inner: do j = 1, 10
      if (j > i) cycle outer
      if (i * j > 40) exit outer
      total = total + i * j
    end do inner
  end do outer
  print *, total, i, j
  n = 0
  do while (n < 17)
    n = n + 3
  end do
  print *, n
  do i = 1, 8
    select case (i)
    case (1)
      print *, 'one'
    case (2:4)
      print *, 'two to four', i
    case (5, 7)
      print *, 'five or seven', i
    case default
      print *, 'other', i
    end select
  end do
  print *, 'count', cnt
  call side(n)
  print *, 'count', cnt, n
contains
  subroutine side(m)
    integer :: m
    m = m + bump()
    m = m + bump() * 2
  end subroutine
  integer function bump()
    cnt = cnt + 1
    bump = cnt
  end function
end program

recursive integer function fib(n) result(r)
  integer :: n, cnt
  common /cblk/ cnt
  cnt = cnt + 1
  if (n < 2) then
    r = n
  else
    r = fib(n - 1) + fib(n - 2)
  end if
end function

recursive integer function ack(m, n) result(r)
  integer :: m, n
  if (m == 0) then
    r = n + 1
  else if (n == 0) then
    r = ack(m - 1, 1)
  else
    r = ack(m - 1, ack(m, n - 1))
  end if
end function

real(8) function poly(x)
  real(8) :: x
  poly = ((3.0d0 * x - 2.0d0) * x + 1.5d0) * x - 7.0d0
end function
