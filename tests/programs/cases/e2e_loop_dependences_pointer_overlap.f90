program lp
  implicit none
  integer, parameter :: n = 12
  real :: a(0:n+1, 0:n+1), b(n, n), c(n), d(n), e(2*n)
  real, target :: t(3*n)
  real, pointer :: p1(:), p2(:)
  integer :: i, j, k, m, idx(n)
  real :: s, eq1(10), eq2(10)
  equivalence (eq1(3), eq2(1))
  a = 0.0
  do j = 0, n + 1
    do i = 0, n + 1
      a(i, j) = real(i + 2 * j)
    end do
  end do
  do j = 1, n
    do i = 1, n
      a(i, j) = a(i - 1, j + 1) + a(i, j - 1) * 0.5
    end do
  end do
  write(*,'(a,f14.2)') 'wavefront', sum(a(1:n, 1:n))
  do i = 1, n
    do j = 1, n
      b(i, j) = real(i * j)
    end do
  end do
  do j = 2, n
    do i = 1, n - 1
      b(i, j) = b(i + 1, j - 1) - b(i, j)
    end do
  end do
  write(*,'(a,f14.4)') 'anti-diag', sum(b)
  c = (/ (real(i), i = 1, n) /)
  d = 0.0
  do i = 2, n
    c(i) = c(i - 1) + c(i)
    d(i) = c(i - 1) * 2.0
  end do
  do i = 1, n
    d(i) = d(i) + c(n + 1 - i)
  end do
  write(*,'(6f9.1)') c, d
  t = (/ (real(i), i = 1, 3*n) /)
  p1 => t(1:2*n)
  p2 => t(n+1:3*n)
  do i = 1, 2*n
    p2(i) = p1(i) + 1.0
  end do
  write(*,'(a,f10.1,f8.1,f8.1)') 'pointer overlap', sum(t), t(3*n), t(2*n+1)
  p1 => t(3*n:1:-3)
  e(1:n) = p1
  p1 = 0.0
  write(*,'(a,f8.1,f8.1,f8.1)') 'reversed stride', sum(e(1:n)), sum(t), t(3*n-3)
  eq1 = (/ (real(i), i = 1, 10) /)
  do i = 1, 8
    eq2(i) = eq1(i) * 10.0
  end do
  write(*,'(10f7.0)') eq1
  k = 0
  s = 0.0
  do i = 1, 1000
    if (mod(i, 7) == 0) cycle
    k = k + i
    if (k > 5000) exit
    s = s + 1.0 / i
  end do
  write(*,'(a,2i6,f10.6)') 'exit', i, k, s
  idx = (/ (mod(i * 5, n) + 1, i = 1, n) /)
  c = 0.0
  do i = 1, n
    c(idx(i)) = c(idx(i)) + real(i)
  end do
  write(*,'(12f5.0)') c
  m = huge(m) - 5
  k = 0
  do i = m, huge(m) - 1
    k = k + 1
  end do
  write(*,'(a,i4)') 'near huge trips', k
  j = 0
  do i = 1, n
    j = j + 3
    e(i) = real(j * j)
  end do
  write(*,'(a,f10.0,i5)') 'induction', sum(e(1:n)), j
end program lp
