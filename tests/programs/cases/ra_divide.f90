! Quotient and remainder in one loop, and shifts by a variable count.
program ra_divide
  implicit none
  integer :: i, n, q, r, qs, rs, k, left, right
  n = 1000003
  qs = 0
  rs = 0
  left = 0
  right = 0
  do i = 1, 12
    q = n / (i + 2)
    r = mod(n, i + 2)
    qs = qs + q
    rs = rs + r
    k = mod(i, 5)
    left = left + ishft(i, k)
    right = right + ishft(n, -k)
  end do
  print '(2I10)', qs, rs
  print '(2I10)', left, right
end program ra_divide
