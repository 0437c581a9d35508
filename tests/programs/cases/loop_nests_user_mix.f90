program loop_nests_user_mix
  implicit none
  integer, parameter :: n = 37, m = 23
  real(8) :: a(n, m), b(n, m), c(n), d(n), e(0:n+1), s, t
  integer :: i, j, k, idx(n), cnt
  real(4) :: f(100), g(100)
  integer :: iv(200)
  do j = 1, m
    do i = 1, n
      a(i, j) = real(i * 3 - j, 8) / 8d0
      b(i, j) = real(mod(i + j * 5, 11), 8)
    end do
  end do
  ! fusable pair
  do i = 1, n
    c(i) = a(i, 1) * 2d0
  end do
  do i = 1, n
    d(i) = c(i) + b(i, 2)
  end do
  write (*, '(4f12.4)') c(1), c(n), d(1), d(n)
  ! fusion-preventing: second loop reads c(i+1) written by first
  do i = 1, n - 1
    c(i) = d(i) * 0.5d0
  end do
  do i = 1, n - 1
    d(i) = c(i + 1) - c(i)
  end do
  write (*, '(4f12.4)') d(1), d(5), d(n-1), sum(d)
  ! recurrences
  e = 0d0
  e(0) = 1d0
  do i = 1, n + 1
    e(i) = e(i - 1) * 0.5d0 + real(i, 8)
  end do
  write (*, '(2f16.8)') e(n), e(n + 1)
  do i = n, 1, -1
    e(i) = e(i + 1) - e(i - 1) * 0.25d0
  end do
  write (*, '(2f16.8)') e(1), sum(e)
  ! interchange candidate with a column reduction
  s = 0d0
  do i = 1, n
    do j = 1, m
      a(i, j) = a(i, j) + b(i, j) * 0.5d0
      s = s + a(i, j)
    end do
  end do
  write (*, '(f16.6)') s
  ! triangular
  t = 0d0
  do j = 1, m
    do i = j, n
      t = t + a(i, j) * real(i - j + 1, 8)
    end do
  end do
  write (*, '(f18.6)') t
  ! strided and reversed
  do i = 1, 100
    f(i) = real(i)
  end do
  do i = 100, 3, -3
    f(i) = f(i - 2) + f(i)
  end do
  write (*, '(5f10.1)') f(1), f(4), f(97), f(100), sum(f)
  ! overlapping sections
  g = f
  g(2:100) = g(1:99)
  f(1:99) = f(2:100) + g(1:99)
  write (*, '(4f10.1)') g(1), g(100), f(1), f(99)
  ! early exit search loop
  k = 0
  do i = 1, n
    if (d(i) > 5d0) then
      k = i
      exit
    end if
  end do
  write (*, '(i4)') k
  ! indirect
  do i = 1, n
    idx(i) = mod(i * 7, n) + 1
  end do
  do i = 1, n
    c(idx(i)) = real(i, 8)
  end do
  write (*, '(5f8.1)') c(1), c(2), c(n), sum(c), maxval(c)
  ! where / forall
  where (b(:, 1) > 4d0)
    c = b(:, 1)
  elsewhere
    c = -1d0
  end where
  forall (i = 1:n, j = 1:m, mod(i + j, 3) == 0) a(i, j) = 0d0
  write (*, '(3f12.4)') sum(c), sum(a), a(2, 1)
  ! count in a loop with a conditional increment by two indices
  cnt = 0
  iv = 0
  do i = 1, 200
    if (mod(i, 3) == 0) then
      cnt = cnt + 1
      iv(cnt) = i
    end if
  end do
  write (*, '(i5,3i5)') cnt, iv(1), iv(cnt), sum(iv)
  ! nested with inner bound on outer var, reduction of a product
  s = 1d0
  do i = 1, 10
    do j = 1, i
      s = s * (1d0 + 1d0 / real(i * j, 8))
    end do
  end do
  write (*, '(f20.10)') s
  ! loop with zero trips and a variable step
  k = 0
  j = -2
  do i = 10, 1, j
    k = k + i
  end do
  do i = 1, 0
    k = k + 1000
  end do
  write (*, '(i6)') k
end program loop_nests_user_mix
