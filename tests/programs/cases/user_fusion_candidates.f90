program fusion_candidates
  implicit none
  integer, parameter :: n = 10
  real(8) :: a(n), b(n), c(n), d(n, n), e(n, n)
  integer :: i, j, k(n)
  a = (/ (real(i, 8), i = 1, n) /)
  b = a + 1.0d0
  a = b(n:1:-1)
  c = a * b
  b = c(1:n) - a
  write (*, '(a, 10f6.0)') 'a ', a
  write (*, '(a, 10f6.0)') 'b ', b
  write (*, '(a, 10f6.0)') 'c ', c
  a(2:n) = b(1:n-1)
  b(1:n-1) = a(2:n) + c(2:n)
  write (*, '(a, 10f6.0)') 'a2 ', a
  write (*, '(a, 10f6.0)') 'b2 ', b
  forall (i = 1:n, j = 1:n) d(i, j) = real(i - j, 8)
  e = d
  e(2:n, :) = e(1:n-1, :) + d(2:n, :)
  d = transpose(e) + d
  write (*, '(a, 2f8.1)') 'sums ', sum(d), sum(e)
  write (*, '(a, 10f5.0)') 'diag ', (d(i, i), i = 1, n)
  k = (/ (mod(i * 3, n) + 1, i = 1, n) /)
  a = c(k)
  c(k) = b
  b = a + c
  write (*, '(a, 10f7.0)') 'gathered ', b
  do i = 1, n
    a(i) = a(i) + 1.0d0
  end do
  do i = 1, n
    c(i) = a(n + 1 - i) * 2.0d0
  end do
  do i = 1, n
    a(i) = c(i) + b(i)
  end do
  write (*, '(a, 10f7.0)') 'loops ', a
  do j = 1, n
    do i = 1, n
      e(i, j) = d(i, j) * 2.0d0
    end do
  end do
  do j = 1, n
    do i = 1, n
      d(i, j) = e(j, i) - d(i, j)
    end do
  end do
  write (*, '(a, 2f9.1)') 'nests ', sum(d), maxval(d)
end program fusion_candidates
