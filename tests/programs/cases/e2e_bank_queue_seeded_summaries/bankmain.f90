program e2e_bank_queue_seeded_summaries
  use bank_queue_sim
  implicit none
  integer :: nseed, i, trial
  integer, allocatable :: seed(:), got(:)
  type(sim_result) :: r1, r2, r(3)
  real :: t0, t1, u(1000), util
  real, parameter :: lambda = 0.9, mu = 0.5
  logical :: same
  call cpu_time(t0)
  call random_seed(size=nseed)
  print '(a,l2)', 'seed size positive:', nseed > 0
  allocate(seed(nseed), got(nseed))
  seed = (/ (104729 * i + 17, i = 1, nseed) /)
  call random_seed(put=seed)
  call random_seed(get=got)
  call random_number(u)
  print '(a,l2)', 'uniforms in [0,1):', all(u >= 0.0 .and. u < 1.0)
  print '(a,l2)', 'mean of 1000 near 0.5:', abs(sum(u)/size(u) - 0.5) < 0.05
  print '(a,l2)', 'not all equal:', maxval(u) > minval(u)
  ! same seed, same stream
  call random_seed(put=got)
  r1 = simulate(2000, lambda, mu, 2, 12)
  call random_seed(put=got)
  r2 = simulate(2000, lambda, mu, 2, 12)
  same = r1%served == r2%served .and. r1%balked == r2%balked .and. &
         r1%total_wait == r2%total_wait .and. r1%clock == r2%clock
  print '(a,l2)', 'reseeded run repeats exactly:', same
  print '(a,l2)', 'conservation arrived = served + balked:', r1%arrived == r1%served + r1%balked
  print '(a,i6)', 'arrived:', r1%arrived
  print '(a,l2)', 'queue never longer than limit:', r1%max_len <= 12
  print '(a,l2)', 'waits non-negative:', r1%total_wait >= 0.0
  ! more tellers: fewer balks and shorter waits (strong effect, seed independent)
  do trial = 1, 3
    call random_seed(put=got)
    r(trial) = simulate(3000, lambda, mu, trial + 1, 10)
  end do
  print '(a,l2)', 'balks fall with tellers:', r(1)%balked >= r(2)%balked .and. r(2)%balked >= r(3)%balked
  print '(a,l2)', 'four tellers rarely balk:', r(3)%balked < 30
  print '(a,l2)', 'mean wait falls:', r(1)%total_wait / r(1)%served > r(3)%total_wait / r(3)%served
  util = r(3)%busy_time / (4.0 * r(3)%clock)
  print '(a,l2)', 'utilisation near lambda/(4 mu):', abs(util - lambda / (4.0 * mu)) < 0.1
  print '(a,l2)', 'served counts sum right:', sum(r%served) + sum(r%balked) == 9000
  call cpu_time(t1)
  if (t1 < t0) print '(a)', 'clock went backwards'
  deallocate(seed, got)
end program e2e_bank_queue_seeded_summaries
