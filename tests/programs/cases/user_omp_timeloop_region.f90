module heat1d
  implicit none
  integer, parameter :: n = 64
  real(8) :: t(0:n+1), tn(0:n+1)
  real(8) :: energy_hist(20)
  integer :: nlog
contains
  subroutine log_state(step)
    integer, intent(in) :: step
!$omp ordered
    if (mod(step, 5) == 0) write(*,'(a,i4,f14.8)') 'step', step, sum(t(1:n))
!$omp end ordered
  end subroutine log_state

  subroutine relax_part(lo, hi, coef)
    integer, intent(in) :: lo, hi
    real(8), intent(in) :: coef
    integer :: i
    do i = lo, hi
      tn(i) = t(i) + coef * (t(i-1) - 2.0d0 * t(i) + t(i+1))
    end do
  end subroutine relax_part
end module heat1d

program user_omp_timeloop_region
  use heat1d
  use omp_lib
  implicit none
  integer :: step, i, me, nt, lo, hi, chunk, s
  real(8) :: coef, e

  t = 0.0d0
  t(n/2-3:n/2+3) = 100.0d0
  t(0) = 10.0d0
  t(n+1) = 0.0d0
  tn = t
  coef = 0.2d0
  nlog = 0

!$omp parallel private(step, me, nt, lo, hi, chunk, i) shared(t, tn, coef)
  me = omp_get_thread_num()
  nt = omp_get_num_threads()
  chunk = (n + nt - 1) / nt
  lo = 1 + me * chunk
  hi = min(n, lo + chunk - 1)
  do step = 1, 20
    call relax_part(lo, hi, coef)
!$omp barrier
!$omp do
    do i = 1, n
      t(i) = tn(i)
    end do
!$omp end do
!$omp master
    nlog = nlog + 1
    energy_hist(nlog) = sum(t(1:n))
!$omp end master
!$omp barrier
  end do
!$omp end parallel
  write(*,'(a,i4)') 'logged', nlog
  write(*,'(4f16.8)') energy_hist(1:20:5)
  write(*,'(a,3f14.8)') 'profile', t(1), t(n/2), t(n)

  ! orphaned ORDERED inside a called procedure
!$omp parallel do ordered schedule(static, 2)
  do s = 1, 20
    call log_state(s)
  end do
!$omp end parallel do

  e = 0.0d0
!$omp parallel do reduction(+:e) schedule(runtime)
  do i = 1, n
    e = e + t(i) * t(i)
  end do
!$omp end parallel do
  write(*,'(a,f18.6)') 'energy', e
end program user_omp_timeloop_region
