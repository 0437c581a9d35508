program array_complex
  implicit none
  complex :: z(3), w(3), q(3)
  complex(8) :: d(2)
  integer :: i
  z = (/ (1.0, 2.0), (3.0, -1.0), (0.0, 4.0) /)
  w = (/ (1.0, 1.0), (2.0, 0.0), (0.0, 2.0) /)
  q = z(1:3) / w(1:3)
  do i = 1, 3
    print '(2f8.3)', real(q(i)), aimag(q(i))
  end do
  q = sqrt(w(1:3)) + z
  do i = 1, 3
    print '(2f8.3)', real(q(i)), aimag(q(i))
  end do
  d = (/ (4.0d0, 0.0d0), (0.0d0, 2.0d0) /)
  d = d(1:2) / (2.0d0, 0.0d0) + exp(d * (0.0d0, 0.0d0))
  print '(4f8.3)', d
  q(2:3) = z(1:2) ** 2
  print '(6f8.3)', q
  q = (0.0, 0.0)
  where (real(w) > 0.5) q = z(1:3) / w(1:3)
  print '(6f8.3)', q
end program array_complex
