! A REAL(4) value converted to REAL(8) and stored, then used again in the
! same loop (a compare, arithmetic): the conversion copies the value on
! the x87 stack, so the later use still finds it.
program x87_conversion_copy
  implicit none
  real :: a(6), s
  real(8) :: d(6)
  logical :: l(6)
  integer :: i
  a = (/ (real(i) - 3.5, i = 1, 6) /)
  do i = 1, 6
    d(i) = a(i)
    l(i) = a(i) > 0
  end do
  print '(6f7.2)', d
  print '(6l2)', l
  d = dble(a)
  where (a > 0) d = 5d0
  print '(6f7.2)', d
  d = merge(dble(a), 1d1, a < -1)
  print '(6f7.2)', d
  s = 0
  do i = 1, 6
    d(i) = dble(a(i)) * 2
    s = s + a(i) * a(i)
  end do
  print '(6f7.2)', d
  print '(f8.3)', s
end program
