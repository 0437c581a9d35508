! Monte Carlo: pi by hit-and-miss, a 1-D random walk, and an integral, with
! an INTEGER(8) LCG of our own; RANDOM_NUMBER is used only for properties
! that do not depend on the generator.
program ua_monte_carlo
  implicit none
  integer(8) :: seed
  integer :: n, i, hits, nwalk, nstep, w, s
  real(8), allocatable :: xs(:), ys(:), r(:,:)
  integer, allocatable :: pos(:)
  real(8) :: pi_est, integral, mean, var
  real :: rr(1000)
  real(8) :: rd(50, 20)

  read (*,*) n, nwalk, nstep
  seed = 98765432_8
  allocate (xs(n), ys(n), pos(nwalk))
  do i = 1, n
    xs(i) = next()
    ys(i) = next()
  end do
  hits = count(xs**2 + ys**2 <= 1.0d0)
  pi_est = 4.0d0 * hits / n
  print '(a,i8,a,f10.6)', 'hits ', hits, '  pi ~ ', pi_est
  integral = sum(exp(-xs**2)) / n
  print '(a,f12.8)', 'int exp(-x^2) ~ ', integral
  mean = sum(xs) / n
  var = sum((xs - mean)**2) / (n - 1)
  print '(a,2f12.8)', 'mean, var ', mean, var

  pos = 0
  do s = 1, nstep
    do w = 1, nwalk
      if (next() < 0.5d0) then
        pos(w) = pos(w) - 1
      else
        pos(w) = pos(w) + 1
      end if
    end do
  end do
  print '(a,i6,a,i6)', 'walk min ', minval(pos), ' max ', maxval(pos)
  print '(a,f12.4)', 'mean square displacement ', real(sum(pos**2), 8) / nwalk
  print '(a,l2)', 'parity ok ', all(mod(pos + nstep, 2) == 0)
  print '(a,i12)', 'seed now ', seed

  ! generator-independent properties of RANDOM_NUMBER
  call random_number(rr)
  print '(a,l2)', 'default real in [0,1) ', all(rr >= 0.0 .and. rr < 1.0)
  call random_number(rd)
  print '(a,l2)', 'real(8) 2-D in [0,1) ', all(rd >= 0.0d0 .and. rd < 1.0d0)
  allocate (r(3, 7))
  call random_number(r(:, 2:6:2))
  print '(a,i4)', 'section shape count ', count(r(:, 2:6:2) >= 0.0d0)
  call random_number(harvest = pi_est)
  print '(a,l2)', 'scalar in range ', pi_est >= 0.0d0 .and. pi_est < 1.0d0
contains
  function next() result(u)
    real(8) :: u
    seed = mod(48271_8 * seed, 2147483647_8)
    u = real(seed - 1_8, 8) / 2147483646.0d0
  end function next
end program ua_monte_carlo
