! Sections, single, master, named critical sections, atomic updates
! and barriers in one region.
program user_omp_sync_blocks
  use omp_lib
  implicit none
  integer :: nsec(3), nsingle, nmaster, total, hits, i, nthr
  integer :: stage(0:63), bad
  real(8) :: acc
  character(len=12) :: who(3)

  nsec = 0; nsingle = 0; nmaster = 0; total = 0; hits = 0
  acc = 0d0; stage = 0; bad = 0; who = ' '
!$omp parallel private(i) shared(nsec, nsingle, nmaster, total, hits, acc, stage, bad, who, nthr)
!$omp sections
!$omp section
  nsec(1) = nsec(1) + 1
  who(1) = 'alpha'
!$omp section
  nsec(2) = nsec(2) + 10
  who(2) = 'beta'
!$omp section
  nsec(3) = nsec(3) + 100
  who(3) = 'gamma'
!$omp end sections

!$omp single
  nsingle = nsingle + 1
  nthr = omp_get_num_threads()
!$omp end single

!$omp master
  nmaster = nmaster + 1
!$omp end master

  do i = 1, 50
!$omp critical (upd_total)
    total = total + i
!$omp end critical (upd_total)
!$omp atomic
    hits = hits + 1
  end do

!$omp critical (upd_acc)
  acc = acc + 0.5d0
!$omp end critical (upd_acc)

  stage(omp_get_thread_num()) = 1
!$omp barrier
  ! after the barrier every thread sees every other's stage
  do i = 0, omp_get_num_threads() - 1
    if (stage(i) /= 1) then
!$omp atomic
      bad = bad + 1
    end if
  end do
!$omp barrier
!$omp single
  stage(0:nthr-1) = stage(0:nthr-1) + 1
!$omp end single
  if (stage(omp_get_thread_num()) /= 2) then
!$omp critical
    bad = bad + 1
!$omp end critical
  end if
!$omp end parallel

  print *, 'sections', nsec, ' ', who
  print *, 'single', nsingle, ' master', nmaster
  print *, 'per thread total ok', total == 1275 * nthr, hits == 50 * nthr
  print *, 'acc ok', abs(acc - 0.5d0 * nthr) < 1d-12
  print *, 'bad', bad
  print *, 'stages', sum(stage) == 2 * nthr
end program user_omp_sync_blocks
