! Implied-DO and FORALL indexes of statements inside a parallel region are
! each thread's own (the main program's temporaries are static).
program omp_statement_temporaries
  implicit none
  integer :: t, k, i, j, n, bad, total, w(4)
  real :: x(3)
  bad = 0
  total = 0
  n = 3
!$omp parallel private(t, k, x, w) reduction(+:bad, total)
!$omp do
  do k = 1, 40000
    t = mod(k, 7)
    x = (/ (real(k + t + i), i = 1, n) /)
    if (x(1) /= real(k + t + 1) .or. x(2) /= real(k + t + 2) .or. x(3) /= real(k + t + 3)) bad = bad + 1
    forall (j = 1:4) w(j) = j * t
    if (sum(w) /= 10 * t) bad = bad + 1
    total = total + sum((/ (i * t, i = 1, 4) /))
  end do
!$omp end do
!$omp end parallel
  write (*, "(a, i0)") "bad ", bad
  write (*, "(a, i0)") "total ", total
end program
