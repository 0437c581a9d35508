! Parallel regions reached through internal procedures, host
! association, DEFAULT(NONE), DEFAULT(PRIVATE), IF and NUM_THREADS.
program user_omp_internal_procs
  use omp_lib
  implicit none
  integer :: hist(0:4), base, i, total, outside, inside
  real(8) :: w(40)

  base = 3
  hist = 0
  call build_hist(40)
  print '(a,5i4)', 'hist ', hist
  print *, 'total', sum(hist)

  w = 0d0
  call scale_all(2d0)
  print '(a,3f8.2)', 'scaled ', w(1), w(20), w(40)

  total = 0
!$omp parallel do default(none) shared(w) reduction(+:total)
  do i = 1, 40
    total = total + int(w(i))
  end do
  print *, 'default none', total

  inside = 0; outside = 0
!$omp parallel if (.false.) reduction(+:outside)
  outside = outside + omp_get_num_threads()
!$omp end parallel
!$omp parallel num_threads(2) reduction(max:inside)
  inside = max(inside, omp_get_num_threads())
!$omp end parallel
  print *, 'if false team', outside, ' num_threads le 2', inside <= 2
  print *, 'in parallel outside', omp_in_parallel()
  call priv_default()
contains
  subroutine build_hist(m)
    integer, intent(in) :: m
    integer :: k, bin
!$omp parallel do private(bin)
    do k = 1, m
      bin = mod(k * base, 5)
!$omp atomic
      hist(bin) = hist(bin) + 1
    end do
  end subroutine build_hist

  subroutine scale_all(f)
    real(8), intent(in) :: f
    integer :: k
!$omp parallel
!$omp do
    do k = 1, size(w)
      w(k) = f * k + base
    end do
!$omp end do
!$omp end parallel
  end subroutine scale_all

  subroutine priv_default()
    integer :: k, t, errs
    errs = 0
!$omp parallel default(private) shared(errs)
    t = omp_get_thread_num()
    do k = 1, 100
      t = t + 1
    end do
    if (t /= omp_get_thread_num() + 100) then
!$omp atomic
      errs = errs + 1
    end if
!$omp end parallel
    print *, 'default private errors', errs
  end subroutine priv_default
end program user_omp_internal_procs
