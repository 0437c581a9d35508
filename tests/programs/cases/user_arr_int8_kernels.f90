! INTEGER(8) and REAL(8) kernels: modular powers, Collatz lengths, a sieve,
! Fibonacci by arrays, compensated summation, and mixed-kind reductions.
program ua_int8_kernels
  implicit none
  integer :: n, i, j, k, best
  integer(8), allocatable :: fib(:), steps(:), v(:)
  logical, allocatable :: isprime(:)
  integer(8) :: m, x, big, p, acc
  real(8), allocatable :: a(:)
  real(8) :: s, c, y, t, naive

  read (*,*) n
  allocate (fib(n), steps(n), isprime(2:10*n), v(n), a(n))
  fib(1) = 1_8; fib(2) = 1_8
  do i = 3, n
    fib(i) = fib(i-1) + fib(i-2)
  end do
  print '(a,i22)', 'fib(n) ', fib(n)
  print '(a,i22)', 'sum fib ', sum(fib)
  print '(a,l2)', 'sum identity ', sum(fib) == 2_8*fib(n) + fib(n-1) - 1_8

  do i = 1, n
    x = int(i, 8) * 7919_8
    k = 0
    do while (x /= 1_8)
      if (mod(x, 2_8) == 0_8) then
        x = x / 2_8
      else
        x = 3_8 * x + 1_8
      end if
      k = k + 1
    end do
    steps(i) = k
  end do
  best = maxloc(steps, dim=1)
  print '(a,i6,a,i6)', 'longest collatz start ', best, ' steps ', steps(best)
  print '(a,i10)', 'total steps ', sum(steps)

  ! modular exponentiation 3**e mod m
  m = 1000000007_8
  do j = 1, 5
    big = 10_8**j + 3_8
    p = 1_8; x = 3_8
    do while (big > 0_8)
      if (iand(big, 1_8) == 1_8) p = mod(p * x, m)
      x = mod(x * x, m)
      big = ishft(big, -1)
    end do
    print '(a,i2,a,i12)', '3^(10^', j, '+3) mod m = ', p
  end do

  isprime = .true.
  do i = 2, int(sqrt(real(10*n)))
    if (isprime(i)) isprime(i*i::i) = .false.
  end do
  print '(a,i6)', 'primes below 10n ', count(isprime)
  deallocate (v)
  allocate (v(count(isprime)))
  v = pack((/ (int(i, 8), i = 2, 10*n) /), isprime)
  acc = 0_8
  do i = 1, min(n, count(isprime))
    acc = acc + v(i) * v(i) * v(i)
  end do
  print '(a,i20)', 'sum of cubes of first primes ', acc
  print '(a,i20)', 'product of first 12 primes ', product(v(1:12))

  ! Kahan summation of a slowly converging series
  a = (/ (1.0d0 / (real(i, 8)**2), i = 1, n) /)
  s = 0.0d0; c = 0.0d0
  do i = n, 1, -1
    y = a(i) - c
    t = s + y
    c = (t - s) - y
    s = t
  end do
  naive = sum(a)
  print '(a,f20.15)', 'kahan ', s
  print '(a,l2)', 'close to naive ', abs(s - naive) < 1.0d-12
  print '(a,f20.15)', 'pi^2/6 - tail ', (4.0d0*atan(1.0d0))**2/6.0d0 - s
  print '(a,i20)', 'huge(1_8) ', huge(1_8)
  print '(a,i20)', 'mixed ', int(sum(real(fib(1:20), 8)), 8) + sum(int(steps(1:10), 4))
end program ua_int8_kernels
