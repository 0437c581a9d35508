! MAX and MIN of REAL values and converted INTEGER expressions in loops,
! REAL(4) and REAL(8), scalars and array elements.
program max_of_converted_integers
  implicit none
  real :: a, b, v(6)
  real(8) :: d, e, w(6)
  integer :: i, k
  a = 0.0
  b = 100.0
  d = 0.0d0
  e = 100.0d0
  do i = 1, 10
    a = max(a, real(i*3 - 7))
    b = min(b, real(i*i - 9*i))
    d = max(d, dble(i*5 - 11))
    e = min(e, dble(7 - i*2))
  end do
  print '(2F9.3)', a, b
  print '(2F12.6)', d, e
  do i = 1, 6
    v(i) = real(i) * 1.5
    w(i) = dble(i) * 2.5d0
  end do
  do i = 1, 6
    v(i) = max(v(i), real(i*i - 10))
    w(i) = min(w(i), dble(20 - i*i))
  end do
  print '(6F8.3)', v
  print '(6F11.6)', w
  k = 0
  do i = 1, 6
    k = k + int(max(v(i), real(2*i)))
    k = k + int(min(w(i), dble(i - 3)))
  end do
  print '(I6)', k
end program
