! Loops over two REAL(8) arrays whose blocks the scheduler reorders.
program gs_real8_array_loops
  implicit none
  real(8) :: a(100), b(100), c(100), s, t
  real(4) :: x(8), y(8)
  integer :: i, k(10)
  do i = 1, 100
    a(i) = i * 0.5d0
    b(i) = 2.0d0 * i - 1.0d0
  end do
  do i = 1, 100
    a(i) = a(i) * 3.0d0 + b(i)
    b(i) = b(i) - a(i) / 4.0d0
  end do
  ! a store and a load of the same array element pair in one block
  do i = 2, 100
    c(i) = a(i) + b(i - 1)
    c(i - 1) = c(i - 1) * 0.5d0 + c(i)
  end do
  s = 0
  t = 1
  do i = 1, 100
    s = s + a(i) * b(i)
    t = t + c(i) / 1000.0d0
  end do
  print '(2f20.6)', s, t
  print '(3f14.6)', a(1), b(50), c(99)
  do i = 1, 8
    x(i) = real(i, 4) / 3.0
    y(i) = x(i) * x(i) - 1.0
  end do
  print '(4f12.6)', x(1:4) + y(5:8)
  do i = 1, 10
    k(i) = i * i - 3 * i
  end do
  print '(10i5)', k
end program
