! Lifetimes split inside loop bodies: a variable defined again while its
! earlier value is still read, and a counter's value after its loop.
program mpa_a_renaming
  implicit none
  real :: x(6), y(5)
  integer :: k(3)
  integer :: i
  do i = 1, 6
    x(i) = 0.5 * i
  end do
  call split(x, y, 5)
  print '(5F8.3)', y
  call counters(k)
  print '(3I6)', k
end program

subroutine split(x, y, n)
  integer :: n, i
  real :: x(n + 1), y(n)
  real :: a, b, c
  do i = 1, n
    a = x(i)
    b = a
    a = x(i + 1)
    c = a
    y(i) = b * c + a
  end do
end subroutine

subroutine counters(k)
  integer :: k(3)
  integer :: i, j, m
  j = 0
  do i = 1, 10
    j = j + 2
  end do
  k(1) = j
  m = 7
  do i = 1, 10
    m = m - 3
  end do
  k(2) = m
  k(3) = i
end subroutine
