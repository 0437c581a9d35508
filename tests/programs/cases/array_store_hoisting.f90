! Scalar stores among array statements in loops: each stays after what it
! depends on and before what reads it.
program array_store_hoisting
  implicit none
  real :: a(6), b(6), c(6)
  integer :: i, k(4)
  a = (/ (real(i), i = 1, 6) /)
  b = 0.0
  c = 0.0
  k = 0
  call work(a, b, c, 6, k)
  print '(6f7.1)', a
  print '(6f7.1)', b
  print '(6f7.1)', c
  print '(4i4)', k
  call shifts(a, 6, 1, 2)
  print '(6f7.1)', a
end program

subroutine work(a, b, c, n, k)
  implicit none
  integer, intent(in) :: n
  real :: a(n), b(n), c(n)
  integer :: k(4)
  real :: x, y
  integer :: j
  do j = 1, 2
    x = a(1)
    a(1) = 10.0 * j
    b = a + x
    k(j) = j * 3
    y = b(2)
    b(2) = y + 100.0
    c(1:n-1) = b(2:n)
    c(n) = a(1) + x
    k(j+2) = k(j) + 1
    a(n) = c(1)
  end do
end subroutine

! Index expressions computed in front of the statements that use them.
subroutine shifts(a, n, i, j)
  implicit none
  integer, intent(in) :: n, i, j
  real :: a(n), t(n)
  integer :: unused
  unused = i * j + 7
  t = a
  a(i+1:i+4) = t(j*2-1:j*2+2) * 2.0
  a(n-i) = a(n-i) + t(j)
end subroutine
