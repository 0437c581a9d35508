program kind_loops
  implicit none
  integer, parameter :: n = 12
  integer :: i, j, k, a(n), b(0:n-1), c(-3:3, 2)
  integer(2) :: h(n)
  integer(1) :: q(n)
  integer(8) :: l(n), lsum
  real :: r(n)
  real(8) :: d(n), dsum
  do i = 1, n
    a(i) = i * i - 3 * i
    b(i - 1) = a(i) * 2
    h(i) = int(a(i) - 20, 2)
    q(i) = int(i - 6, 1)
    l(i) = int(a(i), 8) * 1000000000_8
    r(i) = real(a(i)) / 4.0
    d(i) = dble(r(i)) * 1.5d0
  end do
  do j = 1, 2
    do i = -3, 3
      c(i, j) = i * 10 + j
    end do
  end do
  k = 0; lsum = 0; dsum = 0.0d0
  do i = n, 1, -2
    if (h(i) < 0 .and. q(i) > -3) then
      k = k + h(i)
    else if (mod(a(i), 2) == 0) then
      lsum = lsum + l(i)
    else
      dsum = dsum + d(i) - r(i)
    end if
  end do
  print *, k, lsum, dsum
  print *, (a(i), i = 1, n)
  print *, (b(i), i = 0, n - 1, 3)
  print *, ((c(i, j), i = -3, 3, 2), j = 1, 2)
  print *, (h(i), i = 1, n), (q(i), i = 1, n)
  k = 0
  do i = 1, n
    do j = i, n
      if (a(j) - a(i) > 50) exit
      if (mod(j, 2) == 1) cycle
      k = k + a(j) - a(i)
    end do
  end do
  print *, k
  k = 1
  do i = 1, 5
    k = k * (i + 1) - a(i) + b(i)
    if (k > 1000) k = k / 7
  end do
  print *, k
  i = 0
  do
    i = i + 1
    if (i * i > 200) exit
  end do
  print *, i
  dsum = 0.0d0
  do i = 1, n
    dsum = dsum + d(i) * r(n + 1 - i) + a(i) * 0.5
  end do
  print *, dsum, sum8(l, n)
contains
  integer(8) function sum8(x, m)
    integer :: m
    integer(8) :: x(m)
    integer :: t
    sum8 = 0
    do t = 1, m
      sum8 = sum8 + x(t) / 7_8
    end do
  end function
end program
