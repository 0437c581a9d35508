program monte_carlo
  use mc_rng
  implicit none
  type(lcg) :: g
  integer, parameter :: n = 20000, nb = 10
  real(dp), allocatable :: x(:), y(:), z(:)
  real(dp) :: est, err, f(n), mean, var
  integer :: hist(nb), k, nseed
  integer, allocatable :: seed(:)
  real :: r1(50), r2(50), r3(5, 7)
  logical :: inside(n)

  allocate(x(n), y(n), z(n))
  x = uniform(g, n)
  y = uniform(g, n)
  write(*,'(a,i20)') 'state after draws:', g%state
  write(*,'(a,3f12.9)') 'first draws      :', x(1:3)
  ! quarter circle: pi estimate
  inside = x**2 + y**2 <= 1.0_dp
  est = 4.0_dp * count(inside) / real(n, dp)
  write(*,'(a,f10.6)') 'pi estimate      :', est
  ! integral of exp(-x^2) on [0,1] with its standard error
  f = exp(-x**2)
  mean = sum(f) / n
  var = sum((f - mean)**2) / (n - 1)
  err = sqrt(var / n)
  write(*,'(a,f10.6,a,f9.6)') 'integral         :', mean, ' +-', err
  write(*,'(a,l2)') 'within 4 sigma   :', abs(mean - 0.746824132812427_dp) < 4 * err
  ! histogram of x
  do k = 1, nb
    hist(k) = count(x >= (k-1) / real(nb, dp) .and. x < k / real(nb, dp))
  end do
  write(*,'(a,10i6)') 'histogram:', hist
  write(*,'(a,i6,l2)') 'total, flat      :', sum(hist), maxval(abs(hist - n/nb)) < n / nb / 10
  ! stratified sample using the conditional mean in each stratum
  z = (spread_index(n) - 1 + x) / n
  write(*,'(a,f12.8)') 'stratified       :', sum(exp(-z**2)) / n
  write(*,'(a,f12.8)') 'correlation xy   :', &
       (sum(x*y)/n - sum(x)/n*sum(y)/n) / sqrt((sum(x*x)/n-(sum(x)/n)**2) * (sum(y*y)/n-(sum(y)/n)**2))
  ! intrinsic generator: only properties that hold everywhere
  call random_seed(size=nseed)
  allocate(seed(nseed))
  seed = (/ (104729 * k + 7, k = 1, nseed) /)
  call random_seed(put=seed)
  call random_number(r1)
  call random_number(r3)
  call random_seed(put=seed)
  call random_number(r2)
  write(*,'(a,l2)') 'repeatable       :', all(r1 == r2)
  write(*,'(a,l2)') 'in [0,1)         :', all(r1 >= 0.0 .and. r1 < 1.0) .and. all(r3 >= 0.0 .and. r3 < 1.0)
  write(*,'(a,l2)') 'mean plausible   :', abs(sum(r3) / size(r3) - 0.5) < 0.2
contains
  function spread_index(m) result(v)
    integer, intent(in) :: m
    real(dp) :: v(m)
    integer :: i
    v = (/ (real(i, dp), i = 1, m) /)
  end function spread_index
end program monte_carlo
